// What a projection camera (one that draws into a texture, such as the
// floor's shadows seen from above) draws in a frame, as plain data:
//
// - the region: only the part of the target under the main camera's view,
//   as far as kReach units from it, changes what the player sees; the rest
//   is left as it is (no main camera: the whole target);
// - the casters: every model renderer on the camera's culling layers whose
//   box reaches into that region, from its coarser copy where it has one,
//   each part in one flat colour, but parts narrower than kMinPartPixels on
//   the target (a racer's ears), which are lost in a shadow's blur.
//
// The renderer uploads the casters and submits them; tests read it without
// a GPU.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/maths/Math.h"
#include "platform/render/Bounds.h"

namespace hop {

class Camera;
class MeshRenderer;
class Model;
class ModelDrawList;

// One model renderer drawn as a shadow.
struct ShadowCaster {
  const MeshRenderer* renderer = nullptr;
  const Model* model = nullptr;
  bool far = false;           // from the coarser copy
  Matrix4 transform{1};       // the model's space to the world
  std::vector<Color> colors;  // one per part; alpha 0: left out, else opaque
};

// A rectangle of the target, in pixels from its bottom-left.
struct TargetRegion {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class ShadowDrawList {
 public:
  // Shadows further from the main camera than this are too small to matter
  // (and fade into the fog).
  static constexpr float kReach = 50;
  static constexpr float kMinPartPixels = 3;

  // What `projector` draws into its target of `width` by `height` pixels,
  // for the view of `main` (null: none); part shapes come from `shapes`.
  // Replaces what the list held.
  void Collect(const Camera& projector, int width, int height, const Camera* main, ModelDrawList& shapes);

  // Whether only `region()` is drawn; when it is and the region is empty,
  // nothing the player sees changes and nothing is drawn.
  bool clipped() const { return clipped_; }
  const TargetRegion& region() const { return region_; }
  std::span<const ShadowCaster> casters() const { return {casters_.data(), count_}; }

  // The region of the floor (y = 0) `camera` can see, as a box in the world:
  // where the lines through the screen's corners meet the floor, no further
  // than `reach`, widened by a margin.
  static Bounds VisibleGround(const Camera& camera, float reach);

 private:
  bool clipped_ = false;
  TargetRegion region_;
  // Kept from frame to frame so that collecting allocates nothing once warm.
  std::vector<ShadowCaster> casters_;
  std::size_t count_ = 0;
};

}  // namespace hop
