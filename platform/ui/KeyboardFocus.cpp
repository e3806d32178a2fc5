/*
 * Lets the keyboard work the buttons: Tab and Shift+Tab move a ring from one to the next, and
 * Enter clicks the one that has it. A single registered instance holds the focused button and the
 * ring, and the static calls do nothing useful without it. The round of buttons is not stored but
 * worked out afresh for each move, so it follows whatever is on screen.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

bool CanReach(const Button& button) {
  if (!button.focusable || !button.IsInteractable()) return false;
  const Handle<UiRect> rect = button.rect();
  if (!rect) return false;
  const Rect r = rect->screenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // The button must itself be what a touch at its centre would reach, so one covered there by
  // another control is left out.
  const UiInput::Hit hit = UiInput::HitTest({r.x + r.width / 2, r.y + r.height / 2});
  return hit.control.Raw() == &button;
}

}  // namespace

std::vector<Handle<Button>> KeyboardFocus::Reachable() {
  std::vector<std::pair<Rect, Handle<Button>>> found;
  Engine::Get().ForEachComponent<Button>([&](Button& button) {
    if (CanReach(button)) found.emplace_back(button.rect()->screenRect(), Handle<Button>(button));
  });
  // Rows from the top of the screen down (centres within half a row's height
  // count as one row), each from the left.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // With heights 100 and 60 the limit is 30: centres 25 apart share a row and go by x, centres
    // 40 apart go by height on screen, larger y first.
    const float ya = a.first.y + a.first.height / 2, yb = b.first.y + b.first.height / 2;
    const float row = std::min(a.first.height, b.first.height) / 2;
    if (std::abs(ya - yb) > row) return ya > yb;
    return a.first.x < b.first.x;
  });
  std::vector<Handle<Button>> out;
  out.reserve(found.size());
  for (auto& entry : found) out.push_back(entry.second);
  return out;
}

Handle<Button> KeyboardFocus::focused() {
  // Reach is checked again on each call, so this can be empty while `focused_` is still set;
  // OnFrame uses that difference to drop a stale ring.
  if (!instance || !instance->focused_ || !CanReach(*instance->focused_)) return {};
  return instance->focused_;
}

void KeyboardFocus::Move(int steps) {
  if (!instance) return;
  const std::vector<Handle<Button>> round = Reachable();
  if (round.empty()) {
    Clear();
    return;
  }
  const auto count = static_cast<int>(round.size());
  const auto at = std::find(round.begin(), round.end(), focused());
  // Without a current button, a forward move starts at the first and a backward one at the last.
  // Otherwise the index wraps both ways; the second remainder is needed because % keeps the sign:
  // from 0 of 4, one step back gives (-1 + 4) % 4 = 3.
  int next = 0;
  if (at != round.end())
    next = ((static_cast<int>(at - round.begin()) + steps) % count + count) % count;
  else if (steps < 0)
    next = count - 1;
  instance->focused_ = round[static_cast<std::size_t>(next)];
  instance->Place(*instance->focused_);
}

void KeyboardFocus::Clear() {
  if (!instance) return;
  instance->focused_ = {};
  // The ring is hidden rather than destroyed, so Place can use it again.
  if (instance->ring_) instance->ring_->SetActive(false);
}

void KeyboardFocus::OnCreated() {
  // The first instance stays registered; further ones do nothing in OnFrame.
  if (instance) return;
  instance = Handle<KeyboardFocus>(this);
  runsWhileTimeHeld = true;
}

void KeyboardFocus::OnDestroyed() {
  // Destroying an extra instance must not unregister the active one.
  if (instance == this) instance = {};
}

void KeyboardFocus::Place(Button& button) {
  // The ring hangs under the focused button and can be destroyed along with it; the handle is then
  // empty and a new ring is built.
  if (!ring_) {
    SceneObject& ring = button.object().scene().CreateObject("FocusRing", &button.transform());
    UiRect& frame = ring.AddComponent<UiRect>();
    frame.sizeDelta = {2 * kMargin, 2 * kMargin};
    // Top, bottom, left, right: each a bar along one edge of the frame.
    const struct {
      Vector2 min, max, size;
    } bars[] = {{{0, 1}, {1, 1}, {0, kThickness}},
                {{0, 0}, {1, 0}, {0, kThickness}},
                {{0, 0}, {0, 1}, {kThickness, 0}},
                {{1, 0}, {1, 1}, {kThickness, 0}}};
    for (const auto& bar : bars) {
      SceneObject& side = ring.scene().CreateObject("Bar", &ring.transform());
      UiRect& rect = side.AddComponent<UiRect>();
      rect.anchorMin = bar.min;
      rect.anchorMax = bar.max;
      rect.sizeDelta = bar.size;
      Image& image = side.AddComponent<Image>();
      image.color = kRingColor;
      // Otherwise touches on a bar would go to the button above it in the tree.
      image.catchesTouches = false;
    }
    ring_ = Handle<SceneObject>(ring);
  } else {
    ring_->transform().SetParent(&button.transform(), false);
  }
  ring_->SetActive(true);
}

void KeyboardFocus::OnFrame() {
  if (instance != this) return;
  // A ring whose button went out of reach (its panel closed) goes with it.
  if (focused_ && !focused()) Clear();
  // Tab is handled before Enter, so when both are pressed in one frame the newly focused button is
  // clicked.
  if (Keyboard::Pressed(Keyboard::Key::Tab)) Move(Keyboard::Held(Keyboard::Key::Shift) ? -1 : 1);
  if (Keyboard::Pressed(Keyboard::Key::Enter))
    if (const Handle<Button> button = focused())
      Engine::Get().SafeCall(button.Raw(), "click", [&] { button->Click(); });
}

}  // namespace hop
