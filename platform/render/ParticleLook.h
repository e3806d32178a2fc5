// How a particle is drawn, worked out alike by every drawing backend and by
// what reports the picture: its size and opacity over its life, the stable
// variation that gives each particle its own turn and tumble, and where a
// camera-facing particle lands on a camera's picture. Plain maths, no GL.
#pragma once
#include <cstdint>

#include "platform/render/ParticleEffect.h"

namespace hop {

class Camera;

namespace ParticleLook {

// The fraction of its life a particle has lived, 0 to 1.
float Life(const Particle& p);
// Its side now: from the effect's start size to its end size, a puff
// growing fast at first and slowing as it spreads, each puff a little larger
// or smaller than the next.
float Size(const ParticleEffect& effect, const Particle& p);
// How opaque it is at `life` (0 to 1): each shape fades out towards its end.
float Opacity(ParticleShape shape, float life);
// How much of its opacity a particle of `shape` keeps `distance` units from
// the eye: puffs and sparks the camera is about to pass through fade away
// rather than fill the picture; streaks flash past it and stay.
float NearFade(ParticleShape shape, float distance);
// A number in [0, 1) fixed for one particle and one `channel`, from its
// serial: its turn, spin, tumble and proportions.
float Variation(std::uint32_t serial, int channel);

// A camera-facing particle is drawn this many of its sizes nearer the camera
// than it is, so the floor it rises from and the racer it stands beside do
// not cut it in half.
float TowardCamera(ParticleShape shape);
// The centre it is drawn at, seen from `eye`.
Vector3 DrawnCentre(const Vector3& eye, ParticleShape shape, const Particle& p, float size);
// The opacity it is drawn with: its shape's fade over its life, its colour's
// alpha and the fade near the eye (at `distance` units from it).
float DrawnOpacity(const ParticleEffect& effect, const Particle& p, float distance);

// Where a camera-facing particle shows on `camera`'s picture: the centre of
// its square (pixels from the bottom-left) and half the square's side in
// pixels; a puff fills the circle of that radius. `inFront` is false behind
// the camera.
struct OnScreen {
  Vector2 centre{0, 0};
  float radius = 0;
  float opacity = 0;  // as drawn
  bool inFront = false;
};
OnScreen Project(const Camera& camera, const ParticleEffect& effect, const Particle& p);

// An interface effect's piece of confetti, in screen pixels: its four
// corners in order round it, from its centre `at` and side `size`, turned
// and tumbling with its age; `backShown` when its back faces the viewer
// (drawn darker).
struct Piece {
  Vector2 corners[4];
  bool backShown = false;
};
Piece ConfettiPiece(const Particle& p, const Vector2& at, float size);

}  // namespace ParticleLook
}  // namespace hop
