// Trampoline jumps: a racer carried to the destination, turned to its
// orientation, with the speed lines pointing the way.
#include <gtest/gtest.h>

#include "tests/support/RacerScene.h"

namespace hop::testing {
namespace {

class TrampolineTest : public RacerScene {};

TEST_F(TrampolineTest, DirectionIsStraightWithinTwoUnits) {
  struct Case {
    float origin, destination;
    std::int32_t direction;
  };
  const Case cases[] = {{0, 1.99f, 0}, {0, -1.99f, 0}, {0, 2, 1}, {3, 1, -1}, {0, -7, -1}};
  for (const Case c : cases)
    EXPECT_EQ(PlayerManager::Direction(c.origin, c.destination), c.direction)
        << c.origin << " to " << c.destination;
}

TEST_F(TrampolineTest, WalkingOntoATrampolineCarriesTheRacerToItsDestination) {
  struct Case {
    bool rotateCamera;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SetUp();
    parameters().rotateCameraOnTrampolineJumps = c.rotateCamera;
    AddFloor(-5, 3);
    AddFloor(10, 30);
    const Vector3 destination(4, 0, 15);
    AddTrampoline(Vector3(0, 0.5f, 3), destination, 90);
    PlayerManager& racer = StartRace();
    racer.DoPress();
    Run(0.8f);  // reaches the trampoline in its second hop
    ASSERT_TRUE(racer.jumping) << c.rotateCamera;
    // Four units to the right: the right-hand lines play.
    EXPECT_TRUE(camera->animeSpeedLinesRight->isPlaying());
    EXPECT_FALSE(camera->animeSpeedLines->isPlaying());
    EXPECT_TRUE(racer.trampolineVFX->isPlaying());
    racer.DoRelease();

    // Look at the racer in the frame the jump ends, before it walks on.
    RunUntilLanded(racer);
    EXPECT_FALSE(racer.jumping);
    EXPECT_FALSE(camera->animeSpeedLinesRight->isPlaying());
    const Vector3 landed = racer.transform().position();
    EXPECT_NEAR(landed.x, destination.x, 1e-3f);
    EXPECT_NEAR(landed.z, destination.z, 1e-3f);
    // Either the racer itself or only its model turns to the destination.
    const Transform& turned = c.rotateCamera ? racer.transform() : racer.model->transform();
    EXPECT_NEAR(turned.eulerAngles().y, 90, 0.5f) << c.rotateCamera;
    EXPECT_EQ(std::abs(racer.transform().eulerAngles().y) < 0.5f, !c.rotateCamera) << c.rotateCamera;

    // Walking on follows the racer's own axes: turned, it heads along world +x.
    racer.DoPress();
    Run(0.5f);
    const Vector3 walked = racer.transform().position() - landed;
    EXPECT_GT(c.rotateCamera ? walked.x : walked.z, 1) << c.rotateCamera;
    TearDown();
  }
}

TEST_F(TrampolineTest, ATrampolineJumpEndsAFall) {
  PlayerManager& racer = StartRace(Vector3(0, 5, 0));
  Trampoline& trampoline = AddTrampoline(Vector3(0, 5, 0), Vector3(-3, 0, 8));
  AddFloor(6, 10);
  racer.StartFalling();
  racer.DoJump(trampoline);
  EXPECT_FALSE(racer.falling);
  EXPECT_TRUE(racer.jumping);
  EXPECT_TRUE(camera->animeSpeedLinesLeft->isPlaying());

  // A second trampoline abandons the first jump: only the new one finishes.
  Run(0.5f);
  const Vector3 secondAt = racer.transform().position();
  const Vector3 secondTo(secondAt.x + 1, 0, 9);  // straight ahead
  racer.DoJump(AddTrampoline(secondAt, secondTo));
  EXPECT_TRUE(camera->animeSpeedLines->isPlaying());
  EXPECT_FALSE(camera->animeSpeedLinesLeft->isPlaying());
  RunUntilLanded(racer);
  EXPECT_FALSE(racer.jumping);
  EXPECT_NEAR(racer.transform().position().x, secondTo.x, 1e-3f);
  EXPECT_NEAR(racer.transform().position().z, secondTo.z, 1e-3f);
}

TEST_F(TrampolineTest, GuidesMarkADestinationWithoutFloor) {
  struct Case {
    bool floorUnderDestination;
    std::size_t shapes;
  };
  for (const Case c : {Case{true, 3}, Case{false, 4}}) {
    SetUp();
    if (c.floorUnderDestination) AddFloor(5, 15);
    Trampoline& trampoline = AddTrampoline(Vector3(0, 0, 0), Vector3(0, 0.5f, 10));
    const std::vector<GuideShape> shapes = trampoline.Guides();
    ASSERT_EQ(shapes.size(), c.shapes);
    EXPECT_EQ(shapes[0].to, Vector3(0, 0.5f, 10));
    if (!c.floorUnderDestination) {
      EXPECT_EQ(shapes[3].kind, GuideShape::Kind::Sphere);
    }
    trampoline.jumpDestination = nullptr;
    EXPECT_TRUE(trampoline.Guides().empty());
    TearDown();
  }
}

}  // namespace
}  // namespace hop::testing
