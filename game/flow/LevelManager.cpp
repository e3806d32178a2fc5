#include "game/flow/LevelManager.h"

#include "game/racers/Collectable.h"
#include "game/racers/Obstacle.h"

namespace hop {

void LevelManager::Setup() {
  for (const Handle<Collectable>& coin : object().GetComponentsInChildren<Collectable>(true)) coin->Setup();
  for (const Handle<Obstacle>& obstacle : object().GetComponentsInChildren<Obstacle>()) obstacle->Setup();
}

}  // namespace hop
