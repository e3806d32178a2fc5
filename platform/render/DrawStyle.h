// The colours a drawing backend paints the scene in: each renderer's box
// colour and size, the sky gradient and the fog. Games derive their own; the base
// reads materials and the main camera. Plain data logic, so headless tests
// check it without a context.
#pragma once
#include <optional>

#include "platform/maths/Math.h"

namespace hop {

class MeshRenderer;

// How a renderer's box is drawn: its colour, and its size as a fraction of
// the renderer's bounds (around their centre).
struct BoxLook {
  Color color{1, 1, 1, 1};
  float scale = 1;
};

class DrawStyle {
 public:
  virtual ~DrawStyle() = default;
  // The look of a renderer's box; none when it is not drawn. By default its
  // first material's colour (white without one) at full size.
  virtual std::optional<BoxLook> Box(const MeshRenderer& renderer) const;
  // Sky gradient, top and bottom of the screen; by default the main
  // camera's background colour (black without a camera).
  virtual Color SkyTop() const;
  virtual Color SkyBottom() const;
  // Far geometry fades into this colour; by default the sky's bottom.
  virtual Color Fog() const { return SkyBottom(); }
};

}  // namespace hop
