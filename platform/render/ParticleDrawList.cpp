/*
 * Rebuilds the per-shape lists for one camera. For each particle it works out the size, then the
 * drawn centre, then the opacity, and copies those that still show into the list of their effect's
 * shape. Clearing keeps each list's storage, so a later frame can fill it again without
 * allocating.
 */
#include "platform/render/ParticleDrawList.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleLook.h"
#include "platform/ui/UiRect.h"

namespace hop {

// A shape's value is used directly as an index into byShape_, so the array must reach as far as
// Streak.
static_assert(static_cast<int>(ParticleShape::Streak) + 1 == ParticleDrawList::kShapes);

void ParticleDrawList::Collect(const Camera& camera) {
  for (auto& list : byShape_) list.clear();
  const Vector3 eye = camera.transform().position();
  Engine::Get().ForEachComponent<ParticleEffect>([&](const ParticleEffect& effect) {
    if (effect.particles().empty() || effect.GetComponent<UiRect>()) return;  // drawn with the interface
    std::vector<ParticleDraw>& out = byShape_[static_cast<std::size_t>(effect.shape)];
    for (const Particle& p : effect.particles()) {
      const float size = ParticleLook::Size(effect, p);
      // The order matters: the shift towards the eye is measured in sizes, and the near fade uses
      // the distance of the shifted centre.
      const Vector3 centre = ParticleLook::DrawnCentre(eye, effect.shape, p, size);
      const float opacity = ParticleLook::DrawnOpacity(effect, p, glm::length(centre - eye));
      if (size <= 0 || opacity <= kMinOpacity) continue;
      ParticleDraw& draw = out.emplace_back();
      draw.centre = centre;
      draw.size = size;
      draw.velocity = p.velocity;
      draw.opacity = opacity;
      draw.color = p.color;
      for (int v = 0; v < 4; ++v) draw.variation[v] = ParticleLook::Variation(p.serial, v);
      draw.age = p.age;
    }
  });
}

std::size_t ParticleDrawList::size() const {
  std::size_t total = 0;
  for (const auto& list : byShape_) total += list.size();
  return total;
}

}  // namespace hop
