// The layout rectangle of a user-interface object.
//
// Anchors are fractions of the parent rectangle (0 at the left or bottom, 1
// at the right or top); the pivot is a fraction of this rectangle. The
// anchored position (pivot from the anchor reference point) and the size
// delta (size beyond the anchored span) are in reference units, which the
// canvas scale and the transforms' scales turn into pixels. A rectangle on a
// canvas object is the whole screen. A new rectangle fills its parent.
//
// The transform moves an element from its anchored place: its local x and y
// are an offset in the parent's reference units (so a local move tween slides
// it) and its x and y scales scale it about its pivot. Its rotation is not
// used: elements are drawn and hit upright.
#pragma once
#include "platform/core/Object.h"
#include "platform/input/Screen.h"
#include "platform/maths/Math.h"

namespace hop {

class Canvas;

class UiRect : public Component {
 public:
  Vector2 anchorMin{0, 0};
  Vector2 anchorMax{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{0, 0};

  // The rectangle on screen in pixels (origin bottom-left), through the
  // parent rectangles, the canvas scale and the transforms' x and y scales.
  Rect screenRect() const;
  // Whether a screen point lies inside; an empty rectangle contains nothing.
  bool Contains(Vector2 screenPoint) const;
  // The canvas this rectangle is laid out on (its own or the nearest
  // ancestor's); absent when it is on none.
  Handle<Canvas> canvas() const;
  // The point of the pivot on screen, in pixels.
  Vector2 screenPivot() const;
  // The local x and y offset that would put this pivot on `other`'s pivot,
  // in the parent's reference units.
  Vector2 OffsetToReach(const UiRect& other) const;

 private:
  struct Placement {
    Rect rect;
    Vector2 pixelsPerUnit;        // for the children
    Vector2 pivotPoint;           // on screen
    Vector2 parentPixelsPerUnit;  // what offsets and sizes are measured in
  };
  Placement Place() const;
};

}  // namespace hop
