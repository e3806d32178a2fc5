#include "game/ui/PanelLose.h"

#include "game/ui/NextRace.h"

namespace hop {

void PanelLose::Setup(float delay) {
  tryingAgain_ = false;
  Show(delay);
  buttonNext->SetActive(false);
  CallLater("ShowButtons", delay + kButtonsAfter);
}

void PanelLose::ShowButtons() { buttonNext->SetActive(true); }

void PanelLose::TryAgain() {
  if (tryingAgain_) return;
  StartNextRace(*this);
  tryingAgain_ = true;
}

bool PanelLose::RunNamedCall(std::string_view name) {
  if (name != "ShowButtons") return PanelTransitions::RunNamedCall(name);
  ShowButtons();
  return true;
}

}  // namespace hop
