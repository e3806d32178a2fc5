#include "game/ui/PanelMenu.h"

#include <string>

#include "game/common/Strings.h"
#include "game/flow/GameDirector.h"
#include "game/flow/PlayerDirector.h"
#include "game/ui/LinkNotice.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelRecords.h"
#include "game/ui/PanelTopGame.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

namespace hop {

void PanelMenu::Setup() {
  const PlayerDirector& profile = *PlayerDirector::instance;
  textCoins->text = std::to_string(profile.coins);
  textLevel->text = Strings::Get("menu.level", {std::to_string(profile.level)});
  if (textGoals) textGoals->text = PanelRecords::GoalsText(profile.progress);
  inputName->SetText(profile.nickname);
  levelMenu->SetActive(true);
  playStarted_ = false;
  if (linkNotice) linkNotice->ShowLink();
}

void PanelMenu::ChangeName() {
  PlayerDirector& profile = *PlayerDirector::instance;
  profile.nickname = PlayerDirector::CleanNickname(inputName->text());
  profile.SavePlayer();
}

void PanelMenu::Play() {
  // A second tap while the loading panel is still coming in (or the menu is
  // fading out) would set up a second race on top of the first.
  if (playStarted_) return;
  playStarted_ = true;
  MenuDirector::instance->panelLoading->Show(0, [self = Handle<PanelMenu>(this)] { self->StartRace(); });
}

void PanelMenu::StartRace() {
  levelMenu->SetActive(false);
  GameDirector::instance->Setup();
  Hide(0);
  MenuDirector& menu = *MenuDirector::instance;
  menu.panelGame->Show(0);
  menu.panelTopGame->Show(0);
  menu.panelLoading->Hide(0.5f);
}

}  // namespace hop
