// The particles of the 3D scene, drawn by the GL renderer over the scene it
// has drawn (depth tested against it, not writing depth, blended): what the
// particle draw list holds (platform/render/ParticleDrawList), by shape:
// puffs as round soft blobs facing the camera, sparks as turning
// five-pointed stars, confetti as tumbling rectangles, streaks as thin lines
// along their motion. Each shape is drawn in the fragment shader on a quad,
// so it needs no texture; all particles of one shape go in one instanced
// draw call, and a shape with no particles costs none.
// Needs a current GL ES 3.0 / WebGL 2 context when made, drawn and destroyed.
#pragma once
#include <memory>

#include "platform/maths/Math.h"

namespace hop {

class Camera;

class GlParticles {
 public:
  // Compiles the shaders and makes the buffers; throws std::runtime_error
  // when the context cannot.
  GlParticles();
  ~GlParticles();
  GlParticles(const GlParticles&) = delete;
  GlParticles& operator=(const GlParticles&) = delete;

  // What the last Draw drew.
  struct Counts {
    int particles = 0;
    int drawCalls = 0;
  };
  // Draws the scene's particles as `camera` sees them, fading into `fog`
  // between `fogStart` and `fogEnd` units away.
  Counts Draw(const Camera& camera, const Color& fog, float fogStart, float fogEnd);

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace hop
