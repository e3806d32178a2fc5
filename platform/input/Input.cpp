#include "platform/input/Input.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/Errors.h"

namespace hop::Input {
namespace {
struct Finger {
  Vector2 position{0, 0};
  Vector2 reported{0, 0};
  bool known = false;  // already reported in an earlier frame
  bool lifted = false;
  bool canceled = false;
};
std::map<int, Finger> gFingers;
std::optional<std::vector<Touch>> gGiven;
std::vector<Touch> gTouches;
}  // namespace

const std::vector<Touch>& touches() { return gTouches; }
int touchCount() { return static_cast<int>(gTouches.size()); }
const Touch& GetTouch(int index) { return At(gTouches, index); }

void FingerDown(int id, Vector2 position) {
  Finger& f = gFingers[id];
  if (f.known && !f.lifted) {
    f.position = position;
    return;
  }
  f = Finger{position, position, false, false, false};
}
void FingerMove(int id, Vector2 position) {
  auto it = gFingers.find(id);
  if (it != gFingers.end() && !it->second.lifted) it->second.position = position;
}
void FingerUp(int id) {
  auto it = gFingers.find(id);
  if (it != gFingers.end()) it->second.lifted = true;
}
void FingerCancel(int id) {
  auto it = gFingers.find(id);
  if (it != gFingers.end()) it->second.lifted = it->second.canceled = true;
}
void SetFrameTouches(std::vector<Touch> list) { gGiven = std::move(list); }

void BeginFrame() {
  gTouches.clear();
  // A given list comes first; the finger states (the keyboard's finger
  // beside a page's touches) follow it.
  if (gGiven) {
    gTouches = std::move(*gGiven);
    gGiven.reset();
  }
  for (auto it = gFingers.begin(); it != gFingers.end();) {
    Finger& f = it->second;
    Touch t;
    t.fingerId = it->first;
    t.position = f.position;
    t.deltaPosition = f.position - f.reported;
    if (!f.known) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {0, 0};
    } else if (f.lifted) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    } else {
      t.phase = f.position != f.reported ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    gTouches.push_back(t);
    f.reported = f.position;
    if (f.lifted && f.known) {
      it = gFingers.erase(it);
      continue;
    }
    f.known = true;
    ++it;
  }
}

void Reset() {
  gFingers.clear();
  gGiven.reset();
  gTouches.clear();
}
}  // namespace hop::Input
