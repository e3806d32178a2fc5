// Timed sequences: routines hosted on a component that run step by step.
//
//   Sequence Blink() {
//     co_await NextFrame();
//     co_await Seconds(0.5f);
//     co_await AfterFixedStep();
//     co_await Until([this] { return done; });
//   }
//   host.StartSequence(Blink());
//
// Starting runs the routine at once up to its first wait. It keeps running
// while its host exists; destroying the host ends it. A failure inside ends
// the sequence and goes to the error log.
#pragma once
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace hop {

enum class WaitKind { None, Frame, Seconds, FixedStep, Until };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    long long wakeTicks = 0;  // game time (in engine ticks) a Seconds wait ends
    long long waitFrame = 0;  // frame in which the wait began
    long long waitFixed = 0;  // fixed steps done when the wait began
    std::function<bool()> until;
    std::exception_ptr failure;

    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Coro = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Coro coro) : coro_(coro) {}
  Sequence(Sequence&& other) noexcept : coro_(std::exchange(other.coro_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      coro_ = std::exchange(other.coro_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  // Hands the coroutine to the engine, which destroys it when it ends.
  Coro Release() { return std::exchange(coro_, {}); }

 private:
  void Reset() {
    if (coro_) coro_.destroy();
    coro_ = {};
  }
  Coro coro_{};
};

namespace detail {
long long TicksNow();
long long TicksOf(double seconds);
long long FrameNow();
long long FixedStepsNow();
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Coro coro) {
    auto& p = coro.promise();
    p.wait = kind;
    p.wakeTicks = TicksNow() + TicksOf(seconds);
    p.waitFrame = FrameNow();
    p.waitFixed = FixedStepsNow();
    p.until = std::move(until);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::Frame, 0, {}}; }
// Resume once this many seconds of game time have passed.
inline detail::WaitAwaiter Seconds(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
// Resume right after the next fixed physics step.
inline detail::WaitAwaiter AfterFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
// Resume in the first frame in which the condition holds (tested each frame).
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}

// Identifies a started sequence so it can be stopped.
struct SequenceHandle {
  unsigned long long id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;
};

}  // namespace hop
