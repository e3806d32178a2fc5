// A handle to one tween, returned by the Tweens starters. Copies refer to the
// same tween; a default-constructed handle refers to none. Ease, delay and
// completion are set right after starting, before the tween's first frame:
//
//   Tween t = Tweens::Move(racer, goal, 0.8f).SetEase(Ease::InOutCubic).OnComplete([this] { Land(); });
//   co_await TweenDone(t);
#pragma once
#include <functional>
#include <memory>

#include "platform/core/Sequence.h"
#include "platform/tween/TweenState.h"

namespace hop {

class Tween {
 public:
  Tween() = default;

  // Waiting for its delay or running.
  bool IsActive() const { return state_ && state_->IsActive(); }
  // Reached its end value and ran its completion.
  bool IsComplete() const { return state_ && state_->status == TweenStatus::Completed; }

  // These need a tween: on a default handle they throw NullReferenceError.
  Tween& SetEase(Ease ease);
  // Seconds before it starts moving; a negative delay is none, a delay that
  // is not a finite number refuses the tween with a warning.
  Tween& SetDelay(float seconds);
  // Runs once when the tween reaches its end (as a step of game code).
  Tween& OnComplete(std::function<void()> callback);

  // Stops it where it is; its completion does not run. Nothing for a tween
  // that has ended, or for a default handle.
  void Kill();

  explicit operator bool() const { return state_ != nullptr; }
  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  friend class Tweens;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
  TweenState& state() const;
  std::shared_ptr<TweenState> state_;
};

// Waits in a sequence until the tween has ended in any way: completed,
// killed, lost its target or refused. Resumes in the frame after it ended.
inline detail::WaitAwaiter TweenDone(Tween tween) {
  return Until([tween] { return !tween.IsActive(); });
}

}  // namespace hop
