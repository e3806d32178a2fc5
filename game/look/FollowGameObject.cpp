/*
 * Copies the position only while the target handle is set.
 */
#include "game/look/FollowGameObject.h"

namespace hop {

void FollowGameObject::OnFixedStep() {
  if (target) transform().SetPosition(target->transform().position());
}

}  // namespace hop
