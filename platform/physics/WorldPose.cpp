/*
 * Copies the transform's world values, so later moves leave the pose unchanged.
 */
#include "platform/physics/WorldPose.h"

namespace hop {

WorldPose WorldPose::Of(const Transform& transform) {
  const Transform::WorldValues& world = transform.World();
  return {world.matrix, world.rotation, world.scale};
}

}  // namespace hop
