// A scroll bar used as a bar display: the handle's size and its position,
// both fractions 0..1. Setting the value notifies the listeners only when it
// changes.
#pragma once
#include "platform/ui/Control.h"

namespace hop {

class ScrollBar : public Behaviour {
 public:
  ListenerList<float> onValueChanged;

  float size() const { return size_; }
  void SetSize(float size);
  float value() const { return value_; }
  void SetValue(float value);

 private:
  float size_ = 0.2f;
  float value_ = 0;
};

}  // namespace hop
