// A body that moves its object, and with it the colliders on the object and
// below it, which makes those colliders moving ones (they begin trigger
// contacts). A kinematic body moves only by requests: MovePosition and
// MoveRotation take effect at the next physics step, the latest request of
// each kind winning. A body that is not kinematic also drifts by its
// velocity and angular velocity at each step (there are no forces or
// collision responses).
#pragma once
#include <optional>

#include "platform/core/Object.h"

namespace hop {

class KinematicBody : public Component {
 public:
  Vector3 velocity{0, 0, 0};
  // Radians per second about the world axis it points along.
  Vector3 angularVelocity{0, 0, 0};
  bool isKinematic = true;

  Vector3 position() const { return transform().position(); }
  Quaternion rotation() const { return transform().rotation(); }
  // Places the body now, dropping a pending move of the same kind.
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  // Requests for the next physics step.
  void MovePosition(const Vector3& position) { targetPosition_ = position; }
  void MoveRotation(const Quaternion& rotation) { targetRotation_ = rotation; }

  void OnEnabled() final;
  void OnDisabled() final;

 private:
  friend class PhysicsWorld;
  // The body's part of a physics step of `dt` seconds.
  void Step(float dt);

  std::optional<Vector3> targetPosition_;
  std::optional<Quaternion> targetRotation_;
};

}  // namespace hop
