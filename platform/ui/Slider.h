// A horizontal slider from minValue (left) to maxValue (right). Pressing it
// puts the value under the finger and dragging moves it. Setting the value
// clamps it to the range (and rounds it with wholeNumbers) and notifies the
// listeners only when it changes. Its fill rectangle, when there is one,
// spans the track from the left to the value, and its handle rectangle is
// anchored at the value (both children of the slider's own rectangle).
#pragma once
#include "platform/ui/Control.h"
#include "platform/ui/UiRect.h"

namespace hop {

class Slider : public Control {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  ListenerList<float> onValueChanged;
  Handle<UiRect> fillRect;
  Handle<UiRect> handleRect;
  void SetVisuals(UiRect* fill, UiRect* handle);

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range, 0 at minValue.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

 protected:
  void OnPress(Vector2 screenPoint) override;
  void OnDrag(Vector2 screenPoint) override;

 private:
  float Clamped(float value) const;
  void PlaceVisuals();
  float value_ = 0;
};

}  // namespace hop
