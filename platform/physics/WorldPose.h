// Where a transform sits in the world (kept by the transform itself): the
// full matrix (for points such as a collider's centre), the rotation and the
// scale (the product of the local scales, as lossyScale reads it).
#pragma once
#include "platform/core/Object.h"

namespace hop {

struct WorldPose {
  Matrix4 matrix{1};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};

  static WorldPose Of(const Transform& transform);
  Vector3 Point(const Vector3& local) const { return Vector3(matrix * Vector4(local, 1)); }
};

}  // namespace hop
