/*
 * Holds a size and a value, each clamped to 0..1, and moves the handle by its anchors alone, so it
 * follows the bar's own width.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>

namespace hop {

void ScrollBar::SetSize(float size) {
  size_ = std::clamp(size, 0.0f, 1.0f);
  PlaceHandle();
}

void ScrollBar::SetHandleRect(UiRect& handle) {
  handleRect = Handle<UiRect>(handle);
  PlaceHandle();
}

void ScrollBar::PlaceHandle() {
  if (!handleRect) return;
  // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6; at value 1 it spans 0.8 to 1.
  const float start = value_ * (1 - size_);
  handleRect->anchorMin = {start, 0};
  handleRect->anchorMax = {start + size_, 1};
  handleRect->sizeDelta = {0, 0};
  handleRect->anchoredPosition = {0, 0};
}

void ScrollBar::SetValue(float v) {
  const float next = std::clamp(v, 0.0f, 1.0f);
  if (next == value_) return;
  value_ = next;
  PlaceHandle();
  NotifySafely(*this, onValueChanged, value_);
}

}  // namespace hop
