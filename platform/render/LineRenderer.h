// A renderer that draws a line through a list of points, in world space or in
// its object's space, with a width and colour running from start to end.
#pragma once
#include <vector>

#include "platform/render/Renderer.h"

namespace hop {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

  // The box around the points, in the space they are given in.
  Bounds localBounds() const override { return Bounds::Around(positions); }
  Bounds bounds() const override { return useWorldSpace ? localBounds() : Renderer::bounds(); }
};

}  // namespace hop
