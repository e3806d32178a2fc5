// The tutorial hand: one pass A to B to A with the sprites of each phase,
// the cyclic repeat until killed, a target read when the swipe starts, and
// a restart from A on every activation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ui/FingerSwipeAnim.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

class FingerSwipeAnimTest : public EngineFixture {
 protected:
  static constexpr float kStep = 1 / 64.0f;  // exact in binary

  FingerSwipeAnimTest() {
    Scene& scene = engine.ActiveScene();
    a = &scene.CreateObject("A").transform();
    b = &scene.CreateObject("B").transform();
    a->SetPosition({100, 200, 0});
    b->SetPosition({700, 200, 0});
    hand = &scene.CreateObject("Hand");
    hand->SetActive(false);
    icon = &scene.CreateObject("Icon", &hand->transform()).AddComponent<Image>();
    anim = &hand->AddComponent<FingerSwipeAnim>();
    anim->icon = icon;
    anim->fingerUp = Sprite{"UI/FingerUp", {}};
    anim->fingerTouching = Sprite{"UI/FingerTouching", {}};
    anim->handPositionA = a;
    anim->handPositionB = b;
  }
  // Activates the hand and runs until `seconds` after the activation.
  void Start() {
    hand->SetActive(true);
    started = engine.time();
  }
  void RunTo(double seconds) {
    while (engine.time() < started + seconds - 1e-9) engine.Frame(kStep);
  }
  Vector3 at() const { return icon->transform().position(); }
  const std::string& sprite() const { return icon->sprite.name; }

  Transform* a = nullptr;
  Transform* b = nullptr;
  SceneObject* hand = nullptr;
  Image* icon = nullptr;
  FingerSwipeAnim* anim = nullptr;
  double started = 0;
};

TEST_F(FingerSwipeAnimTest, OnePassGoesAToBToAIn2Point2SecondsThenHides) {
  icon->transform().SetPosition({0, 0, 0});
  Start();
  EXPECT_NEAR(at().x, 100, 1e-3f);  // placed at A at once
  struct Moment {
    double time;
    float x;  // < 0: between the points
    const char* sprite;
    bool active;
  };
  for (const Moment m : {Moment{0.2, 100, "UI/FingerUp", true}, Moment{0.5, -1, "UI/FingerTouching", true},
                         Moment{1.2, 700, "UI/FingerUp", true}, Moment{1.9, -1, "UI/FingerTouching", true},
                         Moment{2.3, 100, "UI/FingerTouching", false}}) {
    RunTo(m.time);
    if (m.x >= 0)
      EXPECT_NEAR(at().x, m.x, 1e-3f) << m.time;
    else
      EXPECT_TRUE(at().x > 100 && at().x < 700) << m.time << " at " << at().x;
    EXPECT_EQ(sprite(), m.sprite) << m.time;
    EXPECT_EQ(hand->activeSelf(), m.active) << m.time;
  }
}

TEST_F(FingerSwipeAnimTest, CyclicRepeatsUntilKilled) {
  anim->cyclic = true;
  Start();
  int arrivalsAtB = 0;
  bool atB = false;
  while (engine.time() < started + 7.0) {
    engine.Frame(kStep);
    const bool now = std::abs(at().x - 700) < 1e-3f;
    arrivalsAtB += now && !atB;
    atB = now;
  }
  EXPECT_EQ(arrivalsAtB, 3);  // one per 2.2 s pass
  EXPECT_TRUE(hand->activeSelf());

  anim->KillAnim();
  EXPECT_FALSE(hand->activeSelf());
  RunTo(8.0);  // a move under way may finish; nothing starts after it
  const Vector3 left = at();
  const std::string shown = sprite();
  RunTo(12.0);
  EXPECT_NEAR(at().x, left.x, 1e-3f);
  EXPECT_EQ(sprite(), shown);
}

TEST_F(FingerSwipeAnimTest, TheTargetIsReadWhenTheSwipeStarts) {
  Start();
  RunTo(0.15);  // lifted, waiting
  b->SetPosition({400, 500, 0});
  RunTo(1.2);
  EXPECT_NEAR(at().x, 400, 1e-3f);
  EXPECT_NEAR(at().y, 500, 1e-3f);
}

TEST_F(FingerSwipeAnimTest, ReactivatingRestartsAtAWithASingleAnimation) {
  Start();
  RunTo(0.9);  // halfway to B
  hand->SetActive(false);
  RunTo(1.0);
  Start();
  EXPECT_NEAR(at().x, 100, 1e-3f);
  // A stale animation would lift the hand at 1.1 s into the first run.
  RunTo(0.35);
  EXPECT_EQ(sprite(), "UI/FingerTouching");
  RunTo(1.2);
  EXPECT_NEAR(at().x, 700, 1e-3f);
  RunTo(2.3);
  EXPECT_FALSE(hand->activeSelf());
}

}  // namespace
}  // namespace hop
