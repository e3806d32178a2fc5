// The loss panel: its next-race button appears some time after the panel
// starts showing and starts a new race through the loading panel.
#pragma once
#include "game/ui/PanelResult.h"

namespace hop {

class PanelLose : public PanelResult {
 public:
  // Seconds after the show's delay before the next-race button appears.
  static constexpr float kButtonsAfter = 0.5f;

  void Setup(float delay);
};

}  // namespace hop
