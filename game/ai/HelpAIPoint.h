// A guide point of a level's AI graph: opponents head for a spot near it and
// then draw the next point from its successors, weighted by each
// successor's alternativeProbability.
#pragma once
#include <cstdint>
#include <vector>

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

  // Editor guides: the target area around the point, a line to each successor.
  void DrawGuides() const;
};

}  // namespace hop
