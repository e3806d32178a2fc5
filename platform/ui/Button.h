// A button: a tap (press and lift over the button) clicks it.
#pragma once
#include "platform/ui/Control.h"

namespace hop {

class Button : public Control {
 public:
  ListenerList<> onClick;
  // Every click of every button, before its own listeners (the tap sound).
  static inline ListenerList<Button&> onAnyClick;

  // Clicks as a tap would: notifies the click listeners if interactable.
  void Click();

 protected:
  void OnRelease(Vector2 screenPoint, bool over) override;
};

}  // namespace hop
