#include "game/look/KeepSquare.h"

#include "platform/ui/Canvas.h"

namespace hop {
namespace {

// The rectangle's width in its own layout units: its width on screen over the
// pixels one unit takes there (the canvas scale times the x scales of the
// rectangles from below the canvas down to this one).
float LayoutWidth(const UiRect& rect) {
  float pixelsPerUnit = 1;
  for (const Transform* t = &rect.transform(); t; t = t->parent()) {
    if (auto canvas = t->object().GetComponent<Canvas>()) {
      pixelsPerUnit *= canvas->scaleFactor();
      break;
    }
    if (!t->object().GetComponent<UiRect>()) break;
    pixelsPerUnit *= t->localScale.x;
  }
  return rect.screenRect().width / pixelsPerUnit;
}

}  // namespace

void KeepSquare::OnFrame() {
  UiRect& rect = *rectTransform;
  rect.sizeDelta = {rect.sizeDelta.x, LayoutWidth(rect)};
}

}  // namespace hop
