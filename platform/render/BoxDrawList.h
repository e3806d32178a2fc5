// What the box pass draws through a camera in a frame, as plain data: a box
// round the mesh bounds of each renderer on the camera's culling layers that
// the draw style gives a box look (see DrawStyle::Box), in its colour and at
// its scale (a flat side keeps a sliver of thickness, so it still shows);
// renderers the style leaves out, or gives no opacity, draw none. Those that
// carry a model are drawn from their triangles instead, unless the models
// are not drawn (the debug view of boxes). Opaque boxes come first, then the
// translucent ones (drawn blended, after them).
//
// The renderer uploads the list and submits it; tests read it without a GPU.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/maths/Math.h"

namespace hop {

class Camera;
class DrawStyle;
class MeshRenderer;

struct BoxDraw {
  Matrix4 transform{1};  // the unit box centred on the origin to the world
  Color color{1, 1, 1, 1};
  const MeshRenderer* renderer = nullptr;
};

class BoxDrawList {
 public:
  // Replaces what the list held; `modelsDrawn`: renderers with a model are
  // drawn by the model pass, not here.
  void Collect(const Camera& camera, const DrawStyle& style, bool modelsDrawn);

  std::span<const BoxDraw> all() const { return draws_; }
  std::span<const BoxDraw> opaque() const { return all().first(opaqueCount_); }
  std::span<const BoxDraw> translucent() const { return all().subspan(opaqueCount_); }

 private:
  // Kept from frame to frame so that collecting allocates nothing once warm.
  std::vector<BoxDraw> draws_, translucent_;
  std::size_t opaqueCount_ = 0;
};

}  // namespace hop
