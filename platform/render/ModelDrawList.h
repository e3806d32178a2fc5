// What the model pass draws through a camera in a frame, as plain data: the
// mesh renderers that carry a model, each with the decisions made for it:
//
// - culling: nothing off the camera's culling layers, behind it, beside the
//   view or past the fog's end;
// - level of detail: a model small on the picture is drawn from its far copy
//   (Model::farParts), but for floors, which stay near;
// - part colours: the draw style's colour for each part; parts that would
//   show narrower than about a pixel, or that the style leaves out, get none
//   (alpha 0);
// - outlines: only round parts large on the screen, in the style's colour;
// - buckets: opaque models, floors (first material "Floor") and translucent
//   models (a part not fully opaque), drawn in that order.
//
// The renderer uploads the models and submits the list; tests read it
// without a GPU.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/maths/Math.h"

namespace hop {

class Camera;
class DrawStyle;
class MeshRenderer;
class Model;

// One model renderer to draw.
struct ModelDraw {
  enum class Bucket { Opaque, Floor, Translucent };
  const MeshRenderer* renderer = nullptr;
  const Model* model = nullptr;
  Bucket bucket = Bucket::Opaque;
  bool far = false;                  // from the coarser copy
  bool posed = false;                // its look moves it from frame to frame (never merged with others)
  Matrix4 transform{1};              // the model's space to the world, the look's pose included
  std::vector<Color> colors;         // one per part; alpha 0: left out
  std::vector<Color> outlineColors;  // one per part (alpha 0: no outline); empty: no outline at all
  float rim = 0, outline = 0;        // the look's rim light and outline width
};

class ModelDrawList {
 public:
  // Past this many units from the camera the fog hides everything.
  static constexpr float kFogEnd = 160;
  // Parts narrower than this many pixels on the picture are left out (a far
  // racer's eyes); outlines go only round parts at least kOutlinePixels
  // across, where a player can see them.
  static constexpr float kMinPartPixels = 1.5f;
  static constexpr float kOutlinePixels = 10;
  // Models narrower than this on the picture are drawn from their far copy.
  static constexpr float kNearPixels = 160;

  // Where a part lies in its model's space: the centre of its bounds and half
  // their diagonal.
  struct PartShape {
    Vector3 centre{0};
    float radius = 0;
  };

  // The model renderers `camera` sees, looked at through `style`, on a
  // picture with `pixelScale` of its pixels to one of the camera's;
  // replaces what the list held.
  void Collect(const Camera& camera, const DrawStyle& style, float pixelScale = 1);

  std::span<const ModelDraw> draws() const { return {draws_.data(), count_}; }

  // The shapes of a model's parts (worked out once per model while it lives).
  const std::vector<PartShape>& Shapes(const std::shared_ptr<const Model>& model);
  // Forgets the shapes of models that are gone.
  void Evict();

 private:
  struct Shaped {
    std::weak_ptr<const Model> source;
    std::vector<PartShape> shapes;
  };
  std::map<const Model*, Shaped> shapes_;
  // Kept from frame to frame so that collecting allocates nothing once warm.
  std::vector<ModelDraw> draws_;
  std::size_t count_ = 0;
};

}  // namespace hop
