/*
 * Events arriving between frames only edit entries in one shared list; TakeFrame turns that list
 * into phases and deltas, then drops the pointers whose end it has reported. Until then a lifted
 * entry is hidden from key lookups but keeps its finger id, so the same key can go down again as a
 * separate pointer.
 */
#include "platform/web/WebTouches.h"

#include <algorithm>

namespace hop {

WebTouches::Pointer* WebTouches::Find(long key) {
  for (Pointer& p : pointers_)
    if (p.key == key && !p.lifted) return &p;
  return nullptr;
}

bool WebTouches::IsDown(long key) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [key](const Pointer& p) { return p.key == key && !p.lifted; });
}

// With ids 0 and 2 taken this returns 1. Lifted pointers still count, so no two touches in one
// frame share an id.
int WebTouches::FreeFingerId() const {
  for (int id = 0;; ++id)
    if (std::none_of(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.fingerId == id; }))
      return id;
}

void WebTouches::Down(long key, Vector2 position) {
  // A second Down for a held key moves that pointer instead of adding a duplicate.
  if (Pointer* p = Find(key)) {
    p->position = position;
    return;
  }
  Pointer p;
  p.key = key;
  p.fingerId = FreeFingerId();
  p.position = p.reported = position;
  pointers_.push_back(p);
}

void WebTouches::Move(long key, Vector2 position) {
  if (Pointer* p = Find(key)) p->position = position;
}

void WebTouches::Up(long key, bool canceled) {
  if (Pointer* p = Find(key)) {
    p->lifted = true;
    p->canceled = canceled;
  }
}

std::vector<Touch> WebTouches::TakeFrame() {
  std::vector<Touch> frame;
  for (Pointer& p : pointers_) {
    Touch t;
    t.fingerId = p.fingerId;
    t.position = p.position;
    // Measured from the last reported position, so several moves within one frame add up to one
    // delta.
    t.deltaPosition = p.position - p.reported;
    if (!p.reportedBegan) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {0, 0};
      p.reportedBegan = true;
    } else if (p.lifted) {
      t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      p.endReported = true;
    } else {
      t.phase = p.position != p.reported ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    p.reported = p.position;
    frame.push_back(t);
  }
  // A lifted pointer goes once its end is reported; one that went down and
  // up since the last frame reports its end in the next.
  std::erase_if(pointers_, [](const Pointer& p) { return p.endReported; });
  return frame;
}

}  // namespace hop
