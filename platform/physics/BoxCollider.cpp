/*
 * Poses the box by its half extents; abs keeps mirrored scales positive.
 */
#include "platform/physics/BoxCollider.h"

namespace hop {

WorldShape BoxCollider::ShapeAt(const WorldPose& pose) const {
  return WorldShape::Box(pose.Point(center), pose.rotation, glm::abs(size * pose.scale) * 0.5f);
}

}  // namespace hop
