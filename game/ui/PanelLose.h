// The loss panel: its next-race button appears some time after the panel
// starts showing and starts a new race through the loading panel.
#pragma once
#include <string_view>

#include "game/ui/PanelTransitions.h"

namespace hop {

class PanelLose : public PanelTransitions {
 public:
  // Seconds after the show's delay before the next-race button appears.
  static constexpr float kButtonsAfter = 0.5f;

  Handle<SceneObject> buttonNext;

  void Setup(float delay);
  // Reveals the next-race button; reached by the delayed call "ShowButtons".
  void ShowButtons();
  // Bound to the next-race button. Only the first use after a set-up starts
  // a race; later taps do nothing.
  void TryAgain();

  bool RunNamedCall(std::string_view name) override;

 private:
  bool tryingAgain_ = false;
};

}  // namespace hop
