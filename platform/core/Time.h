// The game clock as game code reads it: the time of the frame, its length and
// the fixed step.
#pragma once
#include "platform/core/Engine.h"

namespace hop {

// Shortcuts game code reads.
namespace Time {
inline double time() { return Engine::Get().time(); }
inline float deltaTime() { return Engine::Get().deltaTime(); }
inline constexpr float fixedDeltaTime = Engine::kFixedStep;
}  // namespace Time

}  // namespace hop
