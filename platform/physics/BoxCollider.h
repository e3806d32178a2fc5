// A box collider: `size` is the full size along the object's axes, before the
// object's scale.
#pragma once
#include "platform/physics/Collider.h"

namespace hop {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

  WorldShape ShapeAt(const WorldPose& pose) const override;
};

}  // namespace hop
