/*
 * Readies a level for a race by having the coins and obstacles beneath its object set themselves
 * up.
 */
#include "game/flow/LevelManager.h"

#include "game/racers/Collectable.h"
#include "game/racers/Obstacle.h"

namespace hop {

void LevelManager::Setup() {
  for (auto& coin : object().GetComponentsInChildren<Collectable>(true)) coin->Setup();
  for (auto& obstacle : object().GetComponentsInChildren<Obstacle>(false)) obstacle->Setup();
}

}  // namespace hop
