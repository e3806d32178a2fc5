/*
 * Carries out the handle's calls as direct changes to the TweenState that its copies and the tween
 * list share. The setters go through state(), which throws on a default handle, while Kill just
 * returns.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace hop {

TweenState& Tween::state() const {
  if (!state_) throw NullReferenceError("Tween is none");
  return *state_;
}

Tween& Tween::SetEase(Ease ease) {
  state().ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenState& s = state();
  if (!std::isfinite(seconds)) {
    Log::Warning("tween refused: its start delay is not a finite number");
    // A tween that has already ended keeps its status.
    if (s.IsActive()) s.status = TweenStatus::Refused;
    return *this;
  }
  s.delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  state().onComplete = std::move(callback);
  return *this;
}

void Tween::Kill() {
  if (!state_ || !state_->IsActive()) return;
  state_->status = TweenStatus::Killed;
  // Releases whatever the callback captured, even while handles keep the state alive.
  state_->onComplete = nullptr;
}

}  // namespace hop
