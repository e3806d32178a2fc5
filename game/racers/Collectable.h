// A coin on the course. The first racer to touch it takes it; it stays in
// the level, inactive, and comes back at the next race set-up.
#pragma once
#include <cstdint>

#include "platform/core/Object.h"

namespace hop {

class Collectable : public Behaviour {
 public:
  // Added to the race's coin total when the main player takes this coin.
  std::int32_t collectableValue = 1;

  // Brings the coin back for a new race.
  void Setup();
  // Takes the coin off the course until the next set-up.
  void DoDestroy();
};

}  // namespace hop
