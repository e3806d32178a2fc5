#include "platform/render/BoxDrawList.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawStyle.h"
#include "platform/render/MeshRenderer.h"

namespace hop {
namespace {

// The box of a renderer's mesh bounds (times `scale`) in the world; flat
// sides get a sliver of thickness so they still show.
Matrix4 BoxMatrix(const MeshRenderer& renderer, float scale) {
  const Bounds local = renderer.localBounds();
  const Vector3 size = glm::max(local.size() * scale, Vector3(0.01f));
  return glm::scale(glm::translate(renderer.drawMatrix(), local.center()), size);
}

}  // namespace

void BoxDrawList::Collect(const Camera& camera, const DrawStyle& style, bool modelsDrawn) {
  draws_.clear();
  translucent_.clear();
  for (const auto& renderer : Engine::Get().FindAll<MeshRenderer>()) {
    if (renderer->model && modelsDrawn) continue;  // drawn from its triangles
    if (!((camera.cullingMask >> renderer->object().layer) & 1u)) continue;
    const std::optional<BoxLook> look = style.Box(*renderer);
    if (!look || look->color.a <= 0) continue;
    (look->color.a < 1 ? translucent_ : draws_)
        .push_back({BoxMatrix(*renderer, look->scale), look->color, renderer.Raw()});
  }
  opaqueCount_ = draws_.size();
  draws_.insert(draws_.end(), translucent_.begin(), translucent_.end());
}

}  // namespace hop
