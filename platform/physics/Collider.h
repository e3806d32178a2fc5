// The base of the collision volumes on scene objects (box, sphere, capsule).
//
// A collider is solid or a trigger, lies on its object's layer and carries
// its object's tag. It follows its object's transform: position, rotation and
// scale. It takes part in the physics only while it is enabled and its object
// is active in the hierarchy. A collider whose object or an ancestor has a
// kinematic body is moving; the others stand still, and only a moving one can
// begin a trigger contact.
#pragma once
#include "platform/core/Object.h"
#include "platform/physics/WorldPose.h"
#include "platform/physics/WorldShape.h"

namespace hop {

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Offset of the volume from the object's origin, in the object's axes and scale.
  Vector3 center{0, 0, 0};

  // The volume in the world, from its object's transform now.
  WorldShape worldShape() const { return ShapeAt(WorldPose::Of(transform())); }
  // The axis-aligned world box around the volume, now.
  Aabb bounds() const { return worldShape().bounds(); }
  // The volume of this kind of collider for a pose of its object.
  virtual WorldShape ShapeAt(const WorldPose& pose) const = 0;
  // Whether a turn of its transform about its origin leaves the volume as it
  // is (a sphere centred there); the physics world then reads it again only
  // after another change of its pose.
  virtual bool KeepsShapeWhenTurned() const { return false; }

  void OnEnabled() final;
  void OnDisabled() final;

 private:
  friend class PhysicsWorld;
  int worldSlot_ = -1;  // index in the world's colliders while registered
};

}  // namespace hop
