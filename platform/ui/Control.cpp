/*
 * Combines a control's own flag, running state and fading groups into one answer, and looks up its
 * rectangle.
 */
#include "platform/ui/Control.h"

#include "platform/ui/FadingGroup.h"
#include "platform/ui/UiRect.h"

namespace hop {

bool Control::IsInteractable() const {
  return interactable && IsRunning() && FadingGroup::InteractableAt(object());
}

Handle<UiRect> Control::rect() const { return GetComponent<UiRect>(); }

}  // namespace hop
