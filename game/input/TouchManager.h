// The touch dispatcher: once per frame it turns the platform's touches into
// per-finger notifications. Its began list and its registry of fingers are
// class-wide and live for the whole process.
#pragma once
#include <cstdint>
#include <map>

#include "game/input/TouchEvents.h"
#include "platform/core/Object.h"

namespace hop {

class TouchManager : public Behaviour {
 public:
  // Notified once for each touch in phase began; listeners subscribe to the
  // finger's entry in touchEvents from here.
  static inline TouchEvent OnBeganTouch;
  // Finger id -> that finger's lists, for every finger down whose began
  // touch was dispatched.
  static inline std::map<std::int32_t, TouchEvents> touchEvents;

  // The dispatch step. A non-began touch of a finger without an entry is a
  // missing-key failure (std::out_of_range) that ends this frame's dispatch.
  void OnFrame() override;
  // Ends, as cancelled, the entry of every finger that is no longer down in
  // this frame's touches: a finger lifted while the dispatcher stood still
  // (the game paused) is heard to end, and no later touch of it is missed.
  static void CancelLifted();

 private:
  static void OnTouchFinished(const Touch& touch);
};

}  // namespace hop
