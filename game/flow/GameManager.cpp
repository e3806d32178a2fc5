#include "game/flow/GameManager.h"

#include "platform/core/Engine.h"

namespace hop {

void GameManager::OnCreated() {
  // The first game manager stays published; a later one removes its object.
  if (instance) {
    Engine::Get().Destroy(object());
    return;
  }
  instance = Handle<GameManager>(this);
}

}  // namespace hop
