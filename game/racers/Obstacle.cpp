/*
 * Keeps the fired flag, which stays false on reusable obstacles.
 */
#include "game/racers/Obstacle.h"

namespace hop {

void Obstacle::Activate() {
  if (isOneUse) alreadyFired = true;
}

void Obstacle::Setup() { alreadyFired = false; }

}  // namespace hop
