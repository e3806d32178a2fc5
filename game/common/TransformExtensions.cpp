/*
 * Reads and writes poses through Transform, some helpers in world space and others in the parent's
 * space. World setters read the whole position, change it and write it back, while local setters
 * change one coordinate in place. The lerps work out a fraction of the remaining way from the
 * current pose, and the child helpers search by name before creating or descending.
 */
#include "game/common/TransformExtensions.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace hop {

void TransformExtensions::SetPositionAndRotation(Transform& transform, const Transform& target,
                                                 std::optional<Vector3> offset) {
  transform.SetPositionAndRotation(target.position() + offset.value_or(Vector3(0)), target.rotation());
}

void TransformExtensions::LerpPositionAndRotation(Transform& transform, const Transform& target,
                                                  float delta) {
  const float t = std::clamp(delta, 0.0f, 1.0f);
  const Vector3 from = transform.position();
  // Called repeatedly with the same delta this eases in rather than moving evenly: at 0.5, a
  // distance of 10 shrinks to 5, then 2.5.
  transform.SetPositionAndRotation(from + (target.position() - from) * t,
                                   Quat::Slerp(transform.rotation(), target.rotation(), t));
}

SceneObject& TransformExtensions::AddChild(Transform& parent, const std::string& name) {
  SceneObject& child = parent.object().scene().CreateObject(name);
  child.transform().SetParent(&parent, true);
  // Must follow SetParent, which keeps the world pose and so gives the child a local offset;
  // zeroing it earlier would be undone.
  child.transform().localPosition = Vector3(0);
  return child;
}

Transform& TransformExtensions::GetOrAddChild(Transform& parent, const std::string& name) {
  if (Transform* found = parent.Find(name)) return *found;
  return AddChild(parent, name).transform();
}

void TransformExtensions::SetYPosition(Transform& transform, float value) {
  Vector3 p = transform.position();
  p.y = value;
  transform.SetPosition(p);
}

namespace {
// The values double as indices into a vector, so they must stay in x, y, z order from 0.
enum Axis { kX, kY, kZ };

void SetWorldAxis(Transform& transform, Axis axis, float value) {
  Vector3 p = transform.position();
  p[axis] = value;
  transform.SetPosition(p);
}
}  // namespace

void TransformExtensions::SetXPosition(Transform& transform, float value) {
  SetWorldAxis(transform, kX, value);
}
void TransformExtensions::SetZPosition(Transform& transform, float value) {
  SetWorldAxis(transform, kZ, value);
}
void TransformExtensions::SetXLocalPosition(Transform& transform, float value) {
  // Measured in the parent's space: under an unrotated, unscaled parent at x = 10, a value of 3
  // puts the object at world x = 13.
  transform.localPosition.SetAxis(0, value);
}
void TransformExtensions::SetYLocalPosition(Transform& transform, float value) {
  transform.localPosition.SetAxis(1, value);
}
void TransformExtensions::SetZLocalPosition(Transform& transform, float value) {
  transform.localPosition.SetAxis(2, value);
}
void TransformExtensions::AddXLocalPosition(Transform& transform, float value) {
  transform.localPosition.SetAxis(0, transform.localPosition.x + value);
}
void TransformExtensions::AddYLocalPosition(Transform& transform, float value) {
  transform.localPosition.SetAxis(1, transform.localPosition.y + value);
}
void TransformExtensions::AddZLocalPosition(Transform& transform, float value) {
  transform.localPosition.SetAxis(2, transform.localPosition.z + value);
}

void TransformExtensions::ResetTransform(Transform& transform) {
  // The position is reset in world space but rotation and scale in local space. Under a parent at
  // (5, 0, 0) the object lands on the world origin, not on its parent, and it still takes on the
  // parent's rotation and scale.
  transform.SetPosition(Vector3(0));
  transform.localRotation = Quat::Identity();
  transform.localScale = Vector3(1);
}

void TransformExtensions::LerpPosition(Transform& transform, const Transform& target, float delta) {
  LerpPosition(transform, target.position(), delta);
}

void TransformExtensions::LerpPosition(Transform& transform, const Vector3& target, float delta) {
  const float t = std::clamp(delta, 0.0f, 1.0f);
  const Vector3 from = transform.position();
  transform.SetPosition(from + (target - from) * t);
}

float TransformExtensions::DistanceTo(const Transform& transform, const Vector3& point) {
  return glm::distance(transform.position(), point);
}

Transform* TransformExtensions::FindChildByRecursion(Handle<Transform> parent, std::string_view name) {
  if (!parent) return nullptr;
  if (Transform* found = parent->Find(name)) return found;
  // The starting transform's own name is never tested. A deep match under the first child beats a
  // shallower one under the second, because the first subtree is finished before the next begins.
  for (Transform* child : parent->children())
    if (Transform* found = FindChildByRecursion(child, name)) return found;
  return nullptr;
}

}  // namespace hop
