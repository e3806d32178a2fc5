/*
 * Turns the ratio between the screen's shape and the canvas's reference shape into horizontal
 * anchors.
 */
#include "game/ui/PortraitColumn.h"

#include <algorithm>

#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace hop {

void PortraitColumn::Fit() {
  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  // A zero size would break the divisions below, so the last anchors stay.
  if (width <= 0 || height <= 0 || canvas->referenceResolution.y <= 0) return;
  const float aspect = canvas->referenceResolution.x / canvas->referenceResolution.y;
  // A 1080x1920 reference on a 1920x1080 screen gives 1080 * 0.5625 / 1920, about 0.316, so the
  // anchors run from 0.342 to 0.658.
  const float fraction = std::min(1.0f, height * aspect / width);
  column->anchorMin = {0.5f - fraction / 2, 0};
  column->anchorMax = {0.5f + fraction / 2, 1};
  column->sizeDelta = {0, 0};
  column->anchoredPosition = {0, 0};
}

}  // namespace hop
