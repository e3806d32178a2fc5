// The racer's motion at frame rates from 5 to 120 per second: the same
// falls, distances and wall clearance, and on a section turned by a
// trampoline the walls and the model's heading in the racer's own frame.
#include <cmath>
#include <string>
#include <vector>

#include "game/input/TouchManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "tests/support/RacerScene.h"

namespace hop::testing {
namespace {

constexpr float kFrameRates[] = {5, 10, 20, 30, 60, 120};

class RacerFrameRateTest : public RacerScene {
 protected:
  // Frames of 1/fps until `seconds` of game time have passed; `each` runs
  // before every frame.
  template <class F>
  void RunAt(float fps, float seconds, F each) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * fps)); i < n; ++i) {
      each();
      engine.Frame(1 / fps);
    }
  }
  void RunAt(float fps, float seconds) {
    RunAt(fps, seconds, [] {});
  }
};

TEST_F(RacerFrameRateTest, FallsAndDistancesAreTheSameAtAnyFrameRate) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> floors;  // z ranges
    bool falls;
  };
  // Hops end at z = 2, 4, ...
  const Case cases[] = {
      {"gap crossed mid-hop", {{-5, 2.5f}, {3.5f, 100}}, false},
      {"no floor at the second hop's end", {{-5, 3}}, true},
  };
  for (const Case& c : cases) {
    for (const float fps : kFrameRates) {
      SetUp();
      for (auto [from, to] : c.floors) AddFloor(from, to);
      PlayerManager& racer = StartRace();
      racer.DoPress();
      RunAt(fps, 2);
      const std::string label = std::string(c.name) + " at " + std::to_string(fps) + " fps";
      EXPECT_EQ(racer.falling, c.falls) << label;
      if (c.falls)
        EXPECT_NEAR(racer.transform().position().z, 4, 0.2f) << label;
      else
        EXPECT_NEAR(racer.transform().position().z, 8, 0.1f) << label;  // four hops in two seconds
      TearDown();
    }
  }
}

TEST_F(RacerFrameRateTest, TheSameSwipeSteersTheSameDistanceAtAnyFrameRate) {
  // A quarter of the screen's width to the right in half a second, held
  // there for another half: through the touch list, the dispatcher and the
  // drag steering, with the shipped gain and the shipped sideways curve.
  constexpr float kWidth = 720;
  constexpr float kSwipe = kWidth / 4;
  const float rates[] = {10, 30, 60, 120, 240};
  std::vector<float> moved;
  for (const float fps : rates) {
    SetUp();
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
    Screen::SetSize(static_cast<int>(kWidth), 1280);
    parameters().controlType = GameParameters::ControlType::ChangePosition;
    parameters().dragSensitivity = 1;
    parameters().speedDrag = 600;
    parameters().maxDragForce = 40;
    parameters().moveForwardCurve = Curve({{0, 0.6f, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 0.6f, 0, 0}});
    engine.ActiveScene().CreateObject("Touches").AddComponent<TouchManager>();
    AddFloor(-5, 100);
    PlayerManager& racer = StartRace();
    const Vector2 down(kWidth / 2, 900);
    Input::FingerDown(0, down);
    engine.Frame(1 / fps);
    float t = 0;
    RunAt(fps, 1, [&] {
      t += 1 / fps;
      Input::FingerMove(0, down + Vector2(kSwipe * std::min(1.0f, t / 0.5f), 0));
    });
    moved.push_back(racer.transform().position().x);
    Input::FingerUp(0);
    engine.Frame(1 / fps);
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
    TearDown();
  }
  // At 60 frames a second a quarter width moves 600 / 4 / 60 units at the
  // curve's full value; its mean over a hop is 0.9.
  EXPECT_NEAR(moved[2], 600.0f / 4 / 60 * 0.9f, 0.3f);
  for (std::size_t i = 0; i < moved.size(); ++i)
    EXPECT_NEAR(moved[i], moved[2], 0.05f * moved[2]) << rates[i] << " fps";
}

TEST_F(RacerFrameRateTest, AQuickerTempoEndsItsHopsWhereTheShippedPaceDoes) {
  // Released after a second, a racer stops at 0.95 of the hop it is in:
  // a quicker one is further on by then, but its hops end on the same grid.
  struct Case {
    float tempo;
    float stop;  // hop ends are two units apart
  };
  for (const Case c : {Case{1, 2 * 2.95f}, Case{1.2f, 2 * 3.95f}, Case{0.8f, 2 * 2.95f}}) {
    for (const float fps : {10.0f, 60.0f}) {
      SetUp();
      AddFloor(-5, 100);
      PlayerManager& racer = StartRace();
      racer.tempo = c.tempo;
      racer.DoPress();
      RunAt(fps, 1.3f);
      racer.DoRelease();
      RunAt(fps, 1);
      EXPECT_FALSE(racer.IsMoving);
      EXPECT_NEAR(racer.transform().position().z, c.stop, 0.15f) << c.tempo << " at " << fps << " fps";
      TearDown();
    }
  }
}

TEST_F(RacerFrameRateTest, NoSidewaysMoveEndsAFrameBeyondAWall) {
  // D = 0.5; the racer is steered hard towards a wall whose face is 2 away.
  for (const float fps : kFrameRates) {
    SetUp();
    AddFloor(-5, 50);
    AddWall(+1, 2);
    PlayerManager& racer = StartRace();
    float furthest = 0;
    RunAt(fps, 1.5f, [&] {
      racer.DoDrag(Vector2(60, 0));
      furthest = std::max(furthest, racer.transform().position().x);
    });
    furthest = std::max(furthest, racer.transform().position().x);
    const std::string label = std::to_string(fps) + " fps";
    EXPECT_LE(furthest, 2) << label;
    EXPECT_GT(racer.transform().position().x, 0.9f) << label;  // it did reach the wall
    TearDown();
  }
}

TEST_F(RacerFrameRateTest, OnATurnedSectionWallsAndHeadingFollowTheRacersOwnAxes) {
  constexpr float kYaw = 35;
  const float r = glm::radians(kYaw);
  const Vector3 right(std::cos(r), 0, -std::sin(r));
  for (const float fps : {10.0f, 60.0f}) {
    SetUp();
    SceneObject& floor = AddFloor(-50, 50);
    floor.transform().SetEulerAngles(Vector3(0, kYaw, 0));
    // A wall along the racer's heading, its face 0.3 to the racer's right.
    SceneObject& wall = engine.ActiveScene().CreateObject("Wall");
    wall.layer = kWallLayer;
    wall.transform().SetPosition(right * (0.3f + 0.5f));
    wall.transform().SetEulerAngles(Vector3(0, kYaw, 0));
    wall.AddComponent<BoxCollider>().size = Vector3(1, 20, 60);
    PlayerManager& racer = StartRace();
    racer.transform().SetEulerAngles(Vector3(0, kYaw, 0));
    racer.DoPress();
    RunAt(fps, 1);
    const std::string label = std::to_string(fps) + " fps";
    const Vector3 at = racer.transform().position();
    // Pushed out to the whole clearance, along its own side axis.
    EXPECT_NEAR(glm::dot(at, right), 0.3f - 0.5f, 1e-3f) << label;
    EXPECT_GT(glm::dot(at, racer.transform().forward()), 3) << label;
    // The model faces the way the racer walks.
    const Vector3 facing = racer.model->transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), kYaw, 1) << label;
    TearDown();
  }
}

}  // namespace
}  // namespace hop::testing
