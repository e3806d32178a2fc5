// Browser touch bookkeeping: turns the page's pointer events (touches by
// their browser identifier, the mouse under its own key) into the frame's
// touch list with phases. Finger ids are small numbers, the lowest free one
// when a pointer goes down, as phones number fingers; a lone mouse is finger
// 0. A pointer that goes down and up between two frames is still reported
// Began in one frame and Ended in the next, so no tap is lost.
// Plain C++ with no browser dependency; platform/web/WebPlatform feeds it.
#pragma once
#include <vector>

#include "platform/input/Input.h"

namespace hop {

class WebTouches {
 public:
  // The mouse's key; browser touch identifiers are never negative.
  static constexpr long kMouse = -1;

  void Down(long key, Vector2 position);
  void Move(long key, Vector2 position);
  // Lifted (or taken by the browser, `canceled`).
  void Up(long key, bool canceled = false);
  bool IsDown(long key) const;

  // The touches for the coming frame; ended ones are forgotten after it.
  std::vector<Touch> TakeFrame();

 private:
  struct Pointer {
    long key = 0;
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 reported{0, 0};
    bool reportedBegan = false;
    bool lifted = false;
    bool canceled = false;
    bool endReported = false;
  };
  Pointer* Find(long key);
  int FreeFingerId() const;
  std::vector<Pointer> pointers_;
};

}  // namespace hop
