// Base of the user-interface elements a finger works: buttons, sliders and
// text fields. The input router (UiInput) tells a control when a finger
// presses it, drags after pressing it and lifts again.
#pragma once
#include "platform/core/Engine.h"
#include "platform/core/ListenerList.h"
#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class UiRect;

class Control : public Behaviour {
 public:
  bool interactable = true;

  // Interactable itself, running, and under no fading group that forbids
  // interaction.
  bool IsInteractable() const;
  Handle<UiRect> rect() const;

 protected:
  friend class UiInput;
  virtual void OnPress(Vector2 /*screenPoint*/) {}
  virtual void OnDrag(Vector2 /*screenPoint*/) {}
  // `over`: the finger lifted over this same control.
  virtual void OnRelease(Vector2 /*screenPoint*/, bool /*over*/) {}
};

// Notifies every listener of a control's list, each as its own step of game
// code: a failing listener is logged and the others still run.
template <class... Args>
void NotifySafely(const Component& from, const ListenerList<Args...>& list, Args... args) {
  list.NotifyEach([&from](auto&& call) { Engine::Get().SafeCall(&from, "listener", call); }, args...);
}

}  // namespace hop
