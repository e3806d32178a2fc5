/*
 * Moves a body's object, at once through the setters or in the world's step while the body is
 * enabled.
 */
#include "platform/physics/KinematicBody.h"

#include "platform/physics/PhysicsWorld.h"

namespace hop {

void KinematicBody::SetPosition(const Vector3& position) {
  targetPosition_.reset();
  transform().SetPosition(position);
}

void KinematicBody::SetRotation(const Quaternion& rotation) {
  targetRotation_.reset();
  transform().SetRotation(rotation);
}

void KinematicBody::OnEnabled() { PhysicsWorld::Get().Add(*this); }
void KinematicBody::OnDisabled() { PhysicsWorld::Get().Remove(*this); }

void KinematicBody::Step(float dt) {
  Transform& t = transform();
  if (!isKinematic) {
    t.SetPosition(t.position() + velocity * dt);
    const float turn = glm::length(angularVelocity) * dt;
    // A zero angular velocity has no axis; normalizing it would give NaN.
    if (turn > 0)
      t.SetRotation(
          glm::normalize(Quat::FromAngleAxis(turn, glm::normalize(angularVelocity)) * t.rotation()));
  }
  // Requests are applied after the drift, so they replace what velocity gave in this step.
  if (targetPosition_) t.SetPosition(*targetPosition_);
  if (targetRotation_) t.SetRotation(*targetRotation_);
  targetPosition_.reset();
  targetRotation_.reset();
}

}  // namespace hop
