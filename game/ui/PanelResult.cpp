#include "game/ui/PanelResult.h"

#include "game/flow/GameDirector.h"
#include "game/look/ColorManager.h"
#include "game/ui/MenuDirector.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelResult::HideButtonFor(float seconds) {
  tryingAgain_ = false;
  buttonNext->SetActive(false);
  if (buttonWardrobe) buttonWardrobe->SetActive(false);
  CallLater("ShowButtons", seconds);
}

void PanelResult::ShowVersus(const std::string& text) {
  if (!textVersus) return;
  textVersus->text = text;
  textVersus->object().SetActive(true);
}

void PanelResult::HideVersus() {
  if (textVersus) textVersus->object().SetActive(false);
}

void PanelResult::ShowButtons() {
  buttonNext->SetActive(true);
  if (buttonWardrobe) buttonWardrobe->SetActive(true);
}

void PanelResult::HideNamesAfter(float seconds) { CallLater("HideNames", seconds); }

void PanelResult::HideNames() {
  for (const auto& label : Engine::Get().FindAll<Label3D>()) label->object().SetActive(false);
}

void PanelResult::TryAgain() {
  if (tryingAgain_) return;
  Handle<PanelTransitions> loading = MenuDirector::instance->panelLoading;
  loading->Show(0, [result = Handle<PanelTransitions>(this), loading] {
    ColorManager::Instance()->ChangeRandomPalette();
    // Under the opaque veil: the panel goes at once, so nothing of it fades
    // over the new race once the veil clears.
    result->Hide(0);
    result->object().SetActive(false);
    GameDirector::instance->Setup();
    // The veil holds a moment, so the new race is wholly in place (its first
    // frames drawn) before it clears.
    loading->Hide(kVeilHold);
  });
  tryingAgain_ = true;
}

bool PanelResult::RunNamedCall(std::string_view name) {
  if (name == "ShowButtons") {
    ShowButtons();
    return true;
  }
  if (name == "HideNames") {
    HideNames();
    return true;
  }
  return PanelTransitions::RunNamedCall(name);
}

}  // namespace hop
