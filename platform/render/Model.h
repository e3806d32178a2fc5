// A 3D model read from a glTF 2.0 binary file (content/<name>.glb): one or
// more parts, each a triangle mesh with normals and the material it is drawn
// with (its name and authored colour). Node transforms are baked into the
// vertices, so a part's mesh is in the model's own space.
//
// A file may hold a second scene named "Far": a coarser copy of the same
// parts, drawn where the model is small on the screen and for its shadow.
//
// A file that cannot be read is an error naming the file; Load logs it and
// gives an empty model, which draws nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace hop {

struct ModelPart {
  Mesh mesh;             // vertices, normals (one per vertex) and triangles
  std::string material;  // the material's name
  Color color{1, 1, 1, 1};
  // Spacing along x of copies laid over the middle a stretch widens (its
  // material's "repeat" extra; 0: the part stretches like the rest). Such a
  // part is authored once, centred, and keeps its size.
  float repeat = 0;
};

class Model {
 public:
  std::string name;
  std::vector<ModelPart> parts;
  // The coarser copy: one part for each of `parts`, in the same order and
  // material (a part the file's far scene lacks has no triangles there: a
  // detail too small to see from afar); empty when the file has no far scene.
  std::vector<ModelPart> farParts;
  Bounds bounds;  // around every part

  bool empty() const { return parts.empty(); }

  // The model content/<name>.glb, read once per path and shared. A missing or
  // unreadable file writes an error naming it to the log and gives an empty
  // model.
  static std::shared_ptr<const Model> Load(const std::string& name);
  // Forgets the models Load has read (tests that rewrite content).
  static void ClearCache();
  // Reads a .glb from memory; throws ContentError naming `where` when the
  // bytes are not a glTF binary with triangle meshes.
  // Any failure, a lack of memory included, is a ContentError: a file asking
  // for more than a model may hold (nodes, vertices, bytes), one whose counts,
  // offsets or strides reach past its buffers, or whose nodes form no tree.
  static std::shared_ptr<Model> FromGlb(std::span<const std::uint8_t> bytes, const std::string& where);

  // A copy stretched so its bounds become a box of `size` centred on
  // `centre`, except within `border` (in the model's own units) of each side of
  // its bounds, which keeps its size: rounded ends and bevels stay round
  // while the middle grows. A border of 0 stretches that axis evenly. A part
  // that repeats (springs along a pad) is copied at about its spacing along
  // the middle's width instead of stretched: at least one copy, evenly spread.
  std::shared_ptr<Model> Fitted(const Vector3& size, const Vector3& border = Vector3(0),
                                const Vector3& centre = Vector3(0)) const;

 private:
  static std::shared_ptr<Model> ReadGlb(std::span<const std::uint8_t> bytes, const std::string& where);
};

}  // namespace hop
