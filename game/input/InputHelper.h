// The one way game code reads touches: the platform's list for this frame.
#pragma once
#include <vector>

#include "platform/input/Input.h"

namespace hop {

class InputHelper {
 public:
  // A new list of this frame's touch records, in the platform's order,
  // without the fingers that belong to the interface (see UiInput).
  static std::vector<Touch> GetTouches();
};

}  // namespace hop
