// A text label placed in the 3D scene (the name above each racer), drawn at
// its object's position facing the camera.
#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class Label3D : public Behaviour {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
};

}  // namespace hop
