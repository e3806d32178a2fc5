/*
 * Sets the world rotation, so turns inherited from parents are cancelled.
 */
#include "game/look/KeepRotation.h"

namespace hop {

void KeepRotation::OnAfterFrame() { transform().SetRotation(Quat::Identity()); }

}  // namespace hop
