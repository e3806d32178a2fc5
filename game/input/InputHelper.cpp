/*
 * Passes on UiInput's list, which already leaves out the interface's fingers.
 */
#include "game/input/InputHelper.h"

#include "platform/ui/UiInput.h"

namespace hop {

std::vector<Touch> InputHelper::GetTouches() { return UiInput::GameTouches(); }

}  // namespace hop
