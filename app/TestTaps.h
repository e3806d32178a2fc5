// Taps on the menu's buttons at given moments, as a player would, for tests
// and screenshots (--press-play, --press-gear, --tap).
#pragma once
#include <string>
#include <utility>

namespace hop {

// One tap on a button, once the game time reaches `at` (negative: never).
class TestTap {
 public:
  TestTap() = default;
  TestTap(std::string button, double at) : button_(std::move(button)), at_(at), step_(at >= 0 ? 0 : 2) {}
  // Before a frame: down in one frame, up in the next, nothing after.
  void BeforeFrame();
  bool done() const { return step_ == 2; }

 private:
  std::string button_;
  double at_ = -1;
  int step_ = 2;  // 0 waiting, 1 down, 2 done
};

}  // namespace hop
