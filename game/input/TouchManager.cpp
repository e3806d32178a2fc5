/*
 * Sorts the frame's touch records by phase: a began touch gets a fresh entry and is announced,
 * while a later phase fires the lists of its finger's entry. The dispatcher also listens to the
 * ended and cancelled lists itself, and that listener removes the entry. CancelLifted relies on
 * this too, dropping a finger by firing a cancel.
 */
#include "game/input/TouchManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/input/InputHelper.h"
#include "platform/input/Input.h"

namespace hop {

namespace {

TouchEvents& EntryOf(std::int32_t fingerId) {
  auto it = TouchManager::touchEvents.find(fingerId);
  if (it == TouchManager::touchEvents.end())
    throw std::out_of_range("missing key: no touch entry for finger " + std::to_string(fingerId));
  return it->second;
}

}  // namespace

void TouchManager::OnFrame() {
  for (const Touch& touch : InputHelper::GetTouches()) {
    if (touch.phase != TouchPhase::Began) {
      EntryOf(touch.fingerId).FireEvent(touch);
      continue;
    }
    // A finger id seen again replaces its entry; the old listeners are dropped unheard.
    touchEvents[touch.fingerId] = TouchEvents();
    OnBeganTouch.Notify(touch);
    // Subscribed last, so every listener hears of the end before the entry goes.
    TouchEvents& entry = EntryOf(touch.fingerId);
    entry.OnCanceledTouch.Subscribe(&TouchManager::OnTouchFinished);
    entry.OnEndedTouch.Subscribe(&TouchManager::OnTouchFinished);
  }
}

void TouchManager::CancelLifted() {
  // Collected first and fired afterwards, because a cancel erases its entry from touchEvents,
  // which would break the loop over that map.
  std::vector<Touch> lifted;
  for (const auto& [fingerId, entry] : touchEvents) {
    const auto& now = Input::touches();
    const bool down = std::any_of(now.begin(), now.end(), [id = fingerId](const Touch& t) {
      return t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    if (down) continue;
    // Only the id and phase are filled in, so listeners get no real position from this record.
    Touch touch;
    touch.fingerId = fingerId;
    touch.phase = TouchPhase::Canceled;
    lifted.push_back(touch);
  }
  for (const Touch& touch : lifted)
    if (auto it = touchEvents.find(touch.fingerId); it != touchEvents.end()) it->second.FireEvent(touch);
}

void TouchManager::OnTouchFinished(const Touch& touch) {
  EntryOf(touch.fingerId).ClearEvents();
  touchEvents.erase(touch.fingerId);
}

}  // namespace hop
