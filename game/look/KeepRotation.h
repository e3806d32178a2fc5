// Keeps its object facing the world axes whatever its parents do: after all
// per-frame work its world rotation is set back to the identity.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class KeepRotation : public Behaviour {
 public:
  void OnAfterFrame() override;
};

}  // namespace hop
