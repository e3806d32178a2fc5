// The menu racer's idle hop: the pose follows game time alone (the same at
// every frame rate, held while the game is paused), lifts the racer in the
// air, squashes it as it lands, shrinks the shadow under it, and starts
// standing whenever it is shown again.
#include <gtest/gtest.h>

#include "game/ui/IdleHop.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

class IdleHopTest : public EngineFixture {
 protected:
  IdleHopTest() {
    Scene& scene = engine.ActiveScene();
    stage = &scene.CreateObject("Stage");
    racer = &scene.CreateObject("Racer", &stage->transform()).transform();
    shadow = &scene.CreateObject("Shadow", &stage->transform()).transform();
    hop = &stage->AddComponent<IdleHop>();
    hop->racer = racer;
    hop->shadow = shadow;
  }
  // Runs frames of `step` seconds until `seconds` of game time have passed.
  void RunFor(double seconds, float step) {
    const double end = engine.time() + seconds - 1e-9;
    while (engine.time() < end) engine.Frame(step);
  }

  SceneObject* stage = nullptr;
  Transform* racer = nullptr;
  Transform* shadow = nullptr;
  IdleHop* hop = nullptr;
};

TEST_F(IdleHopTest, HopsLandsSquashedAndRestsOncePerPeriod) {
  // A loop of 1.25 s (whose moments the 1/64 s frames reach exactly): in the
  // air for its first 0.5 s, squashed for the next 0.25 s.
  hop->period = 1.25f;
  struct Moment {
    double time;
    float lift, scaleX, scaleY, shadowScale;
  } moments[] = {
      {0.25, hop->height, 1, 1, 0.65f},                 // the top of the hop, round
      {0.625, 0, 1 + hop->squash, 1 - hop->squash, 1},  // mid-landing: widest and flattest
      {1.0, 0, 1, 1, 1},                                // standing still
      {1.5, hop->height, 1, 1, 0.65f},                  // the next hop's top
  };
  double at = 0;
  for (const Moment& m : moments) {
    RunFor(m.time - at, 1 / 64.0f);
    at = m.time;
    EXPECT_NEAR(racer->localPosition.y, m.lift, 0.05f) << m.time;
    EXPECT_NEAR(racer->localScale.x, m.scaleX, 1e-3f) << m.time;
    EXPECT_NEAR(racer->localScale.y, m.scaleY, 1e-3f) << m.time;
    EXPECT_NEAR(shadow->localScale.x, m.shadowScale, 1e-3f) << m.time;
  }
}

TEST_F(IdleHopTest, TheSameGameTimeGivesTheSamePoseAtAnyFrameRate) {
  IdleHop::Pose poses[2];
  int i = 0;
  for (float step : {1 / 64.0f, 1 / 8.0f}) {
    stage->SetActive(false);
    stage->SetActive(true);  // starts again from standing
    RunFor(1.75, step);
    poses[i++] = {racer->localPosition.y, racer->localScale.x, racer->localScale.y};
  }
  EXPECT_GT(poses[0].lift, 1) << "1.75 s is 0.35 s into the second loop: in the air";
  EXPECT_NEAR(poses[0].lift, poses[1].lift, 1e-3f);
  EXPECT_NEAR(poses[0].scaleX, poses[1].scaleX, 1e-5f);
  EXPECT_NEAR(poses[0].scaleY, poses[1].scaleY, 1e-5f);
}

TEST_F(IdleHopTest, APausedGameHoldsThePoseAndShowingAgainStartsStanding) {
  RunFor(0.2, 1 / 64.0f);
  const float lift = racer->localPosition.y;
  ASSERT_GT(lift, 1);
  engine.SetPaused(true);
  for (int i = 0; i < 30; ++i) engine.Frame(1 / 60.0f);
  EXPECT_EQ(racer->localPosition.y, lift);
  engine.SetPaused(false);

  stage->SetActive(false);
  stage->SetActive(true);
  EXPECT_EQ(racer->localPosition.y, 0);
  EXPECT_EQ(racer->localScale.x, 1);
}

}  // namespace
}  // namespace hop
