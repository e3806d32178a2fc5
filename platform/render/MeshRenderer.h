// A renderer that draws a mesh with its materials. With a model it draws the
// model's parts in its object's space (an empty model draws nothing); without
// one, drawing backends show the mesh's bounds as a box.
#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace hop {

class MeshRenderer : public Renderer {
 public:
  Mesh mesh;
  std::shared_ptr<const Model> model;

  Bounds localBounds() const override { return mesh.bounds; }
};

}  // namespace hop
