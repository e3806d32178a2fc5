#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiRect.h"

namespace hop {

float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamped(v); }

void Slider::SetValue(float v) {
  const float next = Clamped(v);
  if (next == value_) return;
  value_ = next;
  NotifySafely(*this, onValueChanged, value_);
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnPress(Vector2 p) { OnDrag(p); }

void Slider::OnDrag(Vector2 p) {
  if (!IsInteractable()) return;
  const Rect r = rect()->screenRect();
  if (r.width != 0) SetNormalizedValue((p.x - r.x) / r.width);
}

}  // namespace hop
