// The race director's calls into the in-race and result panels (all reached
// through MenuDirector::instance) and into the opponents' AI controllers.
// They are virtual so that tests can record them.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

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

void GameDirector::ShowStandings(std::int32_t place, const std::vector<float>& progress) {
  MenuDirector::instance->panelGame->ShowStandings(place, progress);
}

void GameDirector::HidePanelHandTutorial() { MenuDirector::instance->panelGame->HideHandTutorial(); }

void GameDirector::SetupPanelTopGame() { MenuDirector::instance->panelTopGame->Setup(); }

void GameDirector::AddCoinsToCounter(std::int32_t amount) {
  MenuDirector::instance->panelTopGame->AddCoins(amount);
}

void GameDirector::ShowFinishPanel(std::int32_t position, std::int32_t coins, float delay) {
  PanelGameOver& panel = *MenuDirector::instance->panelGameOver;
  panel.Setup(position, coins, delay);
  std::vector<PanelGameOver::Standing> rows;
  // Standings lists the racers that have arrived first, in order of arrival, then the rest by
  // progress, so a row's place is simply the number of rows already made plus one: the first racer
  // gets 1, the third gets 3.
  for (const Handle<PlayerManager>& racer : Standings()) {
    PanelGameOver::Standing row;
    row.place = static_cast<std::int32_t>(rows.size()) + 1;
    // A racer without a name label is listed under its object's name, so no row is left without a
    // name source.
    row.name = racer->nameText ? racer->nameText->text : racer->object().name;
    row.mainPlayer = racer->isMainPlayer;
    // The clamp keeps a racer that has not arrived between 0% and 99%: one behind the first spawn
    // shows 0%, and one level with the exit still shows 99%, so 100% never appears without an
    // arrival. The cast drops the fraction, so 0.426 shows as 42%.
    char shown[32];
    // An arrival shows its time; a racer still on the course how far it got.
    if (const std::optional<double> seconds = ArrivalSeconds(*racer))
      std::snprintf(shown, sizeof shown, "%.1f s", *seconds);
    else
      std::snprintf(shown, sizeof shown, "%d%%",
                    static_cast<int>(std::clamp(ProgressOf(*racer), 0.0f, 0.99f) * 100));
    row.time = shown;
    rows.push_back(std::move(row));
  }
  panel.ShowStandings(rows);
}

void GameDirector::ShowLossPanel(float delay) {
  PanelLose& panel = *MenuDirector::instance->panelLose;
  panel.Setup(delay);
  // A race can be lost without naming a racer; the panel is then set up but told of no fall.
  if (fallenPlayer) panel.ShowFallen(fallenPlayer->isMainPlayer, fallenPlayer->nameText->text);
}

void GameDirector::FinishOpponent(PlayerManager& opponent) { opponent.iABehabiour->Finish(); }

void GameDirector::ApplyDailyPalette() { ColorManager::Instance()->ChangeRandomPalette(); }

void GameDirector::ShowReward(const RaceReward& reward) {
  // The banner lies on the finish panel, authored inactive.
  const Handle<RewardBanner> banner =
      MenuDirector::instance->panelGameOver->object().GetComponentInChildren<RewardBanner>(true);
  // The banner is optional: without one the reward is just not displayed.
  if (banner) banner->Show(reward);
}

void GameDirector::ShowVersus(bool finished, const std::string& text) {
  MenuDirector& menu = *MenuDirector::instance;
  // The cast gives both branches the base type they share, so one ShowVersus call serves either
  // result panel. The flag must match the panel that is up, or the text lands on the other one.
  PanelResult& panel = finished ? static_cast<PanelResult&>(*menu.panelGameOver) : *menu.panelLose;
  panel.ShowVersus(text);
}

}  // namespace hop
