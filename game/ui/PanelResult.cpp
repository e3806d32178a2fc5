/*
 * Holds back the next-race button with a delayed call by name, and lets one tap per set-up start a
 * race. HideButtonFor clears the tap guard and schedules the call, which arrives through
 * RunNamedCall.
 */
#include "game/ui/PanelResult.h"

#include "game/flow/GameDirector.h"
#include "game/look/ColorManager.h"
#include "game/ui/MenuDirector.h"

namespace hop {

void PanelResult::HideButtonFor(float seconds) {
  tryingAgain_ = false;
  buttonNext->SetActive(false);
  // The name must match the one RunNamedCall compares, or the button stays hidden.
  CallLater("ShowButtons", seconds);
}

void PanelResult::ShowButtons() { buttonNext->SetActive(true); }

void PanelResult::TryAgain() {
  if (tryingAgain_) return;
  Handle<PanelTransitions> loading = MenuDirector::instance->panelLoading;
  loading->Show(0, [result = Handle<PanelTransitions>(this), loading] {
    ColorManager::Instance()->ChangeRandomPalette();
    result->Hide(0);
    GameDirector::instance->Setup();
    loading->Hide(0);
  });
  tryingAgain_ = true;
}

bool PanelResult::RunNamedCall(std::string_view name) {
  if (name != "ShowButtons") return PanelTransitions::RunNamedCall(name);
  ShowButtons();
  return true;
}

}  // namespace hop
