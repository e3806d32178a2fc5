/*
 * Keeps the menu's daily button in step with the profile. Refresh takes the caption and whether
 * the button can be pressed from one open flag, on enabling, on start and at each language change;
 * Tap asks the profile anew before it starts the race.
 */
#include "game/ui/DailyButton.h"

#include "game/common/EventsManager.h"
#include "game/common/Strings.h"
#include "game/flow/DailyRace.h"
#include "game/flow/GameDirector.h"
#include "game/flow/PlayerDirector.h"
#include "game/ui/PanelMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hop {

void DailyButton::OnEnabled() {
  EventsManager::OnChangeLanguage.Subscribe(*this, &DailyButton::Refresh);
  Refresh();
}

void DailyButton::OnDisabled() { EventsManager::OnChangeLanguage.Unsubscribe(*this, &DailyButton::Refresh); }

// Also once the profile is surely loaded, if the button was enabled before it.
void DailyButton::OnStarted() { Refresh(); }

void DailyButton::Refresh() {
  // The button can be enabled before the player director exists; it then stays as it is until a
  // later Refresh.
  if (!PlayerDirector::instance) return;
  const PlayerProgress& progress = PlayerDirector::instance->progress;
  const std::int32_t today = DailyRace::Today();
  const bool open = progress.DailyOpen(today);
  caption->text = CaptionFor(open, progress.DailyBonusFor(today));
  if (const auto button = GetComponent<Button>()) button->interactable = open;
}

std::string DailyButton::CaptionFor(bool open, std::int32_t bonus) {
  return open ? Strings::Get("menu.daily", {std::to_string(bonus)}) : Strings::Get("menu.dailyDone");
}

void DailyButton::Tap() {
  // Asked again, since the date may have changed after the last Refresh.
  if (!PlayerDirector::instance->progress.DailyOpen(DailyRace::Today())) return;
  // Set before Play, so that whatever Play starts already finds the flag.
  GameDirector::instance->dailyRace = true;
  menu->Play();
}

}  // namespace hop
