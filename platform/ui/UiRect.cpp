/*
 * Computes where a rectangle lies on screen by walking up through its parents. Place does this
 * afresh on each call and caches nothing, so a changed anchor, scale or parent shows in the next
 * query; the cost grows with the depth of nesting.
 */
#include "platform/ui/UiRect.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace hop {

namespace {
Rect WholeScreen() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

UiRect::Placement UiRect::Place() const {
  // A canvas ends the walk. Its own anchors and offsets are ignored, and its scale factor becomes
  // the pixels per unit for its children.
  if (auto own = GetComponent<Canvas>()) {
    const float s = own->scaleFactor();
    const Rect screen = WholeScreen();
    return {screen, {s, s}, {screen.width / 2, screen.height / 2}, {s, s}};
  }
  // Without a parent rectangle, the whole screen at one pixel per unit stands in for it.
  Placement parent{WholeScreen(), {1, 1}, {0, 0}, {1, 1}};
  if (Transform* up = transform().parent())
    if (auto rect = up->object().GetComponent<UiRect>()) parent = rect->Place();

  const Vector2 origin{parent.rect.x, parent.rect.y};
  const Vector2 span{parent.rect.width, parent.rect.height};
  const Vector2 corner0 = origin + anchorMin * span;
  const Vector2 corner1 = origin + anchorMax * span;
  const Vector2 moved{transform().localPosition.x, transform().localPosition.y};
  // In a parent 400 wide at x 0 with 2 pixels per unit, both anchors and the pivot at 0.5 and an
  // anchored x of 10 put the pivot at 200 + 20 = 220.
  const Vector2 pivotPoint =
      corner0 + (corner1 - corner0) * pivot + (anchoredPosition + moved) * parent.pixelsPerUnit;

  const Vector2 ownScale{transform().localScale.x, transform().localScale.y};
  // Continuing that example, a sizeDelta of 50 gives a width of 100, from 170 to 270. An own scale
  // of 2 doubles it to 120 to 320, with the pivot still at 220.
  const Vector2 size = ((corner1 - corner0) + sizeDelta * parent.pixelsPerUnit) * ownScale;
  const Vector2 start = pivotPoint - pivot * size;
  return {
      {start.x, start.y, size.x, size.y}, parent.pixelsPerUnit * ownScale, pivotPoint, parent.pixelsPerUnit};
}

Vector2 UiRect::screenPivot() const { return Place().pivotPoint; }

Vector2 UiRect::OffsetToReach(const UiRect& other) const {
  const Placement here = Place();
  const Vector2 gap = other.screenPivot() - here.pivotPoint;
  const Vector2 moved{transform().localPosition.x, transform().localPosition.y};
  auto per = [](float g, float ppu) { return ppu != 0 ? g / ppu : 0.0f; };
  // The current offset is included, so the result is a new local position and not a step to add.
  // An axis with zero pixels per unit keeps its offset.
  return moved + Vector2(per(gap.x, here.parentPixelsPerUnit.x), per(gap.y, here.parentPixelsPerUnit.y));
}

Rect UiRect::screenRect() const { return Place().rect; }

bool UiRect::Contains(Vector2 p) const {
  const Rect r = screenRect();
  // Negative sizes (mirrored anchors or scales) still cover their span.
  const float x0 = std::fmin(r.x, r.xMax()), x1 = std::fmax(r.x, r.xMax());
  const float y0 = std::fmin(r.y, r.yMax()), y1 = std::fmax(r.y, r.yMax());
  // The low edges count as inside and the high edges do not, so a point on the edge shared by two
  // neighbours belongs to just one.
  return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

Handle<Canvas> UiRect::canvas() const { return object().GetComponentInParent<Canvas>(); }

}  // namespace hop
