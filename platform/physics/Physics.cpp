/*
 * Passes the free query functions to the one physics world, a ray as a sphere of radius zero.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace hop::Physics {

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
             RaycastHit* hit) {
  return SphereCast(origin, 0, direction, maxDistance, layerMask, hit);
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                std::uint32_t layerMask, RaycastHit* hit) {
  const auto found = PhysicsWorld::Get().Cast(origin, radius, direction, maxDistance, layerMask);
  // A miss leaves the caller's hit as it was.
  if (found && hit) *hit = *found;
  return found.has_value();
}

std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask);
}

bool AnyBoundsIn(const Vector3& min, const Vector3& max, std::uint32_t layerMask) {
  // A corner that is not finite gives true, even with an empty mask.
  return PhysicsWorld::Get().AnyBoundsIn(Aabb{min, max}, layerMask);
}

// Re-reads every collider and rebuilds both trees: call it once after many moves.
void SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace hop::Physics
