// A capsule collider: a cylinder with hemispherical ends along one of the
// object's axes. `height` is the full length, ends included; a height below
// twice the radius leaves a sphere. The scale along the axis stretches the
// length; the larger of the other two scales grows the radius.
#pragma once
#include "platform/physics/Collider.h"

namespace hop {

class CapsuleCollider : public Collider {
 public:
  enum class Direction { X, Y, Z };

  float radius = 0.5f;
  float height = 2.0f;
  Direction direction = Direction::Y;

  WorldShape ShapeAt(const WorldPose& pose) const override;
};

}  // namespace hop
