// Tweens: transforms moved, turned and scaled, and fading groups faded, over
// a duration. A tween starts counting in the frame after the one it was
// started in, so a tween of d seconds with delay w ends once w + d seconds of
// game time have passed; its start value is read when its delay is over. The
// default ease is out-quad; punches ignore the ease. Tweens advance at the
// tween stage of the frame, also on inactive objects; a tween whose target is
// destroyed ends without completing. A target value that is not a finite
// number refuses the tween with a warning: it never runs.
#pragma once
#include <cstddef>

#include "platform/maths/Math.h"
#include "platform/tween/Tween.h"

namespace hop {

class Component;
class Transform;
class FadingGroup;

class Tweens {
 public:
  // World and local position.
  static Tween Move(Transform& target, const Vector3& to, float duration);
  static Tween LocalMove(Transform& target, const Vector3& to, float duration);
  // World and local rotation, turning the shortest way; Euler angles in
  // degrees.
  static Tween Rotate(Transform& target, const Quaternion& to, float duration);
  static Tween Rotate(Transform& target, const Vector3& toEuler, float duration);
  static Tween LocalRotate(Transform& target, const Quaternion& to, float duration);
  static Tween LocalRotate(Transform& target, const Vector3& toEuler, float duration);
  // Local scale; the float form is uniform.
  static Tween Scale(Transform& target, const Vector3& to, float duration);
  static Tween Scale(Transform& target, float to, float duration);
  // Swings the local scale out by `punch` and back `vibrato` times over the
  // duration, the swings shrinking to nothing, and ends on the scale it
  // started from. Elasticity scales the swings to the opposite side (0: none,
  // 1: as far as the outward ones).
  static Tween PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                          float elasticity = 1);
  // The group's alpha.
  static Tween Fade(FadingGroup& target, float to, float duration);

  // Kills every active tween of `target` without completing; returns how many.
  static int KillAll(const Component& target);
  // Tweens waiting or running.
  static std::size_t ActiveCount();

 private:
  static Tween Start(TweenKind kind, Component& target, float duration, bool finiteValues);
  static Tween StartTowards(TweenKind kind, Transform& target, const Vector3& to, float duration);
  static Tween StartTurning(TweenKind kind, Transform& target, const Quaternion& to, float duration);
  // The frame's tween stage.
  static void Advance(float dt);
};

}  // namespace hop
