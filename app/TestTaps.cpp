#include "app/TestTaps.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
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
      Input::FingerDown(kFinger, {r.x + r.width / 2, r.y + r.height / 2});
      step_ = 1;
      return;
    }
}

}  // namespace hop
