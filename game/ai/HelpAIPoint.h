// A guide point of a level's AI graph: opponents head for a spot near it and
// then draw the next point from its successors, weighted by each
// successor's alternativeProbability.
#pragma once
#include <cstdint>
#include <vector>

#include "game/racers/Trampoline.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hop {

class HelpAIPoint : public Behaviour {
 public:
  // Non-zero only colours the guide line drawn to this point.
  std::int32_t waterRequired = 0;
  // Percent chance of being offered at each draw; 100 or more is always.
  float alternativeProbability = 100;
  std::vector<Handle<HelpAIPoint>> nextPoints;

  static constexpr float kTargetRadius = 4;

  // Designer guides: a green sphere for the area opponents aim within, then
  // a line to each successor, blue when that successor needs water, red
  // otherwise.
  std::vector<GuideShape> Guides() const;
};

}  // namespace hop
