// A button: a tap (press and lift over the button) clicks it.
#pragma once
#include "platform/ui/Control.h"

namespace hop {

class Button : public Control {
 public:
  ListenerList<> onClick;
  // Whether the keyboard's focus ring visits it (KeyboardFocus); a screen-wide
  // catcher that a tap anywhere clicks has no place in its round.
  bool focusable = true;
  // Every click of every button, before its own listeners (the tap sound).
  static inline ListenerList<Button&> onAnyClick;

  // Clicks as a tap would: notifies the click listeners if interactable.
  void Click();

 protected:
  void OnRelease(Vector2 screenPoint, bool over) override;
};

}  // namespace hop
