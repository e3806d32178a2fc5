// Scene queries against a 32-bit layer mask (bit n selects layer n).
//
// Queries see trigger colliders as well as solid ones. A ray, or a swept
// sphere, that starts inside a collider does not hit that collider. A cast of
// zero or negative length, a zero direction, a negative radius, an empty mask
// or an input that is not a number hits nothing. A maxDistance of +infinity
// is a cast without a limit.
//
// Colliders that stand still are seen where they were at the last physics
// step (or, when added since, where they are at the first query after it);
// moving ones where their transforms are now. SyncTransforms makes the
// standing ones catch up with transforms changed since the step.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/maths/Math.h"

namespace hop {

class Collider;

struct RaycastHit {
  // Where the collider was hit (for a sphere cast, where the sphere touched it).
  Vector3 point{0, 0, 0};
  // The collider's outward surface normal there.
  Vector3 normal{0, 0, 0};
  // How far the ray (or the sphere's centre) travelled.
  float distance = 0;
  Handle<Collider> collider;
};

namespace Physics {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// The nearest collider on the ray within maxDistance; true when one is hit.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
             RaycastHit* hit = nullptr);
// The first collider a sphere of `radius` touches when moved from `origin`
// along `direction` over maxDistance; true when one is touched.
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                std::uint32_t layerMask, RaycastHit* hit = nullptr);
// Every collider touching or overlapping the sphere.
std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask);
// Whether the box around some collider overlaps the box from `min` to
// `max`: false means nothing within it can be hit, so casts that stay
// inside it need not be made (true may still be a miss).
bool AnyBoundsIn(const Vector3& min, const Vector3& max, std::uint32_t layerMask);
void SyncTransforms();

}  // namespace Physics
}  // namespace hop
