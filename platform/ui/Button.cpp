/*
 * Turns a lift over the button into a click, notifying the shared listeners first.
 */
#include "platform/ui/Button.h"

namespace hop {

void Button::Click() {
  if (!IsInteractable()) return;
  NotifySafely<Button&>(*this, onAnyClick, *this);
  NotifySafely(*this, onClick);
}

void Button::OnRelease(Vector2, bool over) {
  if (over) Click();
}

}  // namespace hop
