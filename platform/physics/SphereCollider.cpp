/*
 * Builds the world sphere from a pose.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace hop {

WorldShape SphereCollider::ShapeAt(const WorldPose& pose) const {
  const Vector3 s = glm::abs(pose.scale);
  // Radius 0.5 under scale (1, -3, 2) gives 1.5.
  return WorldShape::Sphere(pose.Point(center), std::abs(radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace hop
