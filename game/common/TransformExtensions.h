// Transform helpers of the studio library: copy, follow or create parts of
// the scene hierarchy.
#pragma once
#include <optional>
#include <string>

#include "platform/core/Object.h"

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
};

}  // namespace hop
