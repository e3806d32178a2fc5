/*
 * Routes a touch record to the one list that matches its phase, and empties all four lists when
 * the finger is done.
 */
#include "game/input/TouchEvents.h"

#include <string>

#include "platform/core/Errors.h"

namespace hop {

void TouchEvents::FireEvent(const Touch& touch) const {
  switch (touch.phase) {
    case TouchPhase::Began:
      // The dispatcher announces a began touch through its own class-wide list instead.
      return;
    case TouchPhase::Moved:
      OnMovedTouch.Notify(touch);
      return;
    case TouchPhase::Stationary:
      OnStationaryTouch.Notify(touch);
      return;
    case TouchPhase::Ended:
      OnEndedTouch.Notify(touch);
      return;
    case TouchPhase::Canceled:
      OnCanceledTouch.Notify(touch);
      return;
  }
  throw ArgumentOutOfRangeError("touch phase " + std::to_string(static_cast<int>(touch.phase)));
}

// Called by the dispatcher's listener while the ended or cancelled list is still notifying.
void TouchEvents::ClearEvents() {
  OnMovedTouch.Clear();
  OnStationaryTouch.Clear();
  OnEndedTouch.Clear();
  OnCanceledTouch.Clear();
}

}  // namespace hop
