// The race director's calls into the in-race and result panels (all reached
// through MenuDirector::instance) and into the opponents' AI controllers.
// They are virtual so that tests can record them.
#include "game/ai/IABehaviour.h"
#include "game/flow/GameDirector.h"
#include "game/look/ColorManager.h"
#include "game/racers/PlayerManager.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelTopGame.h"
#include "game/ui/RewardBanner.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/ScrollBar.h"

namespace hop {

void GameDirector::SetupPanelGame() { MenuDirector::instance->panelGame->Setup(); }

void GameDirector::SetProgressBar(float size) {
  MenuDirector::instance->panelGame->scrollbarProgress->SetSize(size);
}

void GameDirector::HidePanelHandTutorial() { MenuDirector::instance->panelGame->HideHandTutorial(); }

void GameDirector::SetupPanelTopGame() { MenuDirector::instance->panelTopGame->Setup(); }

void GameDirector::AddCoinsToCounter(std::int32_t amount) {
  MenuDirector::instance->panelTopGame->AddCoins(amount);
}

void GameDirector::ShowFinishPanel(std::int32_t position, std::int32_t coins, float delay) {
  MenuDirector::instance->panelGameOver->Setup(position, coins, delay);
}

void GameDirector::ShowLossPanel(float delay) {
  PanelLose& panel = *MenuDirector::instance->panelLose;
  panel.Setup(delay);
  if (fallenPlayer) panel.ShowFallen(fallenPlayer->isMainPlayer, fallenPlayer->nameText->text);
}

void GameDirector::FinishOpponent(PlayerManager& opponent) { opponent.iABehabiour->Finish(); }

void GameDirector::ApplyDailyPalette() { ColorManager::Instance()->ChangeRandomPalette(); }

void GameDirector::ShowReward(const RaceReward& reward) {
  // The banner lies on the finish panel, authored inactive.
  const Handle<RewardBanner> banner =
      MenuDirector::instance->panelGameOver->object().GetComponentInChildren<RewardBanner>(true);
  if (banner) banner->Show(reward);
}

}  // namespace hop
