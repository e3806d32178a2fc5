#include "game/input/InputHelper.h"

namespace hop {

std::vector<Touch> InputHelper::GetTouches() { return Input::touches(); }

}  // namespace hop
