// The tutorial hand that shows how to steer: it lifts, touches down and
// swipes between two marked points, A to B and back, once or until killed.
// It starts by itself whenever it becomes active.
#pragma once
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Sprite.h"

namespace hop {

class Image;

class FingerSwipeAnim : public Behaviour {
 public:
  Handle<Image> icon;  // the hand that moves and changes sprite
  Sprite fingerUp;
  Sprite fingerTouching;
  float swipeDuration = 0.8f;  // seconds of one swipe
  float waitDuration = 0.3f;   // seconds the lifted hand waits before each swipe
  Handle<Transform> handPositionA;
  Handle<Transform> handPositionB;
  // Repeat the back-and-forth until killed; otherwise one pass A to B to A.
  bool cyclic = false;

  void OnEnabled() override;
  // Starts the animation from handPositionA. An animation still running
  // from an earlier activation is stopped first, so two never fight.
  void PlayAnim();
  // Stops the animation and hides the hand; a move under way finishes on
  // the hidden hand.
  void KillAnim();

 private:
  Sequence Animate();
  SequenceHandle animation_;
};

}  // namespace hop
