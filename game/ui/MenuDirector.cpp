/*
 * Puts the game into its menu state: new palette, menu panel filled and shown, race and finish
 * panels hidden, game scene switched off. Creation does this itself unless loadFromInit is set,
 * when Setup waits for an outside call.
 */
#include "game/ui/MenuDirector.h"

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/look/ColorManager.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelTopGame.h"
#include "game/ui/PanelTransitions.h"

namespace hop {

void MenuDirector::OnCreated() {
  if (!instance) instance = Handle<MenuDirector>(this);
  if (!GameManager::instance->loadFromInit) Setup();
}

void MenuDirector::Setup() {
  ColorManager::Instance()->ChangeRandomPalette();
  GameManager::instance->gameState = GameState::Menu;
  panelMenu->Setup();
  panelMenu->Show(0);
  panelGame->Hide(true, 0);
  panelTopGame->Hide(true, 0);
  panelGameOver->Hide(true, 0);
  GameDirector::instance->gameScene->SetActive(false);
}

}  // namespace hop
