// A scroll bar used as a bar display: the handle's size and its position,
// both fractions 0..1. Setting the value notifies the listeners only when it
// changes. The handle rectangle, when there is one, is laid out from them
// across the bar from left to right: it spans size of the width, starting
// value x (1 - size) of the way along, so a bar whose size is the progress
// is drawn filled that far.
#pragma once
#include "platform/ui/Control.h"
#include "platform/ui/UiRect.h"

namespace hop {

class ScrollBar : public Behaviour {
 public:
  ListenerList<float> onValueChanged;
  // A child of the bar's own rectangle; its anchors follow size and value.
  Handle<UiRect> handleRect;
  void SetHandleRect(UiRect& handle);

  float size() const { return size_; }
  void SetSize(float size);
  float value() const { return value_; }
  void SetValue(float value);

 private:
  void PlaceHandle();
  float size_ = 0.2f;
  float value_ = 0;
};

}  // namespace hop
