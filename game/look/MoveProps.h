// Authored data of a movable prop: the layers it belongs to, its renderers
// and colliders. Nothing in the game reads them at run time.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace hop {

class MoveProps : public Behaviour {
 public:
  std::int32_t layerMaskField = 1;  // layer 0 only
  std::vector<Handle<MeshRenderer>> meshRenderers;
  std::vector<Handle<Collider>> meshColliders;

 private:
  [[maybe_unused]] Vector3 previousPosition{0, 0, 0};
  [[maybe_unused]] Vector3 posInit{0, 0, 0};
};

}  // namespace hop
