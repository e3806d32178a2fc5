// A mesh as the game sees it: a name, vertices, their normals (one per
// vertex, or none), a triangle list (index triples) and the box around its
// vertices in its own space. Drawing backends upload it; headless keeps it as
// data.
#pragma once
#include <string>
#include <vector>

#include "platform/maths/Math.h"
#include "platform/render/Bounds.h"

namespace hop {

struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<int> triangles;
  Bounds bounds;

  // Sets `bounds` to the box around the vertices.
  void RecalculateBounds() { bounds = Bounds::Around(vertices); }
};

}  // namespace hop
