#include "game/ui/MenuDirector.h"

#include "game/flow/GameManager.h"

namespace hop {

void MenuDirector::OnCreated() {
  if (!instance) instance = Handle<MenuDirector>(this);
  if (!GameManager::instance->loadFromInit) Setup();
}

void MenuDirector::Setup() { GameManager::instance->gameState = GameState::Menu; }

}  // namespace hop
