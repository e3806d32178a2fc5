#include "game/ui/PanelLose.h"

namespace hop {

void PanelLose::Setup(float delay) {
  Show(delay);
  HideButtonFor(delay + kButtonsAfter);
}

}  // namespace hop
