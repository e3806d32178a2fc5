// Base of the visible user-interface elements (texts and images): a colour,
// and whether the element catches touches. Touches that land on a catching
// element go to the nearest control on it or above it, or stop there.
#pragma once
#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  bool catchesTouches = true;
};

}  // namespace hop
