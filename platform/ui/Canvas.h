// The root of a user-interface tree. Its rectangle is the whole screen; the
// layout below it is authored in reference units, converted to pixels by a
// scale that matches the screen to a reference resolution by width, by height
// or by a blend of the two, or (expand) by whichever of the two is smaller, so
// the whole reference area fits on any screen, portrait or landscape.
// Canvases with a higher sort order lie on top.
#pragma once
#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class Canvas : public Behaviour {
 public:
  Vector2 referenceResolution{1080, 1920};
  // 0 matches the screen width to the reference width, 1 the height; values
  // between blend the two scales geometrically.
  float matchWidthOrHeight = 0;
  // Scales by the smaller of the width and height ratios instead.
  bool expand = false;
  int sortOrder = 0;

  // Pixels per reference unit on the current screen.
  float scaleFactor() const;
};

}  // namespace hop
