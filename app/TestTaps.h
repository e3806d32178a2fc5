// Taps on the menu's buttons at given moments, as a player would, for tests
// and screenshots (--press-play, --press-gear, --tap), and a pause of a
// race for a number of frames (--pause).
#pragma once
#include <string>
#include <utility>

namespace hop {

// One tap on a button, once the game time reaches `at` (negative: never).
class TestTap {
 public:
  TestTap() = default;
  // With `reachable`, only once nothing lies over the button (a veil).
  TestTap(std::string button, double at, bool reachable = false)
      : button_(std::move(button)), at_(at), step_(at >= 0 ? 0 : 2), reachable_(reachable) {}
  // Before a frame: down in one frame, up in the next, nothing after.
  void BeforeFrame();
  bool done() const { return step_ == 2; }

 private:
  std::string button_;
  double at_ = -1;
  int step_ = 2;  // 0 waiting, 1 down, 2 done
  bool reachable_ = false;
};

// Taps the race's pause button once the game time reaches `at` and a race
// can pause, then, after `frames` frames paused, the overlay to carry on.
class TestPause {
 public:
  TestPause() = default;
  TestPause(double at, long long frames)
      : pause_("ButtonPause", at, true), resume_("ButtonResume", at >= 0 ? 0 : -1, true), frames_(frames) {}
  void BeforeFrame();
  bool done() const { return resume_.done(); }
  // Frames run while the race was paused.
  long long heldFrames() const { return held_; }

 private:
  TestTap pause_, resume_;
  long long frames_ = 0, held_ = 0;
};

}  // namespace hop
