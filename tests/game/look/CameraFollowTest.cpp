// The race camera rig: markers under the racer, race framing, following
// rate and the end-of-race swing.
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/look/CameraFollow.h"
#include "platform/maths/Math.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(glm::length(actual - expected), 0, tolerance)
      << actual.x << ", " << actual.y << ", " << actual.z;
}
// The same turn whichever sign the quaternion has.
void ExpectSameTurn(const Quaternion& actual, const Quaternion& expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1, 1e-4f);
}

class CameraFollowTest : public EngineFixture {
 protected:
  CameraFollowTest() {
    Scene& scene = engine.ActiveScene();
    scene.CreateObject("Game manager").AddComponent<GameManager>();
    camera = &scene.CreateObject("Camera").transform();
    racer = &scene.CreateObject("Racer").transform();
    // At (2, 1, 10) and turned 90 degrees about y the racer faces +x, so its local offset (0, 3,
    // -5) is (-5, 3, 0) in the world and the race framing lies at (-3, 4, 10).
    racer->localPosition = Vector3(2, 1, 10);
    racer->SetEulerAngles(Vector3(0, 90, 0));
    rig = &scene.CreateObject("Rig").AddComponent<CameraFollow>();
    rig->cameraObj = camera;
    rig->target = racer;
    rig->offsetGameClose = Vector3(0, 3, -5);
    rig->rotationGameClose = Vector3(15, 0, 0);
    rig->offsetGameOver = Vector3(0, 1, 4);
    rig->rotationGameOver = Vector3(0, 160, 0);
    rig->speed = 2;
  }
  void SetState(GameState state) { GameManager::instance->gameState = state; }

  Transform* camera = nullptr;
  Transform* racer = nullptr;
  CameraFollow* rig = nullptr;
};

// Assigning camera and target is not enough: until Setup has run, the camera has to stay at the
// origin in each of these states.
TEST_F(CameraFollowTest, DoesNotMoveBeforeTheFirstSetup) {
  EXPECT_EQ(CameraFollow::instance.Raw(), rig);
  for (GameState state : {GameState::Menu, GameState::Game, GameState::GameOver}) {
    SetState(state);
    Run(0.2f);
    ExpectNear(camera->position(), Vector3(0, 0, 0));
  }
}

TEST_F(CameraFollowTest, SetupPutsTheCameraOnTheRaceFramingAndReusesTheMarkers) {
  // The second pass starts after an end-of-race swing, so it shows that Setup undoes the swing and
  // finds the two markers again; a second pair would make childCount 2.
  for (int race = 0; race < 2; ++race) {
    rig->Setup();
    // Behind the racer (turned to +x) and above it, looking down by 15 degrees.
    ExpectNear(camera->position(), Vector3(2 - 5, 4, 10));
    ExpectSameTurn(camera->rotation(), racer->rotation() * Quat::Euler(Vector3(15, 0, 0)));
    ASSERT_EQ(racer->childCount(), 1u);
    Transform& rotator = racer->GetChild(0);
    EXPECT_EQ(rotator.object().name, "Camera rotator");
    ASSERT_EQ(rotator.childCount(), 1u);
    EXPECT_EQ(rotator.GetChild(0).object().name, "Camera target position");
    rig->SetGameOver();
    Run(2);
  }
}

TEST_F(CameraFollowTest, FollowsAFractionOfTheWayEachFrame) {
  struct Case {
    float speed;
    float expectedX;  // after one frame of kFrame, the racer having moved 10 along x
  };
  // Setup returns the camera to x = -3 for each case, and the goal then moves to 7. One frame
  // covers speed x kFrame of those 10 units: none at speed 0, all at 1 / kFrame. Speed 100 also
  // ends at 7, so a large rate does not overshoot.
  for (const Case c : {Case{0, -3}, Case{2, -3 + 10 * 2 * kFrame}, Case{1 / kFrame, 7}, Case{100, 7}}) {
    racer->localPosition = Vector3(2, 1, 10);
    rig->speed = c.speed;
    rig->Setup();
    SetState(GameState::Game);
    racer->localPosition += Vector3(10, 0, 0);
    engine.Frame(kFrame);
    EXPECT_NEAR(camera->position().x, c.expectedX, 1e-3f) << "speed " << c.speed;
  }
}

