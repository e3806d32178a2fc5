#include "game/ui/FingerSwipeAnim.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace hop {

void FingerSwipeAnim::OnEnabled() { PlayAnim(); }

void FingerSwipeAnim::PlayAnim() {
  StopSequence(animation_);
  animation_ = StartSequence(Animate());
}

void FingerSwipeAnim::KillAnim() {
  StopSequence(animation_);
  animation_ = {};
  object().SetActive(false);
}

Sequence FingerSwipeAnim::Animate() {
  icon->transform().SetPosition(handPositionA->position());
  do {
    for (const Handle<Transform>* point : {&handPositionB, &handPositionA}) {
      icon->sprite = fingerUp;
      co_await Seconds(waitDuration);
      icon->sprite = fingerTouching;
      // The point is read now: moving it while the hand waits changes this swipe.
      co_await TweenDone(
          Tweens::Move(icon->transform(), (*point)->position(), swipeDuration).SetEase(Ease::InOutCubic));
    }
  } while (cyclic);
  animation_ = {};
  object().SetActive(false);
}

}  // namespace hop
