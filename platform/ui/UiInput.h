// Routes the frame's touches (the mouse is finger 0) to the user interface.
//
// A touch goes to the topmost target under it: canvases with a higher sort
// order lie on top, and within a canvas later siblings and children lie over
// earlier ones. Targets are objects with a rectangle and a running control or
// touch-catching graphic; inactive objects and everything under a fading
// group that does not block touches are skipped. The target's nearest
// control (on it or above it) gets the press, the drag and the lift; a
// target without a control just stops the touch. Touches stay in the
// platform's list, so the game's own touch handling sees them too.
//
// One router per game: the first one created routes, later ones stay inert.
#pragma once
#include <map>

#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace hop {

class Control;

class UiInput : public Behaviour {
 public:
  static inline Handle<UiInput> instance;

  struct Hit {
    Handle<SceneObject> target;  // the topmost target, absent when none
    Handle<Control> control;     // the control that receives it, if any
  };
  // The topmost target at a screen point.
  static Hit HitTest(Vector2 screenPoint);

  void OnCreated() override;
  void OnFrame() override;

 private:
  void Route(const Touch& touch);
  // The control each finger pressed, until it lifts.
  std::map<int, Handle<Control>> pressed_;
};

}  // namespace hop
