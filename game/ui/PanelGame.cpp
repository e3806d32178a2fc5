/*
 * Prepares the race panel and opens the race after a short wait. Setup fills the texts and
 * controls, then starts a sequence on the game manager that shows the tutorial hand and later sets
 * the state to Game.
 */
#include "game/ui/PanelGame.h"

#include <cstdio>
#include <string>

#include "game/common/BrivantUtils.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/PlayerDirector.h"
#include "game/ui/FingerSwipeAnim.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelGame::Setup() {
  const std::int32_t level = PlayerDirector::instance->level;
  levelText->text = std::to_string(level);
  // Widened before adding, so the largest 32-bit level, 2147483647, shows 2147483648 instead of
  // overflowing.
  levelNextText->text = std::to_string(std::int64_t{level} + 1);
  scrollbarProgress->SetValue(0);
  sliderDebug->SetValue(GameParameters::Instance().speedDrag);
  text321->transform().localScale = {0, 0, 0};
  GameManager::instance->StartSequence(StartGame(Handle<PanelGame>(this)));
}

Sequence PanelGame::StartGame(Handle<PanelGame> panel) {
  // Activating the hand starts its animation.
  panel->finger->object().SetActive(true);
  panel->arrowTwoWays->object().SetActive(true);
  co_await Seconds(kStartDelay);
  GameManager::instance->gameState = GameState::Game;
}

void PanelGame::UpdatePercentProgress(float value) { scrollbarProgress->SetSize(value); }

void PanelGame::HideHandTutorial() {
  finger->KillAnim();
  arrowTwoWays->object().SetActive(false);
}

void PanelGame::SetSlider() {
  char twoDecimals[32];
  std::snprintf(twoDecimals, sizeof twoDecimals, "%.2f", static_cast<double>(sliderDebug->value()));
  // Parsing the printed text rounds the value: 437.128 becomes "437.13" and is stored as 437.13,
  // so the label and the parameter come from the same number.
  const float value = BrivantUtils::StringToFloat(twoDecimals);
  GameParameters::Instance().speedDrag = value;
  sliderText->text = "Slider: " + BrivantUtils::FloatToString(value);
}

}  // namespace hop
