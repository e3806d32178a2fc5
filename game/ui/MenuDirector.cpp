#include "game/ui/MenuDirector.h"

#include <string>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/look/ColorManager.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Errors.h"

// The in-race and result panels come from their own headers; until a header
// exists its reference can never be set, so using it fails as an absent
// reference does.
#if __has_include("game/ui/PanelGame.h")
#include "game/ui/PanelGame.h"
#endif
#if __has_include("game/ui/PanelTopGame.h")
#include "game/ui/PanelTopGame.h"
#endif
#if __has_include("game/ui/PanelGameOver.h")
#include "game/ui/PanelGameOver.h"
#endif

namespace hop {

namespace {

template <class P>
PanelTransitions& AsPanel(const Handle<P>& panel, const char* name) {
  if constexpr (requires { static_cast<PanelTransitions&>(*panel); })
    return *panel;
  else
    throw NullReferenceError(std::string(name) + " is absent");
}

}  // namespace

void MenuDirector::OnCreated() {
  if (!instance) instance = Handle<MenuDirector>(this);
  if (!GameManager::instance->loadFromInit) Setup();
}

void MenuDirector::Setup() {
  ColorManager::Instance()->ChangeRandomPalette();
  GameManager::instance->gameState = GameState::Menu;
  panelMenu->Setup();
  panelMenu->Show(0);
  AsPanel(panelGame, "PanelGame").Hide(true, 0);
  AsPanel(panelTopGame, "PanelTopGame").Hide(true, 0);
  AsPanel(panelGameOver, "PanelGameOver").Hide(true, 0);
  GameDirector::instance->gameScene->SetActive(false);
}

void MenuDirector::ShowRacePanels() {
  AsPanel(panelGame, "PanelGame").Show(0);
  AsPanel(panelTopGame, "PanelTopGame").Show(0);
}

}  // namespace hop
