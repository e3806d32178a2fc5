#include "game/ui/FingerSwipeAnim.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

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

namespace {

// Where the icon goes to stand on `point`, and the tween that takes it there.
// Interface elements are placed by their anchors, so there the position is
// the icon's offset from its anchored place that puts it on the point's
// rectangle; anything else moves in world space.
Vector3 PlaceOf(const Image& icon, const Transform& point) {
  const auto iconRect = icon.GetComponent<UiRect>();
  const auto pointRect = point.object().GetComponent<UiRect>();
  if (!iconRect || !pointRect) return point.position();
  const Vector2 offset = iconRect->OffsetToReach(*pointRect);
  return {offset.x, offset.y, icon.transform().localPosition.z};
}

bool OnInterface(const Image& icon, const Transform& point) {
  return icon.GetComponent<UiRect>() && point.object().GetComponent<UiRect>();
}

// (Made outside the sequence: g++ 12 mishandles a conditional's temporaries
// inside an awaited expression.)
Tween Swipe(Image& icon, const Transform& point, float duration) {
  const Vector3 to = PlaceOf(icon, point);
  Tween tween = OnInterface(icon, point) ? Tweens::LocalMove(icon.transform(), to, duration)
                                         : Tweens::Move(icon.transform(), to, duration);
  tween.SetEase(Ease::InOutCubic);
  return tween;
}

}  // namespace

Sequence FingerSwipeAnim::Animate() {
  if (OnInterface(*icon, *handPositionA))
    icon->transform().localPosition = PlaceOf(*icon, *handPositionA);
  else
    icon->transform().SetPosition(handPositionA->position());
  do {
    for (const Handle<Transform>* point : {&handPositionB, &handPositionA}) {
      icon->sprite = fingerUp;
      co_await Seconds(waitDuration);
      icon->sprite = fingerTouching;
      // The point is read now: moving it while the hand waits changes this swipe.
      const Tween swipe = Swipe(*icon, **point, swipeDuration);
      co_await TweenDone(swipe);
    }
  } while (cyclic);
  animation_ = {};
  object().SetActive(false);
}

}  // namespace hop
