// A picture for an image element: the name it is loaded by and its size in
// pixels.
#pragma once
#include <string>

#include "platform/maths/Math.h"

namespace hop {

struct Sprite {
  std::string name;
  Vector2 size{0, 0};
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace hop
