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
  transform.SetPositionAndRotation(from + (target.position() - from) * t,
                                   Quat::Slerp(transform.rotation(), target.rotation(), t));
}

SceneObject& TransformExtensions::AddChild(Transform& parent, const std::string& name) {
  SceneObject& child = parent.object().scene().CreateObject(name);
  child.transform().SetParent(&parent, true);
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

}  // namespace hop
