#include "game/ui/IdleHop.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/maths/Math.h"
#include "platform/maths/Portable.h"

namespace hop {

namespace {
// Fractions of the period: the hop in the air, then the landing's squash;
// the rest of the loop the racer stands still.
constexpr float kAir = 0.4f;
constexpr float kLanding = 0.2f;
}  // namespace

IdleHop::Pose IdleHop::PoseAt(float seconds) const {
  const float u = period > 0 ? std::fmod(seconds, period) / period : 1;
  if (u < kAir) {
    // Stretched a little on the way up and down, round at take-off, at the
    // top and at touch-down.
    const float arc = Portable::Sin(kPi * u / kAir);
    const float stretch = squash * 0.5f * std::abs(Portable::Sin(2 * kPi * u / kAir));
    return {height * arc, 1 - stretch, 1 + stretch};
  }
  if (u < kAir + kLanding) {
    const float s = squash * Portable::Sin(kPi * (u - kAir) / kLanding);
    return {0, 1 + s, 1 - s};
  }
  return {0, 1, 1};
}

void IdleHop::OnEnabled() {
  // Each showing of the menu starts standing, from the start of a hop.
  seconds_ = 0;
  Apply();
}

void IdleHop::OnFrame() {
  seconds_ = std::fmod(seconds_ + Engine::Get().deltaTime(), period > 0 ? period : 1);
  Apply();
}

void IdleHop::Apply() {
  if (!racer) return;
  const Pose pose = PoseAt(seconds_);
  racer->localPosition = {0, pose.lift, racer->localPosition.z};
  racer->localScale = {pose.scaleX, pose.scaleY, 1};
  if (shadow) {
    // Smaller the higher the racer is.
    const float s = 1 - 0.35f * (height > 0 ? pose.lift / height : 0);
    shadow->localScale = {s, s, 1};
  }
}

}  // namespace hop
