// One finger's notification lists, from the frame its touch began until it
// ends or is cancelled. Listeners subscribe when told of the new finger.
#pragma once
#include "game/common/EventsManager.h"
#include "platform/input/Input.h"

namespace hop {

// A touch listener: one touch record, nothing returned.
using TouchEvent = ListenerList<const Touch&>;

class TouchEvents {
 public:
  TouchEvent OnMovedTouch;
  TouchEvent OnStationaryTouch;
  TouchEvent OnEndedTouch;
  TouchEvent OnCanceledTouch;

  // Notifies the list of the touch's phase; a began touch notifies nothing.
  // A phase outside the five throws ArgumentOutOfRangeError.
  void FireEvent(const Touch& touch) const;
  void ClearEvents();
};

}  // namespace hop
