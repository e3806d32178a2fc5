// Transform helpers of the studio library: copy, follow or create parts of
// the scene hierarchy.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace hop {

struct TransformExtensions {
  // World pose of `target` (plus an offset along world axes) in one step.
  static void SetPositionAndRotation(Transform& transform, const Transform& target,
                                     std::optional<Vector3> offset = std::nullopt);
  // Moves and turns towards `target` by delta (limited to 0..1).
  static void LerpPositionAndRotation(Transform& transform, const Transform& target, float delta);
  // A new empty child at the parent's origin, keeping world rotation and
  // scale of a fresh object (its local ones compensate the parent's).
  static SceneObject& AddChild(Transform& parent, const std::string& name);
  // The child found by name (or path), else a new one from AddChild.
  static Transform& GetOrAddChild(Transform& parent, const std::string& name);
  // World height set, world x and z kept.
  static void SetYPosition(Transform& transform, float value);

  // One coordinate of the world position, the local position, a rectangle's
  // anchored position or the local scale set (or added to); the others kept.
  static void SetXPosition(Transform& transform, float value);
  static void SetZPosition(Transform& transform, float value);
  static void SetXLocalPosition(Transform& transform, float value);
  static void SetYLocalPosition(Transform& transform, float value);
  static void SetZLocalPosition(Transform& transform, float value);
  static void SetXLocalPosition(UiRect& rect, float value) { SetXLocalPosition(rect.transform(), value); }
  static void SetYLocalPosition(UiRect& rect, float value) { SetYLocalPosition(rect.transform(), value); }
  static void SetZLocalPosition(UiRect& rect, float value) { SetZLocalPosition(rect.transform(), value); }
  static void AddXLocalPosition(Transform& transform, float value);
  static void AddYLocalPosition(Transform& transform, float value);
  static void AddZLocalPosition(Transform& transform, float value);
  static void SetXAnchoredPosition(UiRect& rect, float value) { rect.anchoredPosition.x = value; }
  static void SetYAnchoredPosition(UiRect& rect, float value) { rect.anchoredPosition.y = value; }
  static void SetXLocalScale(Transform& transform, float value) { transform.localScale.SetAxis(0, value); }
  static void SetYLocalScale(Transform& transform, float value) { transform.localScale.SetAxis(1, value); }
  static void SetZLocalScale(Transform& transform, float value) { transform.localScale.SetAxis(2, value); }
  static void FlipXScale(Transform& transform) { transform.localScale.SetAxis(0, -transform.localScale.x); }
  static void FlipYScale(Transform& transform) { transform.localScale.SetAxis(1, -transform.localScale.y); }
  static void FlipZScale(Transform& transform) { transform.localScale.SetAxis(2, -transform.localScale.z); }

  // World position at the origin, then local rotation and scale back to
  // none.
  static void ResetTransform(Transform& transform);
  // Moves toward the target's world position (or a point) by delta (limited
  // to 0..1); the rotation stays.
  static void LerpPosition(Transform& transform, const Transform& target, float delta);
  static void LerpPosition(Transform& transform, const Vector3& target, float delta);
  static float DistanceTo(const Transform& transform, const Vector3& point);
  // Depth first: a direct child found by name (or path) wins, then each
  // child's whole subtree in order. None for an absent parent or no match.
  static Transform* FindChildByRecursion(Handle<Transform> parent, std::string_view name);
  // The object's first component of type T, or a new one.
  template <class T>
  static T& GetOrAddComponent(Transform& transform) {
    if (auto found = transform.object().GetComponent<T>()) return *found;
    return transform.object().AddComponent<T>();
  }
};

}  // namespace hop
