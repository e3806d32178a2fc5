// What one tween is doing; shared by the tween list, which advances it, and
// the Tween handles that adjust, await or kill it.
#pragma once
#include <functional>

#include "platform/core/Handle.h"
#include "platform/maths/Math.h"
#include "platform/tween/Ease.h"

namespace hop {

class Component;
class Transform;
class FadingGroup;

enum class TweenKind { Move, LocalMove, Rotate, LocalRotate, Scale, PunchScale, Fade };

// Waiting: in its start delay, or not yet advanced. Running: moving its
// target. The rest are ends: Completed (reached its value, completion ran),
// Killed (stopped where it was), Lost (its target was destroyed), Refused
// (a value was not a finite number; it never ran).
enum class TweenStatus { Waiting, Running, Completed, Killed, Lost, Refused };

struct TweenState {
  TweenKind kind = TweenKind::Move;
  TweenStatus status = TweenStatus::Waiting;
  Handle<Component> target;
  Transform* transform = nullptr;  // the target, for the transform kinds
  FadingGroup* group = nullptr;    // the target, for fades
  Ease ease = Ease::OutQuad;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;  // seconds advanced, start delay included
  long long createdFrame = 0;

  // Start and end values; the start is read when the delay is over.
  Vector3 from{0, 0, 0}, to{0, 0, 0};
  Quaternion fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
  float fromAlpha = 0, toAlpha = 0;
  int vibrato = 0;
  float elasticity = 0;

  std::function<void()> onComplete;

  bool IsActive() const { return status == TweenStatus::Waiting || status == TweenStatus::Running; }
};

}  // namespace hop
