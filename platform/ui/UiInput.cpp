/*
 * Hit-tests the frame's touches against the canvases, settles which control owns each new finger,
 * and sends press, drag and release to that owner. Ownership lives in static maps filled by
 * Claim(), which both the game's queries and OnFrame() call first, so whichever runs earliest in a
 * frame settles it for the rest. OnFrame() then routes the touches and afterwards hands the typed
 * keys to the edited field.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

bool IsTarget(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (!c->IsRunning()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->catchesTouches) return true;
    if (dynamic_cast<const Control*>(c.get())) return true;
  }
  return false;
}

// The topmost target at `p` in the subtree of `o`: children are searched
// last to first before `o` itself, since they lie over it.
SceneObject* TopmostIn(SceneObject& o, Vector2 p, bool isCanvasRoot) {
  // An inactive object hides its whole subtree, while a rectangle limits only its own object:
  // children reaching outside it can still be hit.
  if (!o.activeInHierarchy()) return nullptr;
  // A nested canvas is searched on its own, by its sort order.
  if (!isCanvasRoot && o.GetComponent<Canvas>()) return nullptr;
  const auto& children = o.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (SceneObject* hit = TopmostIn((*it)->object(), p, false)) return hit;
  auto rect = o.GetComponent<UiRect>();
  return rect && IsTarget(o) && rect->Contains(p) && FadingGroup::BlocksTouchesAt(o) ? &o : nullptr;
}

// Walks up from the target, so a touch on a picture inside a button reaches the button. Controls
// that are not running are passed over, but a running one that is not interactable still ends the
// walk, so the press does not fall through to a control further out.
Handle<Control> ReceiverOf(SceneObject& target) {
  for (Transform* t = &target.transform(); t; t = t->parent())
    for (const auto& control : t->object().GetComponents<Control>())
      if (control->IsRunning()) return control;
  return {};
}

}  // namespace

UiInput::Hit UiInput::HitTest(Vector2 p) {
  auto canvases = Engine::Get().FindAll<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
  // Walked from the back: with sort orders 0, 5, 5 the last 5 is tried first and the 0 last.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (SceneObject* target = TopmostIn((*it)->object(), p, true))
      return {Handle<SceneObject>(target), ReceiverOf(*target)};
  return {};
}

void UiInput::OnCreated() {
  if (instance) return;
  instance = Handle<UiInput>(this);
  // The interface answers while the game's time is held (a pause).
  runsWhileTimeHeld = true;
  // These are static and outlive a router, so a new one starts without old fingers.
  pressed_.clear();
  lifted_.clear();
  claimedFrame_ = -1;
}

void UiInput::Claim() {
  const long long frame = Engine::Get().frameCount();
  if (claimedFrame_ == frame) return;
  claimedFrame_ = frame;
  // Fingers that lifted in an earlier claimed frame go before new ones are read. One lifting in
  // frame 12 stays owned through 12, so its release is routed and the game does not see it;
  // erasing after the loop would lose a new press reusing its id.
  for (int finger : lifted_) pressed_.erase(finger);
  lifted_.clear();
  for (const Touch& touch : Input::touches()) {
    if (touch.phase == TouchPhase::Began) {
      pressed_.erase(touch.fingerId);
      // The keyboard's finger is a way to run and steer, never a tap.
      if (touch.fingerId == Keyboard::kFingerId) continue;
      const Hit hit = HitTest(touch.position);
      if (hit.control && hit.control->IsInteractable()) pressed_[touch.fingerId] = hit.control;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      lifted_.push_back(touch.fingerId);
    }
  }
}

std::vector<Touch> UiInput::GameTouches() {
  if (!instance) return Input::touches();
  Claim();
  std::vector<Touch> out;
  for (const Touch& touch : Input::touches())
    if (!pressed_.contains(touch.fingerId)) out.push_back(touch);
  return out;
}

bool UiInput::BelongsToInterface(int fingerId) {
  if (!instance) return false;
  Claim();
  return pressed_.contains(fingerId);
}

void UiInput::OnFrame() {
  if (instance != this) return;
  Claim();
  for (const Touch& touch : Input::touches()) Route(touch);
  auto keys = TextInput::TakeKeys();
  // The queue was emptied even if no field is edited, so stale keys never reach the next one.
  if (auto field = TextField::focused()) field->TakeKeys(keys);
}

void UiInput::Route(const Touch& touch) {
  Engine& engine = Engine::Get();
  switch (touch.phase) {
    case TouchPhase::Began: {
      auto owner = pressed_.find(touch.fingerId);
      const Handle<Control> control = owner == pressed_.end() ? Handle<Control>() : owner->second;
      // A press anywhere but on the field being edited ends its editing.
      if (auto field = TextField::focused(); field && control != field)
        engine.SafeCall(field.Raw(), "end edit", [&] { field->DeactivateEditing(); });
      // Checked again, since ending the edit runs listeners that may change the control.
      if (!control || !control->IsInteractable()) return;
      engine.SafeCall(control.Raw(), "press", [&] { control->OnPress(touch.position); });
      return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
      auto it = pressed_.find(touch.fingerId);
      if (it == pressed_.end() || !it->second || !it->second->IsInteractable()) return;
      Handle<Control> control = it->second;
      engine.SafeCall(control.Raw(), "drag", [&] { control->OnDrag(touch.position); });
      return;
    }
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
      auto it = pressed_.find(touch.fingerId);
      if (it == pressed_.end()) return;
      Handle<Control> control = it->second;
      // A control that went away or became inert while pressed gets nothing.
      if (!control || !control->IsInteractable()) return;
      // A cancelled touch never counts as over.
      const bool over = touch.phase == TouchPhase::Ended && HitTest(touch.position).control == control;
      engine.SafeCall(control.Raw(), "release", [&] { control->OnRelease(touch.position, over); });
      return;
    }
  }
}

}  // namespace hop
