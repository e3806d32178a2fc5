// Drag steering of the main racer: a finger followed through the touch
// dispatcher becomes DoPress, DoDrag and DoRelease calls on the racer, in
// both control modes and only in the game states that allow it.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/input/PlayerInput.h"
#include "game/input/TouchManager.h"
#include "game/racers/PlayerManager.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

using ControlType = GameParameters::ControlType;

constexpr int kWidth = 1000;
const Vector2 kDown{500, 200};

class PlayerInputTest : public EngineFixture {
 protected:
  void SetUp() override {
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
    Screen::SetSize(kWidth, 500);
    parameters.dragSensitivity = 1;
    parameters.speedDrag = 2;
    parameters.maxDragForce = 10;
    parameters.deadzone = 0.2f;
    parameters.moveAutomaticallyForward = false;
    // Only the steering runs: the racer's own frame step and the director's stay off.
    director.SetEnabled(false);
    racer.SetEnabled(false);
    racer.statePlayer = PlayerManager::StatePlayer::Movement;
    input.Setup(racer);
    SetState(GameState::Game);
  }
  void TearDown() override {
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
    GameParameters::Unload();
    EngineFixture::TearDown();
  }
  static void SetState(GameState state) { GameManager::instance->gameState = state; }
  void Frame() { engine.Frame(kFrame); }
  // Moves the finger by `dx` pixels from where it went down and runs a frame.
  void MoveTo(int finger, float dx, float dy = 0) {
    Input::FingerMove(finger, kDown + Vector2(dx, dy));
    Frame();
  }
  void Press(int finger = 0) {
    Input::FingerDown(finger, kDown);
    Frame();
  }
  void Lift(int finger = 0) {
    Input::FingerUp(finger);
    Frame();
  }

  GameParameters& parameters = GameParameters::Instance();
  SceneObject& flow = engine.ActiveScene().CreateObject("flow");
  GameManager& gameManager = flow.AddComponent<GameManager>();
  TouchManager& dispatcher = flow.AddComponent<TouchManager>();
  GameDirector& director = flow.AddComponent<GameDirector>();
  SceneObject& racerObject = engine.ActiveScene().CreateObject("racer");
  PlayerManager& racer = racerObject.AddComponent<PlayerManager>();
  PlayerInput& input = racerObject.AddComponent<PlayerInput>();
};

