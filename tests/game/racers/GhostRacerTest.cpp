// The ghost racer: posed from its run alone by the race's clock, drawn pale
// and see-through with its name, and nothing a racer or a query can meet.
#include <gtest/gtest.h>

#include "game/look/SceneLook.h"
#include "game/racers/CharacterPose.h"
#include "game/racers/GhostRacer.h"
#include "game/scenes/GameContent.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label3D.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Holds an empty "Race" object and one ghost built under it in SetUp. SetUp shows no run, so every
// test calls Show itself with the poses it needs.
class GhostRacerTest : public EngineFixture {
 protected:
  void SetUp() override {
    Resources::SetContentDir(HOP_CONTENT_DIR);
    root = &engine.ActiveScene().CreateObject("Race");
    ghost = &BuildGhost(root->transform());
  }
  // A run 1 s long: standing, then hopping forward along z, turning right.
  static std::vector<GhostPose> Run() {
    std::vector<GhostPose> poses;
    // The bound is inclusive: 61 poses make 60 steps of 1/60 s, so pose 60 falls at exactly 1 s.
    for (int i = 0; i <= 60; ++i) {
      GhostPose p;
      p.position = {0.1f * i, 0, 0.5f * i};
      p.heading = i * 1.5f;
      // The phase starts over every 20 poses. Pose 40, used below, therefore has phase 0, with
      // position (4, 0, 20) and heading 60 degrees.
      p.phase = (i % 20) / 20.0f;
      p.move = i < 10 ? GhostPose::Move::Wait : GhostPose::Move::Hop;
      poses.push_back(p);
    }
    return poses;
  }
  SceneObject* root = nullptr;
  GhostRacer* ghost = nullptr;
};

TEST_F(GhostRacerTest, HiddenUntilARunIsShownAndAfterItIsTakenOff) {
  EXPECT_FALSE(ghost->object().activeSelf());
  ghost->Show(Run(), "Ana", SceneLook::kMainRacer);
  EXPECT_TRUE(ghost->object().activeInHierarchy());
  EXPECT_EQ(ghost->label->text, "Ana");
  EXPECT_EQ(ghost->label->follow.Raw(), ghost->body.Raw());
  ghost->Hide();
  EXPECT_FALSE(ghost->object().activeSelf());
  // An empty run has no pose to stand in, so Show must leave the ghost inactive, whatever name it
  // is given.
  ghost->Show({}, "Nobody", SceneLook::kMainRacer);
  EXPECT_FALSE(ghost->object().activeSelf());
}

TEST_F(GhostRacerTest, APoseStandsForItsStepOfTheRun) {
  ghost->Show(Run(), "Ana", SceneLook::kMainRacer);
  struct Case {
    double seconds;
    int pose;
  } cases[] = {{-1, 0}, {0, 0}, {0.5 / 60, 0}, {1.0 / 60, 1}, {0.5, 30}, {1, 60}, {30, 60}};
  const std::vector<GhostPose> run = Run();
  for (const Case& c : cases) EXPECT_EQ(ghost->PoseAt(c.seconds), run[c.pose]) << c.seconds;
  EXPECT_NEAR(ghost->duration(), 1.0, 1e-6);
}

TEST_F(GhostRacerTest, ItStandsWhereItsPoseSaysAndItsBodyHops) {
  std::vector<GhostPose> run = Run();
  // With a run of one pose, the clock cannot pick another one, so the frame's result can be
  // compared with pose 40 exactly.
  ghost->Show({run[40]}, "Ana", SceneLook::kMainRacer);
  engine.Frame(kFrame);
  const Transform& t = ghost->transform();
  EXPECT_NEAR(glm::length(t.position() - run[40].position), 0, 1e-4f);
  const Vector3 forward = t.rotation() * Vector3(0, 0, 1);
  // Heading is measured from +z towards +x, hence atan2(x, z). For 60 degrees forward is about
  // (0.87, 0, 0.5).
  EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), run[40].heading, 1e-3f);
  const Vector3 squash = CharacterPose::HopScale(run[40].phase);
  // The squash goes on the body's own scale.
  EXPECT_NEAR(glm::length(Vector3(ghost->body->localScale) - squash), 0, 1e-5f);
}

TEST_F(GhostRacerTest, ItIsDrawnPaleAndSeeThroughWithoutAnOutline) {
  ghost->Show(Run(), "Ana", SceneLook::kMainRacer);
  const MeshRenderer& renderer = *ghost->body->object().GetComponent<MeshRenderer>();
  const Color c = SceneLook::RacerColor(renderer);
  EXPECT_FLOAT_EQ(c.a, GhostRacer::kAlpha);
  EXPECT_LT(c.a, 0.6f);
  // Paler than the racer it shows: every channel nearer to white.
  const Color racer = SceneLook::kMainRacer;
  EXPECT_GT(c.r + c.g + c.b, racer.r + racer.g + racer.b + 0.5f);
  SceneLook look;
  // Without this check a model with no parts would pass, as the loop below would compare nothing.
  ASSERT_TRUE(renderer.model && !renderer.model->empty());
  for (const ModelPart& part : renderer.model->parts) {
    const auto colour = look.PartColor(renderer, part);
    ASSERT_TRUE(colour);
    EXPECT_FLOAT_EQ(colour->a, GhostRacer::kAlpha) << part.material;
  }
}

TEST_F(GhostRacerTest, NothingCanMeetIt) {
  ghost->Show(Run(), "Ana", SceneLook::kMainRacer);
  engine.Frame(kFrame);
  EXPECT_TRUE(ghost->object().GetComponentsInChildren<Collider>().empty());
  // The frame above has posed the ghost, so the sphere is centred on where it now stands.
  const Vector3 at = ghost->transform().position() + Vector3(0, 0.5f, 0);
  EXPECT_TRUE(Physics::OverlapSphere(at, 2, ~0).empty());
}

}  // namespace
}  // namespace hop
