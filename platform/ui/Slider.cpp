/*
 * Turns a touch's x on the track into a fraction, the fraction into a clamped value, and the value
 * into anchors for the fill and the handle. Drags and SetNormalizedValue end in SetValue, which
 * moves the visuals before it tells the listeners; SetValueWithoutNotify shares the clamping and
 * leaves the listeners out.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiRect.h"

namespace hop {

float Slider::Clamped(float v) const {
  // std::clamp needs its lower bound first, so a range given from high to low is put in order
  // here.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamped(v);
  PlaceVisuals();
}

void Slider::SetVisuals(UiRect* fill, UiRect* handle) {
  fillRect = fill ? Handle<UiRect>(*fill) : Handle<UiRect>();
  handleRect = handle ? Handle<UiRect>(*handle) : Handle<UiRect>();
  PlaceVisuals();
}

void Slider::PlaceVisuals() {
  const float at = std::clamp(normalizedValue(), 0.0f, 1.0f);
  if (fillRect) {
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {at, 1};
  }
  if (handleRect) {
    // The handle keeps its own size and centres on the value.
    handleRect->anchorMin = {at, handleRect->anchorMin.y};
    handleRect->anchorMax = {at, handleRect->anchorMax.y};
  }
}

void Slider::SetValue(float v) {
  const float next = Clamped(v);
  if (next == value_) return;
  value_ = next;
  PlaceVisuals();
  NotifySafely(*this, onValueChanged, value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero and reads as 0. A range from 10 to 0 works too: the value
  // 7 gives 0.3.
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnPress(Vector2 p) { OnDrag(p); }

void Slider::OnDrag(Vector2 p) {
  if (!IsInteractable()) return;
  const Rect r = rect()->screenRect();
  // On a track 200 wide starting at x 100, a touch at 150 gives 0.25; beyond either end the
  // fraction is clamped to that end.
  if (r.width != 0) SetNormalizedValue((p.x - r.x) / r.width);
}

}  // namespace hop
