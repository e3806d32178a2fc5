// Routes the frame's touches (the mouse is finger 0) to the user interface.
//
// A touch goes to the topmost target under it: canvases with a higher sort
// order lie on top, and within a canvas later siblings and children lie over
// earlier ones. Targets are objects with a rectangle and a running control or
// touch-catching graphic; inactive objects and everything under a fading
// group that does not block touches are skipped. The target's nearest
// control (on it or above it) gets the press, the drag and the lift; a
// target without a control just stops the touch.
//
// Who owns a finger is settled once, when its touch begins, and holds until
// it lifts: a finger that begins on a running, interactable control belongs
// to that control and is never a game touch (it does not steer, even when it
// later slides off the control); a finger that begins anywhere else belongs
// to the game and no control ever takes it, even when it slides over one.
// Game code reads its touches through GameTouches().
//
// One router per game: the first one created routes, later ones stay inert.
#pragma once
#include <map>
#include <vector>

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

  // This frame's touches that belong to the game, in the platform's order
  // (all of them when there is no router).
  static std::vector<Touch> GameTouches();
  // Whether the finger is held by a control.
  static bool BelongsToInterface(int fingerId);

  void OnCreated() override;
  void OnFrame() override;

 private:
  // Settles the owners of this frame's new fingers, once per frame.
  static void Claim();
  void Route(const Touch& touch);
  // The control each finger pressed, until it lifts.
  static inline std::map<int, Handle<Control>> pressed_;
  static inline std::vector<int> lifted_;  // released after the frame they lift in
  static inline long long claimedFrame_ = -1;
};

}  // namespace hop
