#include "platform/ui/ScrollBar.h"

#include <algorithm>

namespace hop {

void ScrollBar::SetSize(float size) { size_ = std::clamp(size, 0.0f, 1.0f); }

void ScrollBar::SetValue(float v) {
  const float next = std::clamp(v, 0.0f, 1.0f);
  if (next == value_) return;
  value_ = next;
  NotifySafely(*this, onValueChanged, value_);
}

}  // namespace hop
