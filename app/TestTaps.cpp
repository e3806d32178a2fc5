/*
 * Plays timed finger taps on named buttons, one step per call before a frame, so a press and its
 * release fall in different frames; TestPause chains two taps around a count of held frames.
 */
#include "app/TestTaps.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace hop {

void TestTap::BeforeFrame() {
  if (step_ >= 2 || Engine::Get().time() < at_) return;
  // A finger of its own, so it never meets the bot's.
  constexpr int kFinger = 9;
  if (step_ == 1) {
    Input::FingerUp(kFinger);
    step_ = 2;
    return;
  }
  for (auto& button : Engine::Get().FindAll<Button>())
    if (button->object().name == button_ && button->IsInteractable()) {
      const Rect r = button->GetComponent<UiRect>()->screenRect();
      const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
      // Still covered: step_ stays 0 and the next call tries again.
      if (reachable_ && UiInput::HitTest(centre).control != button) return;
      Input::FingerDown(kFinger, centre);
      step_ = 1;
      return;
    }
}

void TestPause::BeforeFrame() {
  if (!pause_.done()) {
    pause_.BeforeFrame();
    return;
  }
  if (resume_.done()) return;
  if (Engine::Get().timeHeld() && held_ < frames_) {
    ++held_;
    return;
  }
  // With frames_ at 3, three held calls are counted before the resume tap gets its first call.
  if (held_ >= frames_) resume_.BeforeFrame();
}

}  // namespace hop
