// What the particle pass draws through a camera in a frame, as plain data:
// every particle of the scene's effects that are not on an interface element
// (those are drawn with the interface), grouped by its effect's shape, each
// with its drawn centre, size, opacity, colour and variation; particles all
// but gone (size 0, or fainter than kMinOpacity) are left out: the largest
// and faintest moments of a puff are not worth their pixels.
//
// The renderer uploads each shape's run and submits it; tests read it
// without a GPU.
#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/maths/Math.h"
#include "platform/render/ParticleEffect.h"

namespace hop {

class Camera;

// One particle to draw.
struct ParticleDraw {
  Vector3 centre{0};    // where it is drawn (see ParticleLook::DrawnCentre)
  float size = 0;       // its side in world units
  Vector3 velocity{0};  // its motion, along which a streak is drawn
  float opacity = 0;    // as drawn (see ParticleLook::DrawnOpacity)
  Color color{1, 1, 1, 1};
  float variation[4] = {0, 0, 0, 0};  // its own turn, spin, tumble and proportions
  float age = 0;                      // seconds
};

class ParticleDrawList {
 public:
  static constexpr int kShapes = 4;
  static constexpr float kMinOpacity = 0.03f;

  // The particles `camera` draws; replaces what the list held. The lists are
  // kept from frame to frame, so that collecting allocates nothing once warm.
  void Collect(const Camera& camera);

  std::span<const ParticleDraw> Of(ParticleShape shape) const {
    return byShape_[static_cast<std::size_t>(shape)];
  }
  // How many there are of every shape together.
  std::size_t size() const;

 private:
  std::array<std::vector<ParticleDraw>, kShapes> byShape_;
};

}  // namespace hop
