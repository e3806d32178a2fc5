/*
 * Turns a particle's age, serial and effect settings into what is seen of it. Nothing is stored:
 * the same inputs give the same look, so separate callers agree. Size feeds the drawn centre,
 * whose distance from the eye feeds the opacity, and callers must keep to that order. Individual
 * differences come from hashing the serial with a channel number.
 */
#include "platform/render/ParticleLook.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"

namespace hop::ParticleLook {

namespace {

float Smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// The floor of 0.001 s keeps a lifetime of zero from dividing by zero.
float Life(const Particle& p) { return std::clamp(p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f); }

float Size(const ParticleEffect& effect, const Particle& p) {
  const float life = Life(p);
  // A puff eases out: at half its life it has made 0.75 of its change in size, where other shapes
  // have made 0.5.
  const float t = effect.shape == ParticleShape::Puff ? 1 - (1 - life) * (1 - life) : life;
  // For puffs the result is then scaled by a factor from 0.85 to just under 1.15, on channel 5,
  // which no other look here uses.
  const float size = effect.startSize + (effect.endSize - effect.startSize) * t;
  // Puffs of one cloud differ a little, so it reads as a heap of blobs.
  return effect.shape == ParticleShape::Puff ? size * (0.85f + 0.3f * Variation(p.serial, 5)) : size;
}

float Opacity(ParticleShape shape, float life) {
  switch (shape) {
    case ParticleShape::Puff:
      // Fully opaque until 0.45 of its life, then half faded at 0.725 and gone at 1.
      return 1 - Smoothstep(0.45f, 1, life);
    case ParticleShape::Spark:
      return 1 - Smoothstep(0.6f, 1, life);
    case ParticleShape::Confetti:
      return 1 - Smoothstep(0.85f, 1, life);
    case ParticleShape::Streak:
      // In and out again: a line that flashes past.
      return Smoothstep(0, 0.2f, life) * (1 - Smoothstep(0.6f, 1, life));
  }
  return 1;
}

float NearFade(ParticleShape shape, float distance) {
  if (shape == ParticleShape::Streak) return 1;
  // Invisible up to 3 units from the eye, half faded at 4.25 and untouched from 5.5 on.
  return Smoothstep(3.0f, 5.5f, distance);
}

float DrawnOpacity(const ParticleEffect& effect, const Particle& p, float distance) {
  return Opacity(effect.shape, Life(p)) * p.color.a * NearFade(effect.shape, distance);
}

float Variation(std::uint32_t serial, int channel) {
  // A small integer hash: neighbouring serials look unrelated.
  std::uint32_t x = serial * 0x9E3779B9u + static_cast<std::uint32_t>(channel) * 0x85EBCA6Bu;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

float TowardCamera(ParticleShape shape) {
  switch (shape) {
    case ParticleShape::Puff:
      return 1.0f;
    case ParticleShape::Spark:
    case ParticleShape::Confetti:
      return 0.5f;
    case ParticleShape::Streak:
      return 0;
  }
  return 0;
}

// A puff of size 2 that is 3 units away would move 2 towards the eye, but half the distance caps
// the move at 1.5.
Vector3 DrawnCentre(const Vector3& eye, ParticleShape shape, const Particle& p, float size) {
  const Vector3 toEye = eye - p.position;
  const float distance = glm::length(toEye);
  // At the eye itself there is no direction to move in, and dividing by the distance would fail.
  if (distance <= 1e-4f) return p.position;
  // Never past the eye.
  const float pull = std::min(TowardCamera(shape) * size, distance * 0.5f);
  return p.position + toEye / distance * pull;
}

OnScreen Project(const Camera& camera, const ParticleEffect& effect, const Particle& p) {
  const float size = Size(effect, p);
  const Vector3 centre = DrawnCentre(camera.transform().position(), effect.shape, p, size);
  const Vector3 at = camera.WorldToScreenPoint(centre);
  if (at.z <= camera.nearPlane) return {};
  // Projecting a second point, half a size up along the camera's own up axis, gives the radius in
  // pixels at that depth.
  const Vector3 edge = camera.WorldToScreenPoint(centre + camera.transform().up() * (size / 2));
  const float opacity = DrawnOpacity(effect, p, glm::length(centre - camera.transform().position()));
  return {Vector2(at), glm::length(Vector2(edge) - Vector2(at)), opacity, true};
}

Piece ConfettiPiece(const Particle& p, const Vector2& at, float size) {
  const std::uint32_t s = p.serial;
  // Each piece its own chunky ribbon: half to three quarters as tall as it is wide,
  // turning one way or the other and flipping over as it falls.
  const float aspect = 0.45f + 0.3f * Variation(s, 1);
  // Starts at a random angle and turns at up to 4.5 radians per second either way.
  const float turn = 6.2831853f * Variation(s, 0) + p.age * (Variation(s, 2) - 0.5f) * 9;
  const float flip = 6.2831853f * Variation(s, 3) + p.age * (4 + 5 * Variation(s, 4));
  // The cosine of the flip serves as the foreshortening: near 0 the piece is edge on, and below 0
  // its back shows.
  const float tumble = std::cos(flip);
  const Vector2 along(std::cos(turn), std::sin(turn));
  const Vector2 across(-along.y, along.x);
  const Vector2 halfWidth = along * (size / 2);
  // Edge on, a piece still shows a sliver.
  const Vector2 halfHeight = across * (size / 2 * aspect * std::max(0.15f, std::abs(tumble)));
  return {{at - halfWidth - halfHeight, at + halfWidth - halfHeight, at + halfWidth + halfHeight,
           at - halfWidth + halfHeight},
          tumble < 0};
}

}  // namespace hop::ParticleLook
