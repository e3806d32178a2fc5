// The race director's calls into the in-race and result panels (all reached
// through MenuDirector::instance) and into the opponents' AI controllers.
// Each call is compiled in as soon as its class's header exists; until then
// the reference can never be set, so the call fails as using an absent
// reference does, ending the current step.
#include "game/flow/GameDirector.h"
#include "game/ui/MenuDirector.h"
#include "platform/core/Errors.h"

#if __has_include("game/ai/IABehaviour.h")
#include "game/ai/IABehaviour.h"
#include "game/racers/PlayerManager.h"
#define HOP_HAS_AI_BEHAVIOUR 1
#endif
#if __has_include("game/ui/PanelGame.h")
#include "game/ui/PanelGame.h"
#include "platform/ui/ScrollBar.h"
#define HOP_HAS_PANEL_GAME 1
#endif
#if __has_include("game/ui/PanelTopGame.h")
#include "game/ui/PanelTopGame.h"
#define HOP_HAS_PANEL_TOP_GAME 1
#endif
#if __has_include("game/ui/PanelGameOver.h")
#include "game/ui/PanelGameOver.h"
#define HOP_HAS_PANEL_GAME_OVER 1
#endif
#if __has_include("game/ui/PanelLose.h")
#include "game/ui/PanelLose.h"
#define HOP_HAS_PANEL_LOSE 1
#endif

namespace hop {

namespace {

[[noreturn]] void Absent(const char* panel) { throw NullReferenceError(std::string(panel) + " is absent"); }

}  // namespace

void GameDirector::SetupPanelGame() {
#ifdef HOP_HAS_PANEL_GAME
  MenuDirector::instance->panelGame->Setup();
#else
  Absent("PanelGame");
#endif
}

void GameDirector::SetProgressBar(float size) {
#ifdef HOP_HAS_PANEL_GAME
  MenuDirector::instance->panelGame->scrollbarProgress->SetSize(size);
#else
  (void)size;
  Absent("PanelGame");
#endif
}

void GameDirector::HidePanelHandTutorial() {
#ifdef HOP_HAS_PANEL_GAME
  MenuDirector::instance->panelGame->HideHandTutorial();
#else
  Absent("PanelGame");
#endif
}

void GameDirector::SetupPanelTopGame() {
#ifdef HOP_HAS_PANEL_TOP_GAME
  MenuDirector::instance->panelTopGame->Setup();
#else
  Absent("PanelTopGame");
#endif
}

void GameDirector::AddCoinsToCounter(std::int32_t amount) {
#ifdef HOP_HAS_PANEL_TOP_GAME
  MenuDirector::instance->panelTopGame->AddCoins(amount);
#else
  (void)amount;
  Absent("PanelTopGame");
#endif
}

void GameDirector::ShowFinishPanel(std::int32_t position, std::int32_t coins, float delay) {
#ifdef HOP_HAS_PANEL_GAME_OVER
  MenuDirector::instance->panelGameOver->Setup(position, coins, delay);
#else
  (void)position, (void)coins, (void)delay;
  Absent("PanelGameOver");
#endif
}

void GameDirector::ShowLossPanel(float delay) {
#ifdef HOP_HAS_PANEL_LOSE
  MenuDirector::instance->panelLose->Setup(delay);
#else
  (void)delay;
  Absent("PanelLose");
#endif
}

void GameDirector::FinishOpponent(PlayerManager& opponent) {
#ifdef HOP_HAS_AI_BEHAVIOUR
  opponent.iABehabiour->Finish();
#else
  (void)opponent;
  Absent("IABehaviour");
#endif
}

}  // namespace hop
