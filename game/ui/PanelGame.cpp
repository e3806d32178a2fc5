/*
 * Resets the texts, bar and marks for a race, runs the countdown that opens it, and shows places
 * and progress as they are passed in. Setup hosts StartGame on the game manager and keeps its
 * handle in startSequence_, by which Setup and StopCountdown can end it. countingDown_ is raised
 * in Setup and lowered at GO or by StopCountdown. shownPlace_ holds the last place written, 0 for
 * none yet, so the place text changes only when the place does.
 */
#include "game/ui/PanelGame.h"

#include <cstdio>
#include <string>

#include "game/common/BrivantUtils.h"
#include "game/common/MathUtil.h"
#include "game/common/Strings.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/PlayerDirector.h"
#include "game/flow/RaceReplay.h"
#include "game/sound/GameSounds.h"
#include "game/ui/FingerSwipeAnim.h"
#include "game/ui/MenuDirector.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hop {

void PanelGame::Setup() {
  const std::int32_t level = PlayerDirector::instance->level;
  levelText->text = std::to_string(level);
  // Widened to 64 bits first, so that adding 1 to the largest level cannot overflow.
  levelNextText->text = std::to_string(std::int64_t{level} + 1);
  scrollbarProgress->SetValue(0);
  // Nothing of the last race's run shows on the new one.
  scrollbarProgress->SetSize(0);
  for (const Handle<UiRect>& mark : progressMarks)
    if (mark) mark->anchorMin.x = mark->anchorMax.x = 0;
  shownPlace_ = 0;
  if (textPlace) textPlace->text.clear();
  sliderDebug->SetValue(GameParameters::Instance().speedDrag);
  // Zero scale hides the countdown's text until the first Beat sets it back to 1.
  text321->transform().localScale = {0, 0, 0};
  countingDown_ = true;
  // A race set up again before its countdown ended counts down once.
  GameManager::instance->StopSequence(startSequence_);
  startSequence_ = GameManager::instance->StartSequence(StartGame(Handle<PanelGame>(this)));
}

void PanelGame::StopCountdown() {
  GameManager::instance->StopSequence(startSequence_);
  countingDown_ = false;
}

namespace {

// The race shows once the loading veil over it has mostly cleared.
bool RaceShows() {
  // Without a menu director or an active loading panel nothing covers the race, so it counts as
  // showing. With a fading veil the alpha must be below 0.5: at 0.6 the countdown still waits.
  if (!MenuDirector::instance) return true;
  const Handle<PanelTransitions>& loading = MenuDirector::instance->panelLoading;
  if (!loading || !loading->object().activeInHierarchy()) return true;
  return !loading->panelFade || loading->panelFade->alpha < 0.5f;
}

}  // namespace

// The panel is passed as a handle and tested again after the waits, since it may be gone by then;
// the race is opened at GO even without it.
Sequence PanelGame::StartGame(Handle<PanelGame> panel) {
  // Activating the hand starts its animation.
  panel->finger->object().SetActive(true);
  panel->arrowTwoWays->object().SetActive(true);
  // Read once, before the first wait, so the end of the sequence goes by the same answer as its
  // start.
  const bool teach = GameDirector::instance && GameDirector::instance->racesSetUp() == 1;
  if (panel->textTeach) panel->textTeach->object().SetActive(teach);
  co_await Seconds(kStartDelay);
  // A replayed race shows when its record says it did.
  while (!RaceReplay::RaceShows(RaceShows())) co_await NextFrame();
  // Three beats of 0.6 seconds after the 0.2 of kStartDelay put GO about 2 seconds after set-up,
  // if the race shows at once.
  for (int count = kCountFrom; count > 0; --count) {
    if (panel) panel->Beat(std::to_string(count));
    co_await Seconds(kBeat);
  }
  if (panel) {
    panel->Beat(Strings::Get("race.go"), true);
    panel->countingDown_ = false;
  }
  if (GameDirector::instance)
    GameDirector::instance->Go();
  else
    GameManager::instance->gameState = GameState::Game;
  co_await Seconds(kGoShown);
  if (panel) Tweens::Scale(panel->text321->transform(), 0, 0.2f);
  if (!teach) co_return;
  // kGoShown has already passed since GO, so taking it off makes kTeachShown count from GO.
  co_await Seconds(kTeachShown - kGoShown);
  if (panel && panel->textTeach) panel->textTeach->object().SetActive(false);
}

void PanelGame::Beat(const std::string& text, bool go) {
  text321->text = text;
  Transform& t = text321->transform();
  // A pop still running is ended and the scale put back to 1, or the new pop would start from a
  // half-grown size.
  Tweens::KillAll(t);
  t.localScale = {1, 1, 1};
  Tweens::PunchScale(t, {0.35f, 0.35f, 0.35f}, 0.3f, 6, 0.5f);
  GameSounds::Countdown(go);
}

std::string PanelGame::Ordinal(std::int32_t place) { return Strings::Ordinal(place); }

void PanelGame::ShowStandings(std::int32_t place, const std::vector<float>& progress) {
  for (std::size_t i = 0; i < progressMarks.size(); ++i) {
    if (!progressMarks[i]) continue;
    // A mark for no racer stays off the bar.
    progressMarks[i]->object().SetActive(i < progress.size());
    if (i >= progress.size()) continue;
    const float along = MathUtil::Clamp(progress[i], 0, 1);
    // Equal left and right anchors pin the mark to one point of the bar, whatever its width.
    progressMarks[i]->anchorMin.x = progressMarks[i]->anchorMax.x = along;
  }
  if (!textPlace || place == shownPlace_) return;
  // The first place of a race shows without a pop; each change after pops.
  const bool changed = shownPlace_ != 0;
  shownPlace_ = place;
  textPlace->text = Ordinal(place);
  if (!changed) return;
  Transform& t = textPlace->transform();
  Tweens::KillAll(t);
  t.localScale = {1, 1, 1};
  Tweens::PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.35f, 6, 0.5f);
}

void PanelGame::UpdatePercentProgress(float value) { scrollbarProgress->SetSize(value); }

void PanelGame::HideHandTutorial() {
  finger->KillAnim();
  arrowTwoWays->object().SetActive(false);
}

void PanelGame::SetSlider() {
  char twoDecimals[32];
  std::snprintf(twoDecimals, sizeof twoDecimals, "%.2f", static_cast<double>(sliderDebug->value()));
  // The trip through text does the rounding: 0.4567 is stored as 0.46.
  const float value = BrivantUtils::StringToFloat(twoDecimals);
  GameParameters::Instance().speedDrag = value;
  sliderText->text = "Slider: " + BrivantUtils::FloatToString(value);
}

}  // namespace hop
