#include "platform/render/ModelDrawList.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawStyle.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

namespace hop {
namespace {

// The longest of a transform's three axes: how much it scales a radius.
float LargestScale(const Matrix4& m) {
  return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// True when a sphere lies wholly outside one of the left, right, bottom or
// top planes of the view (rows of `viewProjection`, unnormalised).
bool OutsideView(const Matrix4& viewProjection, const Vector3& centre, float radius) {
  const Matrix4 t = glm::transpose(viewProjection);
  for (const Vector4 plane : {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1]}) {
    const float length = glm::length(Vector3(plane));
    if (length > 0 && (glm::dot(Vector3(plane), centre) + plane.w) / length < -radius) return true;
  }
  return false;
}

}  // namespace

const std::vector<ModelDrawList::PartShape>& ModelDrawList::Shapes(
    const std::shared_ptr<const Model>& model) {
  auto it = shapes_.find(model.get());
  if (it != shapes_.end() && !it->second.source.expired()) return it->second.shapes;
  Shaped& shaped = shapes_[model.get()];
  shaped.source = model;
  shaped.shapes.clear();
  for (const ModelPart& part : model->parts) {
    PartShape shape;
    if (!part.mesh.vertices.empty()) {
      const Bounds box = Bounds::Around(part.mesh.vertices);
      shape.centre = box.center();
      shape.radius = glm::length(box.extents());
    }
    shaped.shapes.push_back(shape);
  }
  return shaped.shapes;
}

void ModelDrawList::Evict() {
  std::erase_if(shapes_, [](const auto& entry) { return entry.second.source.expired(); });
}

void ModelDrawList::Collect(const Camera& camera, const DrawStyle& style, float pixelScale) {
  count_ = 0;
  const Vector3 eye = camera.transform().position(), forward = camera.transform().forward();
  const Matrix4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  // Pixels across per world unit at one unit in front of the camera.
  const float focal =
      pixelScale *
      (camera.orthographic
           ? static_cast<float>(camera.pixelHeight()) / (2 * camera.orthographicHalfHeight)
           : static_cast<float>(camera.pixelHeight()) / (2 * std::tan(glm::radians(camera.fieldOfView) / 2)));
  for (const auto& renderer : Engine::Get().FindAll<MeshRenderer>()) {
    if (!renderer->model || renderer->model->empty()) continue;
    if (!((camera.cullingMask >> renderer->object().layer) & 1u)) continue;
    // Nothing behind the camera, beside the view or past the fog's end shows.
    const Bounds box = renderer->bounds();
    const float radius = glm::length(box.extents());
    const Vector3 toCentre = box.center() - eye;
    if (glm::dot(toCentre, forward) < -radius || glm::length(toCentre) > kFogEnd + radius) continue;
    if (OutsideView(viewProjection, box.center(), radius)) continue;
    const Model& source = *renderer->model;
    const std::vector<PartShape>& shapes = Shapes(renderer->model);
    const ModelLook look = style.Look(*renderer);
    const Matrix4 model = renderer->drawMatrix() * look.pose;
    const float scale = LargestScale(model);
    const auto material = renderer->sharedMaterial();
    const bool floor = material && material->shader == "Floor";
    // A model small on the picture is drawn from its coarser copy.
    const bool hasFar = source.farParts.size() == source.parts.size();
    const float centreDepth = camera.orthographic ? 1 : glm::dot(toCentre, forward);
    const bool small = hasFar && centreDepth > radius && 2 * radius * focal / centreDepth < kNearPixels;
    if (count_ == draws_.size()) draws_.emplace_back();
    ModelDraw& draw = draws_[count_];
    // Each part's colour; parts too narrow to see, or left out by the style,
    // get none (alpha 0).
    const std::size_t count = shapes.size();
    draw.colors.assign(count, Color{0, 0, 0, 0});
    draw.outlineColors.assign(count, Color{0, 0, 0, 0});
    bool visible = false, translucent = false, outlined = false;
    for (std::size_t i = 0; i < count; ++i) {
      // How wide the part shows: its size over its distance along the view.
      const PartShape& part = shapes[i];
      const float depth =
          camera.orthographic ? 1 : glm::dot(Vector3(model * Vector4(part.centre, 1)) - eye, forward);
      const float pixels = depth > part.radius * scale ? 2 * part.radius * scale * focal / depth : 1e6f;
      if (pixels < kMinPartPixels) continue;
      const std::optional<Color> color = style.PartColor(*renderer, source.parts[i]);
      if (!color || color->a <= 0) continue;
      draw.colors[i] = *color;
      visible = true;
      translucent = translucent || color->a < 1;
      if (look.outline > 0 && pixels >= kOutlinePixels) {
        draw.outlineColors[i] = look.outlineColor;
        outlined = true;
      }
    }
    if (!visible) continue;
    // A translucent model has no outline.
    if (!outlined || translucent) draw.outlineColors.clear();
    draw.renderer = renderer.Raw();
    draw.model = &source;
    draw.bucket = translucent ? ModelDraw::Bucket::Translucent
                  : floor     ? ModelDraw::Bucket::Floor
                              : ModelDraw::Bucket::Opaque;
    // Floors stay near: they are merged whole, and the view's edge would
    // otherwise make their merged mesh again as it moves.
    draw.far = small && !floor;
    // A posed model changes from frame to frame: it is drawn on its own, so
    // the merged mesh of those still as authored is not made again for it.
    draw.posed = look.pose != Matrix4(1);
    draw.transform = model;
    draw.rim = look.rim;
    draw.outline = look.outline;
    ++count_;
  }
}

}  // namespace hop
