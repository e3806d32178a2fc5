// A renderer that draws a mesh with its materials.
#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hop {

class MeshRenderer : public Renderer {
 public:
  Mesh mesh;

  Bounds localBounds() const override { return mesh.bounds; }
};

}  // namespace hop
