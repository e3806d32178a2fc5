// Drag steering of the main racer: follows one finger at a time through the
// touch dispatcher, turns its offset from the touch-down point into a
// steering value (by GameParameters::controlType) and hands it to the racer.
#pragma once
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/maths/Math.h"

namespace hop {

class PlayerManager;

class PlayerInput : public Behaviour {
 public:
  Handle<PlayerManager> playerManager;
  // ChangeSpeed: the last value sent; ChangePosition: dragInput at the
  // previous drag step.
  Vector2 drag{0, 0};
  // Finger offset from dragStartPosition / screen width * dragSensitivity;
  // in ChangeSpeed its x is replaced by the dead-zoned value.
  Vector2 dragInput{0, 0};
  Vector2 dragStartPosition{0, 0};  // pixels
  bool readingTouch = false;

  // Stores the racer and subscribes to the dispatcher's began list.
  void Setup(PlayerManager& player);
  // Ignores fingers put down from now on; a finger already followed keeps
  // its listeners until it lifts.
  void StopInput();
  // The drag step for the followed finger at `position` (pixels).
  void ProcessDrag(const Vector2& position);

  // Release guard: ends a press whose end notification was lost.
  void OnFrame() override;
  // Leaves every touch list it listens on.
  void OnDestroyed() override;

 private:
  void OnBeganTouch(const Touch& touch);
  void OnMovedTouch(const Touch& touch);
  void OnStationaryTouch(const Touch& touch);
  void OnFinishTouch(const Touch& touch);
};

}  // namespace hop
