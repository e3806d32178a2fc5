/*
 * Reduces the capsule to a world segment between its two cap centres, plus a radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Errors.h"

namespace hop {

WorldShape CapsuleCollider::ShapeAt(const WorldPose& pose) const {
  const int axis = static_cast<int>(direction);
  if (axis < 0 || axis > 2) throw ArgumentOutOfRangeError("capsule direction " + std::to_string(axis));
  const Vector3 s = glm::abs(pose.scale);
  const float r = std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // At unit scale, height 2 and radius 0.5 give 0.5; a short height clamps to 0 and both ends
  // meet.
  const float half = std::max(std::abs(height) * s[axis] * 0.5f - r, 0.0f);
  Vector3 unit(0);
  unit[axis] = 1;
  const Vector3 c = pose.Point(center), along = pose.rotation * unit * half;
  return WorldShape::Capsule(c - along, c + along, r);
}

}  // namespace hop
