// The frame's touch list: finger states become phases.
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/input/Input.h"

namespace hop {
namespace {

TEST(InputTest, FingerStatesBecomePhases) {
  Input::Reset();
  // Finger calls only note what happened; the touch list changes at the next BeginFrame.
  Input::FingerDown(0, {10, 10});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // No news of the finger since the last frame, so it counts as resting.
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::FingerMove(0, {20, 10});
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  Input::FingerUp(0);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch is listed for exactly one frame, after which its index is out of range.
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeError);
}

}  // namespace
}  // namespace hop
