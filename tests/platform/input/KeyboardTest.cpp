// The keyboard as the game reads it: the page's key names, presses seen once
// per step, and the finger that the run and steering keys stand for.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"

namespace hop {
namespace {

using Keyboard::Key;

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keyboard::Reset();
    Input::Reset();
    Screen::SetSize(720, 1280);
  }
  void TearDown() override {
    Keyboard::Reset();
    Input::Reset();
  }
  // One step of `seconds`, as the engine takes it; the keyboard's finger in it, if any.
  static const Touch* Step(float seconds) {
    Keyboard::BeginStep(seconds);
    Input::BeginFrame();
    for (const Touch& t : Input::touches())
      if (t.fingerId == Keyboard::kFingerId) return &t;
    return nullptr;
  }
};

TEST_F(KeyboardTest, ThePagesKeyNamesMapToTheGamesKeys) {
  const struct {
    const char* code;
    Key key;
  } cases[] = {{"Space", Key::Space},      {"ArrowUp", Key::Up},      {"ArrowLeft", Key::Left},
               {"ArrowRight", Key::Right}, {"ArrowDown", Key::Down},  {"Escape", Key::Escape},
               {"KeyP", Key::P},           {"Enter", Key::Enter},     {"NumpadEnter", Key::Enter},
               {"Tab", Key::Tab},          {"ShiftLeft", Key::Shift}, {"KeyW", Key::Count},
               {"p", Key::Count},          {"", Key::Count}};
  for (const auto& c : cases) EXPECT_EQ(Keyboard::KeyOfCode(c.code), c.key) << c.code;
}

TEST_F(KeyboardTest, APressIsSeenInOneStepOnlyAndTheSystemsRepeatIsNoPress) {
  Keyboard::KeyDown(Key::Escape);
  Keyboard::KeyUp(Key::Escape);  // down and up between two frames
  Step(0.01f);
  EXPECT_TRUE(Keyboard::Pressed(Key::Escape));
  EXPECT_FALSE(Keyboard::Held(Key::Escape));
  Step(0.01f);
  EXPECT_FALSE(Keyboard::Pressed(Key::Escape));
  Keyboard::KeyDown(Key::P);
  Step(0.01f);
  Keyboard::KeyDown(Key::P);  // repeat while held
  Step(0.01f);
  EXPECT_FALSE(Keyboard::Pressed(Key::P));
  EXPECT_TRUE(Keyboard::Held(Key::P));
  Keyboard::ReleaseAll();
  EXPECT_FALSE(Keyboard::Held(Key::P));
}

TEST_F(KeyboardTest, RunAndSteerKeysHoldAFingerThatSlidesAtASteadySpeed) {
  Keyboard::KeyDown(Key::Space);
  const Touch* t = Step(1 / 60.0f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  EXPECT_EQ(t->position, Vector2(360, 512));
  t = Step(1 / 60.0f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Stationary);
  Keyboard::KeyUp(Key::Space);
  t = Step(1 / 60.0f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Ended);
  EXPECT_EQ(Step(1 / 60.0f), nullptr);

  // A steering key alone holds it too; held for one second the finger goes
  // the same way at any frame rate, a little in every step.
  for (const int fps : {10, 30, 60, 144}) {
    SCOPED_TRACE(fps);
    Keyboard::KeyDown(Key::Left);
    t = Step(1.0f / static_cast<float>(fps));
    ASSERT_NE(t, nullptr);
    const float start = t->position.x;
    for (int i = 0; i < fps; ++i) {
      t = Step(1.0f / static_cast<float>(fps));
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->phase, TouchPhase::Moved);
    }
    EXPECT_NEAR(start - t->position.x, Keyboard::kSteerWidthsPerSecond * 720, 0.01f);
    Keyboard::KeyUp(Key::Left);
    Step(0.01f);
  }
  // Both ways at once cancel out.
  Keyboard::KeyDown(Key::Up);
  Keyboard::KeyDown(Key::Left);
  Keyboard::KeyDown(Key::Right);
  Step(0.1f);
  t = Step(0.1f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Stationary);
}

TEST_F(KeyboardTest, AFingerNotAllowedIsLiftedAndNoKeyPutsItDown) {
  Keyboard::KeyDown(Key::Up);
  Step(0.02f);
  Keyboard::AllowFinger(false);
  const Touch* t = Step(0.02f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Ended);
  Keyboard::KeyDown(Key::Space);
  EXPECT_EQ(Step(0.02f), nullptr);
  EXPECT_FALSE(Keyboard::fingerDown());
  Keyboard::AllowFinger(true);
  t = Step(0.02f);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began) << "a key still held puts it down again";
}

TEST_F(KeyboardTest, APagesTouchListAndTheKeyboardsFingerGoTogether) {
  Keyboard::KeyDown(Key::Space);
  Keyboard::BeginStep(0.02f);
  Input::SetFrameTouches({Touch{3, TouchPhase::Began, {10, 10}, {0, 0}}});
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, Keyboard::kFingerId);
}

}  // namespace
}  // namespace hop
