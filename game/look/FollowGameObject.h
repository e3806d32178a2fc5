// Keeps its object at another object's world position (its own rotation
// stays), at every fixed physics step. With no target, or a destroyed one, it
// stays where it is.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class FollowGameObject : public Behaviour {
 public:
  Handle<SceneObject> target;

  void OnFixedStep() override;
};

}  // namespace hop
