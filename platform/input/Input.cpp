/*
 * Turns finger states reported between frames into one list of touches per frame. Down, move, up
 * and cancel only edit the finger map; BeginFrame then works out each phase by comparing a finger
 * with what it last reported, puts a handed-over list in front and gives the step hook the last
 * word.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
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
StepHook gStepHook;
// Within 2^20 pixels either way, far beyond any screen.
float GridOf(float v) {
  // With a grid of 4, 10.3 becomes 41.2, rounds to 41 and gives 10.25. NaN and infinity become 0,
  // since clamping would let NaN through.
  constexpr float kLimit = 1048576.0f;
  return std::isfinite(v) ? std::nearbyint(std::clamp(v, -kLimit, kLimit) * kGrid) / kGrid : 0.0f;
}
}  // namespace

Vector2 OnGrid(Vector2 position) { return {GridOf(position.x), GridOf(position.y)}; }
void SetStepHook(StepHook hook) { gStepHook = std::move(hook); }

const std::vector<Touch>& touches() { return gTouches; }
int touchCount() { return static_cast<int>(gTouches.size()); }
const Touch& GetTouch(int index) { return At(gTouches, index); }

void FingerDown(int id, Vector2 position) {
  position = OnGrid(position);
  Finger& f = gFingers[id];
  // A second down for a finger still held only moves it, so no second Began is reported.
  if (f.known && !f.lifted) {
    f.position = position;
    return;
  }
  f = Finger{position, position, false, false, false};
}
void FingerMove(int id, Vector2 position) {
  auto it = gFingers.find(id);
  if (it != gFingers.end() && !it->second.lifted) it->second.position = OnGrid(position);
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
    for (Touch& t : gTouches) {
      t.position = OnGrid(t.position);
      t.deltaPosition = OnGrid(t.deltaPosition);
    }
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
    // A finger put down and lifted between two frames is Began in this one; it stays in the map so
    // that the next can report it Ended.
    if (f.lifted && f.known) {
      it = gFingers.erase(it);
      continue;
    }
    f.known = true;
    ++it;
  }
  if (gStepHook) gStepHook(gTouches);
}

// The step hook stays installed.
void Reset() {
  gFingers.clear();
  gGiven.reset();
  gTouches.clear();
}
}  // namespace hop::Input
