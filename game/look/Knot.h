// Authored data of a knot: the two line renderers drawn from it. Nothing in
// the game reads them at run time.
#pragma once
#include "platform/core/Object.h"
#include "platform/render/LineRenderer.h"

namespace hop {

class Knot : public Behaviour {
 public:
  Handle<LineRenderer> lRendP1;
  Handle<LineRenderer> lRendP2;
};

}  // namespace hop
