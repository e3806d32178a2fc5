// The main player's landing mark: where it stands, what it says about the
// floor there, and when it is shown.
#include <gtest/gtest.h>

#include "game/racers/LandingMark.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/RacerScene.h"

namespace hop::testing {
namespace {

class LandingMarkTest : public RacerScene {
 protected:
  PlayerManager& RacerWithMark() {
    PlayerManager& racer = StartRace();
    SceneObject& o = engine.ActiveScene().CreateObject("LandingMark");
    renderer = &o.AddComponent<MeshRenderer>();
    mark = &o.AddComponent<LandingMark>();
    mark->racer = Handle<PlayerManager>(&racer);
    racer.landingMark = Handle<LandingMark>(mark);
    return racer;
  }
  float MarkZ() const { return mark->transform().position().z; }

  MeshRenderer* renderer = nullptr;
  LandingMark* mark = nullptr;
};

// Hops of two units, at a steady pace: the floor is looked for from 0.95 of
// each hop on, so a hop from 0 ends at 1.9.
TEST_F(LandingMarkTest, AReleasedRacerStopsWhereTheMarkShowedAtEveryMomentOfTheHop) {
  AddFloor(-5, 100);
  for (const float into : {0.05f, 0.2f, 0.6f, 0.9f}) {
    PlayerManager& racer = RacerWithMark();
    racer.DoPress();
    Run(kHopSeconds + into);  // the second hop, `into` seconds in
    const float shown = MarkZ();
    racer.DoRelease();
    Run(1);
    ASSERT_FALSE(racer.IsMoving);
    // Within a frame's step (four units a second).
    EXPECT_NEAR(racer.transform().position().z, shown, 4 * kFrame + 1e-3f) << into << " s into the hop";
    EXPECT_FALSE(mark->open);
    EXPECT_TRUE(renderer->enabled());
    // Standing, it shows where the next hop would end.
    EXPECT_NEAR(MarkZ(), racer.transform().position().z + 1.9f, 1e-3f);
    Destroy(racer.object());
    Destroy(mark->object());
    engine.Frame(kFrame);
  }
}

TEST_F(LandingMarkTest, TheMarkTurnsOpenWhereTheHopWouldEndOverNoFloor) {
  // The floor ends at 2.5: the first hop ends on it, the second would not.
  AddFloor(-5, 2.5f);
  PlayerManager& racer = RacerWithMark();
  racer.DoPress();
  // Within a frame's step, as a released racer stops.
  Run(0.3f);
  EXPECT_NEAR(MarkZ(), 1.9f, 4 * kFrame + 1e-3f);
  EXPECT_FALSE(mark->open);
  Run(0.22f);  // into the second hop, still over the floor
  EXPECT_NEAR(MarkZ(), 3.9f, 4 * kFrame + 1e-3f);
  EXPECT_TRUE(mark->open);
}

TEST_F(LandingMarkTest, TheMarkHidesInATrampolineJumpAndOutsideTheRace) {
  AddFloor(-5, 100);
  PlayerManager& racer = RacerWithMark();
  engine.Frame(kFrame);
  EXPECT_TRUE(renderer->enabled());
  racer.jumping = true;
  engine.Frame(kFrame);
  EXPECT_FALSE(renderer->enabled());
  racer.jumping = false;
  manager->gameState = GameState::GameOver;
  engine.Frame(kFrame);
  EXPECT_FALSE(renderer->enabled());
}

}  // namespace
}  // namespace hop::testing
