/*
 * Works out angles, projections, launch arcs, surface areas and roundings from the caller's
 * arguments alone, without stored state. Two functions reach outside the maths: the
 * screen-to-world conversion reads the main camera, and the body resets change the physics body
 * passed in. Larger operations build on smaller ones here: rotation clamping simplifies its angles
 * first, vector rounding goes through the scalar version, and placing a body starts by resetting
 * it. Several formulas divide by a length or scale from the caller, which must not be zero.
 */
#include <cmath>
#include <limits>

#include "game/common/BrivantUtils.h"
#include "platform/maths/Portable.h"
#include "platform/physics/KinematicBody.h"
#include "platform/render/Camera.h"

namespace hop {
namespace {

// Lower bound tested first, as the studio's Clamp does.
float ClampLowFirst(float value, float min, float max) {
  // If the bounds are crossed, the lower one wins for a value below it: 0 with min 10 and max -10
  // gives 10. NaN fails both tests and comes back unchanged.
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace

// --- Angles and rotations ---

float BrivantUtils::SimplifyAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

Vector3 BrivantUtils::SimplifyEuler(const Vector3& euler) {
  return {SimplifyAngle(euler.x), SimplifyAngle(euler.y), SimplifyAngle(euler.z)};
}

Quaternion BrivantUtils::ClampRotation(const Vector3& rot, const Vector3& clamp) {
  // Simplifying has to come before the limits: with a limit of 30, an angle of 350 becomes -10 and
  // is kept, whereas clamped directly it would turn into 30.
  const Vector3 simple = SimplifyEuler(rot);
  return Quat::Euler({ClampLowFirst(simple.x, -clamp.x, clamp.x), ClampLowFirst(simple.y, -clamp.y, clamp.y),
                      ClampLowFirst(simple.z, -clamp.z, clamp.z)});
}

// --- Geometry ---

Vector3 BrivantUtils::GetWorldPos(const Vector2& screenPosition) {
  const Camera& camera = Camera::main().Get();
  // Two points of the pixel's line: on the near and on the far plane.
  const Vector3 origin = camera.ScreenToWorldPoint({screenPosition, camera.nearPlane});
  const Vector3 direction =
      Vec::Normalized(camera.ScreenToWorldPoint({screenPosition, camera.farPlane}) - origin);
  // Solves origin.z + s * direction.z = 0 for s: origin.z = -10 and direction.z = 0.5 give s = 20.
  // The line must not run parallel to the plane, as direction.z is the divisor.
  return origin + direction * (-origin.z / direction.z);
}

Vector3 BrivantUtils::FindPointInRadius(const Vector3& centre, float radius, float t) {
  const float radians = glm::radians(t);
  return centre + radius * Vector3(Portable::Cos(radians), Portable::Sin(radians), 0);
}

Vector2 BrivantUtils::GetProjectionPointRay(const Vector2& point, const Vector2& origin, const Vector2& end) {
  const Vector2 d = end - origin;
  // The quotient is a fraction of d and may leave 0 to 1: from (0, 0) to (4, 0), the point (6, 3)
  // gives 24 / 16 = 1.5, hence (6, 0).
  return origin + d * (glm::dot(point - origin, d) / glm::dot(d, d));
}

Vector2 BrivantUtils::GetProjectionPointSegment(const Vector2& point, const Vector2& origin,
                                                const Vector2& end) {
  const Vector2 d = end - origin;
  const float s = glm::dot(point - origin, d);
  const float length2 = glm::dot(d, d);
  // Comparing the undivided dot product also covers a segment of zero length: s is then 0 and
  // origin is returned before the division.
  if (s <= 0) return origin;
  if (s >= length2) return end;
  return origin + d * (s / length2);
}

bool BrivantUtils::IsLeft(const Vector2& a, const Vector2& b) { return a.y * b.x - a.x * b.y < 0; }

float BrivantUtils::DistanceLerp(const Vector3& a, const Vector3& b, float step) {
  // The result is how many steps of that size span the distance, not a position: points 10 apart
  // with step 2 give 5.
  return glm::distance(a, b) / step;
}

float BrivantUtils::InverseLerp(const Vector3& a, const Vector3& b, const Vector3& value) {
  const Vector3 ab = b - a;
  return glm::dot(value - a, ab) / glm::dot(ab, ab);
}

float BrivantUtils::FloatDistance(float a, float b) { return std::fabs(a - b); }

float BrivantUtils::CalculateSurfaceArea(std::span<const Vector3> vertices, std::span<const int> triangles) {
  double sum = 0;
  // An incomplete triple at the end is ignored. Each cross product is twice its triangle's area,
  // hence the single halving after the loop.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector3& a = At(vertices, triangles[i]);
    const Vector3& b = At(vertices, triangles[i + 1]);
    const Vector3& c = At(vertices, triangles[i + 2]);
    sum += glm::length(glm::cross(b - a, c - a));
  }
  return static_cast<float>(sum * 0.5);
}

Vector2 BrivantUtils::RoundVector(const Vector2& v) {
  auto roundHalfEven = [](float x) {
    // Flooring keeps the fraction in [0, 1) for negatives too: -2.5 gives below = -3, which is
    // odd, so the tie goes up to -2.
    const float below = std::floor(x);
    const float fraction = x - below;
    if (fraction > 0.5f) return below + 1;
    if (fraction < 0.5f) return below;
    return std::fmod(below, 2.0f) == 0 ? below : below + 1;
  };
  return {roundHalfEven(v.x), roundHalfEven(v.y)};
}

float BrivantUtils::RoundFloatDecimals(float r, float decimals) {
  // Floor moves negatives away from zero: -1.234 at scale 100 becomes -124 / 100 = -1.24.
  return std::floor(r * decimals) / decimals;
}

Vector2 BrivantUtils::RoundVector2(const Vector2& v, float decimals) {
  return {RoundFloatDecimals(v.x, decimals), RoundFloatDecimals(v.y, decimals)};
}

Vector3 BrivantUtils::RoundVector3(const Vector3& v, float decimals) {
  return {RoundFloatDecimals(v.x, decimals), RoundFloatDecimals(v.y, decimals),
          RoundFloatDecimals(v.z, decimals)};
}

// --- Ballistics ---

Vector3 BrivantUtils::CalculateVelocityToPosition(const Vector3& source, const Vector3& target, float angle,
                                                  float gravityY) {
  Vector3 d(target.x - source.x, 0, target.z - source.z);
  const float m = glm::length(d);
  // Raising d by m * tan(angle) tilts the horizontal direction up to the launch angle; its length
  // is normalised away later.
  d.y = m * Portable::Tan(angle);
  const float cosine = Portable::Cos(angle);
  const float v2 =
      m * m * gravityY / (cosine * cosine * -2 * (m * Portable::Tan(angle) - (target.y - source.y)));
  // A target above the launch line makes v2 negative, and the clamp turns that into zero speed
  // instead of the root of a negative. In reach, m = 10, 45 degrees, level ground and gravity -10
  // give v2 = 100, a speed of 10.
  const float v = std::sqrt(ClampLowFirst(v2, 0, std::numeric_limits<float>::max()));
  return Vec::Normalized(d) * v;
}

Vector3 BrivantUtils::CalculatePositionAtTime(const Vector3& v, float time, float gravityY) {
  return {v.x * time, 0.5f * gravityY * time * time + v.y * time, v.z * time};
}

// The launch velocity already points along the launch angle (as
// CalculateVelocityToPosition returns it), so only gravity changes it.
Vector3 BrivantUtils::CalculateVelocityAtTime(const Vector3& v, float time, float /*angle*/, float gravityY) {
  return {v.x, v.y + gravityY * time, v.z};
}

// --- Terrain ---

std::vector<float> BrivantUtils::GetTextureMix(const Vector3&) { return {}; }

int BrivantUtils::GetMainTexture(const Vector3& worldPos) { return GetMainTexture(GetTextureMix(worldPos)); }

int BrivantUtils::GetMainTexture(std::span<const float> weights) {
  int best = 0;
  float bestWeight = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // The strict comparison keeps the first of equal weights: 0.2, 0.5, 0.5 gives index 1. Weights
    // of zero or less never replace the starting index 0.
    if (weights[i] > bestWeight) {
      bestWeight = weights[i];
      best = static_cast<int>(i);
    }
  }
  return best;
}

// --- Rigid bodies ---

void BrivantUtils::ResetToPos(KinematicBody& body, const Vector3& position) {
  Reset(body);
  body.SetPosition(position);
}

void BrivantUtils::Reset(KinematicBody& body) {
  body.velocity = Vector3(0);
  body.angularVelocity = Vector3(0);
  body.SetRotation(Quat::Identity());
}

}  // namespace hop
