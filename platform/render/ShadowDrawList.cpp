/*
 * Chooses what a shadow projector draws and which part of its target is worth drawing. Given a
 * main camera, it first boxes the ground that camera sees, projects the box into the target's
 * pixels and later skips renderers outside it. The remaining renderers are tested part by part for
 * size on the target. Those with a part large enough become casters in slots reused between calls,
 * with count_ telling how many are current.
 */
#include "platform/render/ShadowDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelDrawList.h"

namespace hop {
namespace {

// The longest of a transform's three axes: how much it scales a radius.
float LargestScale(const Matrix4& m) {
  return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

}  // namespace

Bounds ShadowDrawList::VisibleGround(const Camera& camera, float reach) {
  const Vector3 eye = camera.transform().position();
  Bounds out = Bounds::FromCenterAndSize(eye, Vector3(0));
  const float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
  for (const Vector2 corner : {Vector2(0, 0), Vector2(w, 0), Vector2(0, h), Vector2(w, h)}) {
    const Vector3 through = camera.ScreenToWorldPoint(Vector3(corner, 10));
    const Vector3 direction = glm::normalize(through - eye);
    float t = reach;
    // Where the ray meets the ground at height 0: from 10 up with a direction y of -0.5, that is
    // 20 units along. Level or rising rays would never meet it, so they stop at the reach.
    if (direction.y < -1e-3f) t = std::min(reach, eye.y / -direction.y);
    out.Encapsulate(eye + direction * t);
  }
  // The margin also keeps casters that stand just outside the seen ground.
  out.min -= Vector3(4);
  out.max += Vector3(4);
  return out;
}

void ShadowDrawList::Collect(const Camera& projector, int width, int height, const Camera* main,
                             ModelDrawList& shapes) {
  count_ = 0;
  clipped_ = false;
  region_ = {0, 0, width, height};
  const Matrix4 viewProjection = projector.projectionMatrix() * projector.viewMatrix();
  Bounds ground;
  if (main) {
    ground = VisibleGround(*main, kReach);
    // Starts inside out, so the first corner sets all four limits.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 4; ++corner) {
      // The two bits of the corner number pick the x and z sides, so 0 to 3 visit the four corners
      // of the box.
      const Vector3 p((corner & 1) ? ground.max.x : ground.min.x, 0,
                      (corner & 2) ? ground.max.z : ground.min.z);
      const Vector4 clip = viewProjection * Vector4(p, 1);
      const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
      const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Rounding outwards keeps partly covered pixels. Clamping leaves ground wholly off the target
    // with no width or height.
    const int left = std::clamp(static_cast<int>(std::floor(x0)), 0, width);
    const int bottom = std::clamp(static_cast<int>(std::floor(y0)), 0, height);
    const int right = std::clamp(static_cast<int>(std::ceil(x1)), 0, width);
    const int top = std::clamp(static_cast<int>(std::ceil(y1)), 0, height);
    region_ = {left, bottom, right - left, top - bottom};
    clipped_ = true;
    if (region_.empty()) return;
  }
  // The target's pixels per world unit (its camera looks straight down).
  const float pixelsPerUnit =
      projector.orthographic ? static_cast<float>(height) / (2 * projector.orthographicHalfHeight) : 1e6f;
  for (const auto& renderer : Engine::Get().FindAll<MeshRenderer>()) {
    if (!renderer->model || renderer->model->empty()) continue;
    if (!((projector.cullingMask >> renderer->object().layer) & 1u)) continue;
    if (clipped_) {
      // Height is ignored, as the box stands for an area of ground.
      const Bounds box = renderer->bounds();
      if (box.max.x < ground.min.x || box.min.x > ground.max.x || box.max.z < ground.min.z ||
          box.min.z > ground.max.z)
        continue;
    }
    const std::vector<ModelDrawList::PartShape>& parts = shapes.Shapes(renderer->model);
    const Matrix4 model = renderer->drawMatrix();
    // A target 1024 pixels high with a half height of 32 gives 16 pixels per unit, so a part of
    // radius 0.1 at scale 1 measures 3.2 pixels across.
    const float scale = LargestScale(model) * pixelsPerUnit;
    if (count_ == casters_.size()) casters_.emplace_back();
    ShadowCaster& caster = casters_[count_];
    // Alpha doubles as the part's mark: 0 leaves it out, 1 casts. Assigning also wipes what an
    // earlier caster left in the slot.
    caster.colors.assign(parts.size(), Color{0, 0, 0, 0});
    bool any = false;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (2 * parts[i].radius * scale >= kMinPartPixels) caster.colors[i].a = 1, any = true;
    // The count has not moved yet, so the next renderer takes over this slot.
    if (!any) continue;
    const Model& source = *renderer->model;
    caster.renderer = renderer.Raw();
    caster.model = &source;
    // Set when the model has as many far parts as parts, so that the two can be paired by index.
    caster.far = source.farParts.size() == source.parts.size();
    caster.transform = model;
    ++count_;
  }
}

}  // namespace hop
