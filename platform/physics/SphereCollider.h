// A sphere collider. Under an uneven scale it stays a sphere, grown by the
// largest of the three scales.
#pragma once
#include "platform/physics/Collider.h"

namespace hop {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  WorldShape ShapeAt(const WorldPose& pose) const override;
  bool KeepsShapeWhenTurned() const override { return center == Vector3(0, 0, 0); }
};

}  // namespace hop