TEST_F(CameraFollowTest, RaceFramingOverridesOtherMovesOnlyInStateGame) {
  rig->Setup();
  Transform& goal = rig->cameraTargetPos();
  for (GameState state : {GameState::Game, GameState::EndPhase}) {
    SetState(state);
    // Displaces the goal marker by hand. In Game the next frame writes offsetGameClose back over
    // it; in EndPhase the value stays, which leaves the marker free for other moves.
    goal.localPosition = Vector3(9, 9, 9);
    engine.Frame(kFrame);
    ExpectNear(goal.localPosition, state == GameState::Game ? rig->offsetGameClose : Vector3(9, 9, 9));
  }
}

TEST_F(CameraFollowTest, GameOverSwingsTheMarkersToTheEndFraming) {
  rig->Setup();
  SetState(GameState::GameOver);
  rig->SetGameOver();
  // Two frames beyond the duration, so that the last step of the swing has run in spite of
  // rounding in the summed frame times.
  Run(CameraFollow::kGameOverDuration + 2 * kFrame);
  ExpectNear(rig->cameraTargetPos().localPosition, rig->offsetGameOver);
  // The turn ends up on the rotator alone. The goal keeps its offset (0, 1, 4) without a turn of
  // its own and is carried about the racer by its parent's 160 degrees, to about (1.4, 1, -3.8) in
  // the racer's space.
  ExpectSameTurn(rig->cameraTargetPos().localRotation, Quaternion(1, 0, 0, 0));
  ExpectSameTurn(rig->cameraTargetRotator().localRotation, Quat::Euler(rig->rotationGameOver));

  // The next race starts from the race framing again.
  rig->Setup();
  ExpectSameTurn(rig->cameraTargetRotator().localRotation, Quaternion(1, 0, 0, 0));
  ExpectNear(rig->cameraTargetPos().localPosition, rig->offsetGameClose);
}

TEST_F(CameraFollowTest, HideDeactivatesTheCameraUntilTheNextSetup) {
  rig->Setup();
  rig->Hide();
  EXPECT_FALSE(camera->object().activeSelf());
  rig->Setup();
  EXPECT_TRUE(camera->object().activeSelf());
}

}  // namespace
}  // namespace hop

namespace hop {
namespace {

// The rig as authored: at the end of a won race the camera has swung round
// to stand in front of the racer, looking at it.
TEST(CameraFollowAuthored, TheEndFramingShowsTheRacerFromTheFront) {
  // Works without the fixture, so it resets the engine itself before and after. Offsets, rotations
  // and speed are left at the component's own defaults, because those are what is being tested.
  Engine& engine = Engine::Get();
  engine.Reset();
  Scene& scene = engine.ActiveScene();
  scene.CreateObject("Game manager").AddComponent<GameManager>();
  Transform& camera = scene.CreateObject("Camera").transform();
  Transform& racer = scene.CreateObject("Racer").transform();
  racer.localPosition = Vector3(1, 0, 20);
  auto& rig = scene.CreateObject("Rig").AddComponent<CameraFollow>();
  rig.cameraObj = &camera;
  rig.target = &racer;
  rig.Setup();
  EXPECT_LT(camera.position().z, racer.position().z) << "behind the racer during the race";
  GameManager::instance->gameState = GameState::GameOver;
  rig.SetGameOver();
  // 300 frames of 1/60 s make 5 seconds, time for the swing and for the camera that trails behind
  // it.
  for (int i = 0; i < 300; ++i) engine.Frame(1 / 60.0f);
  // Aims half a unit above the racer's origin. Between unit vectors the dot product is the cosine
  // of the angle, so the limit of 0.9 allows about 26 degrees off the line of view.
  const Vector3 toRacer = racer.position() + Vector3(0, 0.5f, 0) - camera.position();
  EXPECT_GT(camera.position().z, racer.position().z + 2) << "in front of the racer";
  EXPECT_GT(glm::dot(glm::normalize(toRacer), camera.forward()), 0.9f) << "looking at it";
  engine.Reset();
}

}  // namespace
}  // namespace hop
