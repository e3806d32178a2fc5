#include "platform/physics/WorldPose.h"

namespace hop {

WorldPose WorldPose::Of(const Transform& transform) {
  Matrix4 local = glm::mat4_cast(transform.localRotation);
  local[0] *= transform.localScale.x;
  local[1] *= transform.localScale.y;
  local[2] *= transform.localScale.z;
  local[3] = Vector4(transform.localPosition, 1);
  if (!transform.parent()) return {local, transform.localRotation, transform.localScale};
  const WorldPose parent = Of(*transform.parent());
  return {parent.matrix * local, glm::normalize(parent.rotation * transform.localRotation),
          parent.scale * transform.localScale};
}

}  // namespace hop