TEST_F(PlayerInputTest, PressDragReleaseInChangeSpeed) {
  parameters.controlType = ControlType::ChangeSpeed;
  Press();
  EXPECT_TRUE(input.readingTouch);
  EXPECT_TRUE(racer.keepWalking);
  EXPECT_EQ(input.dragStartPosition, kDown);

  struct Case {
    float dx, dy;
    Vector2 sent;
  };
  // Dead zone 0.2 of a screen width, limit 10; y is scaled only, then limited.
  const std::vector<Case> cases = {
      {100, 0, {0, 0}},   {600, 50, {5, 0.5f}}, {1500, 0, {10, 0}},
      {-600, 0, {-5, 0}}, {200, 0, {0, 0}},     {0, 2000, {0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    MoveTo(0, c.dx, c.dy);
    EXPECT_NEAR(racer.drag.x, c.sent.x, 1e-4f);
    EXPECT_NEAR(racer.drag.y, c.sent.y, 1e-4f);
  }

  // Held still off-centre: the same value is sent again every frame.
  MoveTo(0, 600);
  racer.drag = Vector2(0, 0);
  Frame();
  EXPECT_NEAR(racer.drag.x, 5, 1e-4f);

  Lift();
  EXPECT_FALSE(input.readingTouch);
  EXPECT_FALSE(racer.keepWalking);
  EXPECT_EQ(input.drag, Vector2(0, 0));
}

TEST_F(PlayerInputTest, PressDragReleaseInChangePosition) {
  parameters.controlType = ControlType::ChangePosition;
  Press();
  struct Case {
    float dx;
    // speedDrag 2 x the change of offset / width since the previous step,
    // taken as the change of a 1/60 s step: over these steps of 0.05 s, a
    // third of it; limited to 10.
    float sent;
  };
  const std::vector<Case> cases = {{100, 0.2f / 3},   {300, 0.4f / 3}, {300, 0},
                                   {-200, -1.0f / 3}, {20000, 10},     {20000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    MoveTo(0, c.dx);
    EXPECT_NEAR(racer.drag.x, c.sent, 1e-4f);
    EXPECT_NEAR(input.drag.x, c.dx / kWidth, 1e-4f);
  }
  Lift();
  EXPECT_FALSE(racer.keepWalking);
}

TEST_F(PlayerInputTest, ReleaseKeepsWalkingWhenRacersMoveForwardByThemselves) {
  parameters.moveAutomaticallyForward = true;
  Press();
  Lift();
  EXPECT_FALSE(input.readingTouch);
  EXPECT_TRUE(racer.keepWalking);
}

TEST_F(PlayerInputTest, TouchBegunInGameOverNeverPressesOrSteers) {
  SetState(GameState::GameOver);
  Press();
  SetState(GameState::Game);
  MoveTo(0, 600);
  EXPECT_FALSE(input.readingTouch);
  EXPECT_FALSE(racer.keepWalking);
  EXPECT_EQ(racer.drag, Vector2(0, 0));
}

TEST_F(PlayerInputTest, TouchBegunInMenuSteersFromItsDownPointOnceInGame) {
  parameters.controlType = ControlType::ChangeSpeed;
  SetState(GameState::Menu);
  Press();
  EXPECT_FALSE(racer.keepWalking);  // the press had no effect in Menu
  MoveTo(0, 600);
  EXPECT_EQ(racer.drag, Vector2(0, 0));
  SetState(GameState::Game);
  MoveTo(0, 600);
  EXPECT_NEAR(racer.drag.x, 5, 1e-4f);
  EXPECT_TRUE(racer.keepWalking);
}

TEST_F(PlayerInputTest, SecondFingerChangesNothing) {
  parameters.controlType = ControlType::ChangeSpeed;
  Press(0);
  MoveTo(0, 600);
  Input::FingerDown(1, kDown + Vector2(-900, 0));
  Frame();
  MoveTo(1, -900);
  EXPECT_NEAR(racer.drag.x, 5, 1e-4f);
  Lift(1);
  EXPECT_TRUE(input.readingTouch);
  EXPECT_TRUE(racer.keepWalking);
  Lift(0);
  EXPECT_FALSE(racer.keepWalking);
}

TEST_F(PlayerInputTest, AfterStopInputOnlyTheFingerAlreadyDownSteers) {
  parameters.controlType = ControlType::ChangeSpeed;
  Press(0);
  input.StopInput();
  MoveTo(0, 600);
  EXPECT_NEAR(racer.drag.x, 5, 1e-4f);
  Lift(0);
  EXPECT_FALSE(racer.keepWalking);

  Press(1);
  EXPECT_FALSE(input.readingTouch);
  EXPECT_FALSE(racer.keepWalking);
}

TEST_F(PlayerInputTest, ReleaseGuardEndsAPressWhoseEndWasLost) {
  Press(0);
  EXPECT_TRUE(racer.keepWalking);
  // The entry is replaced by a new began touch that is itself ignored,
  // then lifted: the followed end is never heard.
  Input::SetFrameTouches({Touch{0, TouchPhase::Began, kDown, {0, 0}}});
  Frame();
  EXPECT_TRUE(input.readingTouch);
  Input::SetFrameTouches({Touch{0, TouchPhase::Ended, kDown, {0, 0}}});
  Frame();
  EXPECT_FALSE(input.readingTouch);
  EXPECT_FALSE(racer.keepWalking);
}

TEST_F(PlayerInputTest, ControlTypeOutOfSetFailsAfterMeasuringAndSendsNothing) {
  parameters.controlType = static_cast<ControlType>(7);
  Press();
  MoveTo(0, 250);
  EXPECT_EQ(Log::ErrorCount(), 1u);
  EXPECT_NEAR(input.dragInput.x, 0.25f, 1e-5f);
  EXPECT_EQ(racer.drag, Vector2(0, 0));
}

TEST_F(PlayerInputTest, DoDragLimitsEachComponentAndSetsKeepWalking) {
  SetState(GameState::Menu);
  racer.DoDrag(Vector2(25, -3));
  EXPECT_EQ(racer.drag, Vector2(10, -3));
  EXPECT_TRUE(racer.keepWalking);
}

}  // namespace
}  // namespace hop
