/*
 * Latches a one-use obstacle as fired until Setup rearms it.
 */
#include "game/racers/Obstacle.h"

#include "platform/core/Engine.h"

namespace hop {

void Obstacle::Activate() {
  if (!isOneUse) return;
  alreadyFired = true;
  firedTime = Engine::Get().time();
}

// firedTime keeps its old value.
void Obstacle::Setup() { alreadyFired = false; }

}  // namespace hop
