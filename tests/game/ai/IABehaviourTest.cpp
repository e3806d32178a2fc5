// The AI controller on a small course built in code: its start delay, the
// coin or guide point it steers at, the guide graph it follows and the
// weighted branches it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ai/HelpAIPoint.h"
#include "game/ai/IABehaviour.h"
#include "game/common/BrivantUtils.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/flow/LevelManager.h"
#include "game/racers/PlayerManager.h"
#include "platform/maths/Random.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

constexpr int kCoinLayer = 9;
constexpr int kRacerLayer = 10;

// A point `distance` away from the origin on the ground, `degrees` to the
// right of +z.
Vector3 Ahead(float distance, float degrees) {
  const float r = degrees * 3.14159265f / 180;
  return {distance * std::sin(r), 0, distance * std::cos(r)};
}

class IABehaviourTest : public EngineFixture {
 protected:
  void SetUp() override {
    parameters.iaSpeedX = 180;  // the steering value is the angle in degrees
    parameters.maxDragForce = 1000;
    parameters.iaInitTime = 2;
    LayerManager::Instance().collectableMask = 1 << kCoinLayer;
    LayerManager::Instance().playerMask = 1 << kRacerLayer;
    director.SetEnabled(false);
    director.listLevels.emplace_back(level);
    level.startingPoint = Handle<HelpAIPoint>(start);
    racer.SetEnabled(false);  // only the test moves the racer
    racer.statePlayer = PlayerManager::StatePlayer::Movement;
    racerObject.layer = kRacerLayer;
    racerObject.AddComponent<SphereCollider>().radius = 0.25f;
    GameManager::instance->gameState = GameState::Game;
  }
  void TearDown() override {
    GameParameters::Unload();
    LayerManager::Unload();
    EngineFixture::TearDown();
  }
  // A frame, then the steering the racer's motion step asks for (the racer
  // itself is disabled).
  void Frame() {
    engine.Frame(kFrame);
    ai.SteerNow();
  }

  HelpAIPoint& Point(const Vector3& at, float probability = 100) {
    HelpAIPoint& p = engine.ActiveScene().CreateObject("point").AddComponent<HelpAIPoint>();
    p.transform().SetPosition(at);
    p.alternativeProbability = probability;
    return p;
  }
  SceneObject& Ball(const std::string& name, int layer, const Vector3& at, float radius) {
    SceneObject& o = engine.ActiveScene().CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(at);
    SphereCollider& s = o.AddComponent<SphereCollider>();
    s.radius = radius;
    s.isTrigger = layer == kCoinLayer;
    return o;
  }
  // Starts steering without the start delay (as after a checkpoint) and
  // lets the press happen.
  void StartNow() {
    ai.playerManager = Handle<PlayerManager>(racer);
    ai.StartBehaviour(false);
    Frame();
  }

  GameParameters& parameters = GameParameters::Instance();
  SceneObject& flow = engine.ActiveScene().CreateObject("flow");
  GameManager& gameManager = flow.AddComponent<GameManager>();
  GameDirector& director = flow.AddComponent<GameDirector>();
  LevelManager& level = engine.ActiveScene().CreateObject("level").AddComponent<LevelManager>();
  HelpAIPoint& start = Point({0, 0, 0});
  SceneObject& racerObject = engine.ActiveScene().CreateObject("racer");
  PlayerManager& racer = racerObject.AddComponent<PlayerManager>();
  IABehaviour& ai = racerObject.AddComponent<IABehaviour>();
};

TEST_F(IABehaviourTest, FirstPressAndSteeringComeAfterTheRandomisedStartDelay) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    Random::Seed(seed);
    racer.keepWalking = false;
    ai.Setup(racer);
    Run(1.55f);
    EXPECT_FALSE(racer.keepWalking);
    Run(0.9f);
    EXPECT_TRUE(racer.keepWalking);
    ai.Finish();
  }
}

TEST_F(IABehaviourTest, FinishDuringTheStartDelayMeansNoPressAndNoSteering) {
  const std::size_t before = engine.RunningSequences();
  ai.Setup(racer);
  Run(1);
  ai.Finish();
  EXPECT_EQ(ai.stateMovement, IABehaviour::StateMovement::Finish);
  EXPECT_EQ(engine.RunningSequences(), before);
  Run(3);
  EXPECT_FALSE(ai.SteerNow());
  EXPECT_FALSE(racer.keepWalking);
  EXPECT_EQ(racer.drag, Vector2(0, 0));
}

TEST_F(IABehaviourTest, SteersOnlyOnceTheStartDelayIsOver) {
  ai.Setup(racer);
  Run(1);
  EXPECT_FALSE(ai.SteerNow());
  Run(2);
  EXPECT_TRUE(ai.SteerNow());
}

TEST_F(IABehaviourTest, TheProfileRisesWithTheTierAndTheTuningCanTurnItOff) {
  ai.playerManager = Handle<PlayerManager>(racer);
  // All zero, as without profile values: the shipped pace, every fork drawn.
  parameters.iaTempoMin = parameters.iaTempoMax = parameters.iaTempoPerTier = 0;
  parameters.iaTempoMaxByTier.clear();
  parameters.iaSkillMin = parameters.iaSkillMax = parameters.iaSkillPerTier = 0;
  ai.DrawProfile(3);
  EXPECT_FLOAT_EQ(racer.tempo, 1);
  EXPECT_FLOAT_EQ(ai.skill, 0);
  parameters.iaTempoMin = 0.01f;
  parameters.iaTempoMax = 0.03f;
  parameters.iaTempoPerTier = 0.01f;
  parameters.iaSkillMin = 0.2f;
  parameters.iaSkillMax = 0.4f;
  parameters.iaSkillPerTier = 0.25f;
  for (int i = 0; i < 50; ++i) {
    ai.DrawProfile(0);
    EXPECT_GE(racer.tempo, 1.01f);
    EXPECT_LE(racer.tempo, 1.03f);
    EXPECT_GE(ai.skill, 0.2f);
    EXPECT_LE(ai.skill, 0.4f);
    ai.DrawProfile(4);
    EXPECT_GE(racer.tempo, 1.05f);
    EXPECT_LE(racer.tempo, 1.07f);
    EXPECT_FLOAT_EQ(ai.skill, 1);  // capped
  }
}

TEST_F(IABehaviourTest, ATiersOwnTempoTopShiftsItsRangeInPlaceOfTheRise) {
  ai.playerManager = Handle<PlayerManager>(racer);
  const GameParameters saved = parameters;
  parameters.iaTempoMin = -0.02f;
  parameters.iaTempoMax = 0.06f;
  parameters.iaTempoPerTier = 0.01f;
  // Tier 1's range tops out lower than tier 0's; tier 2 has no entry and
  // rises from tier 0's by the per-tier step.
  parameters.iaTempoMaxByTier = {0.06f, 0.04f};
  struct Case {
    std::int32_t tier;
    float low, high;
  };
  for (const Case c : {Case{0, 0.98f, 1.06f}, Case{1, 0.96f, 1.04f}, Case{2, 1.0f, 1.08f}}) {
    float lowest = 2, highest = 0;
    for (int i = 0; i < 200; ++i) {
      ai.DrawProfile(c.tier);
      lowest = std::min(lowest, racer.tempo);
      highest = std::max(highest, racer.tempo);
    }
    EXPECT_GE(lowest, c.low - 1e-5f) << "tier " << c.tier;
    EXPECT_LE(highest, c.high + 1e-5f) << "tier " << c.tier;
    // The draws fill the range.
    EXPECT_LT(lowest, c.low + 0.01f) << "tier " << c.tier;
    EXPECT_GT(highest, c.high - 0.01f) << "tier " << c.tier;
  }
  parameters = saved;
}

TEST_F(IABehaviourTest, AFullySkilledOpponentAlwaysTakesTheLikeliestWay) {
  HelpAIPoint& rare = Point({-10, 0, 10}, 30);
  HelpAIPoint& common = Point({10, 0, 10}, 70);
  start.nextPoints = {Handle<HelpAIPoint>(rare), Handle<HelpAIPoint>(common)};
  ai.playerManager = Handle<PlayerManager>(racer);
  ai.skill = 1;
  for (int i = 0; i < 200; ++i) {
    ai.nextHelpAIPoint = Handle<HelpAIPoint>(start);
    ai.GoCheckpoint();
    ASSERT_EQ(ai.nextHelpAIPoint, &common);
  }
}

TEST_F(IABehaviourTest, SteersAtTheNearestReachableCoinAheadOrElseAtTheTarget) {
  struct Case {
    const char* name;
    float yaw;  // the racer's heading, degrees right of +z
    Vector3 target;
    std::vector<Vector3> coins;
    std::vector<Vector3> racers;
    float angle;  // expected steering angle, degrees, right positive
  };
  const std::vector<Case> cases = {
      {"no coin, target dead ahead", 0, Ahead(20, 0), {}, {}, 0},
      {"no coin, target at right angles", 0, Ahead(20, 90), {}, {}, 90},
      {"coin 10 left beats a target on the right", 0, Ahead(20, 45), {Ahead(5, -10)}, {}, -10},
      {"coin 50 left is outside the cone", 0, Ahead(20, 45), {Ahead(5, -50)}, {}, 45},
      {"coin 45 right is inside the cone", 0, Ahead(20, -30), {Ahead(5, 45)}, {}, 45},
      {"coin behind (smaller z) is ignored", 90, Vector3(10, 0, 10), {Vector3(3, 0, -1)}, {}, -45},
      {"coin farther than the target is ignored", 0, Ahead(4, 30), {Ahead(5, -10)}, {}, 30},
      {"nearer of two coins decides", 0, Ahead(20, 45), {Ahead(7, 20), Ahead(5, -10)}, {}, -10},
      {"nearer of two coins decides, other order", 0, Ahead(20, 45), {Ahead(3, 20), Ahead(6, -10)}, {}, 20},
      {"coin behind a racer is skipped", 0, Ahead(20, 45), {Ahead(6, 0)}, {Ahead(3, 0)}, 45},
      {"coin beside a racer is taken", 0, Ahead(20, 45), {Ahead(6, 0)}, {Vector3(4, 0, 3)}, 0},
      // The angle is measured on the horizontal plane: height changes nothing.
      {"target dead ahead but above", 0, Ahead(20, 0) + Vector3(0, 3, 0), {}, {}, 0},
      {"coin dead ahead, 0.8 above the floor", 0, Ahead(20, 45), {Ahead(5, 0) + Vector3(0, 0.8f, 0)}, {}, 0},
      {"coin 10 left and above", 0, Ahead(20, 45), {Ahead(5, -10) + Vector3(0, 0.8f, 0)}, {}, -10},
  };
  StartNow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SceneObject*> placed;
    for (const Vector3& at : c.coins) placed.push_back(&Ball("coin", kCoinLayer, at, 0.5f));
    for (const Vector3& at : c.racers) placed.push_back(&Ball("other racer", kRacerLayer, at, 0.5f));
    racer.transform().SetEulerAngles(Vector3(0, c.yaw, 0));
    ai.nextTarget = c.target;
    racer.keepWalking = false;
    Frame();
    EXPECT_NEAR(racer.drag.x, c.angle, 0.01f);
    EXPECT_EQ(racer.drag.y, 0);
    EXPECT_TRUE(racer.keepWalking);
    for (SceneObject* o : placed) engine.DestroyImmediate(*o);
  }
}

TEST_F(IABehaviourTest, FollowsTheGuideGraphPointByPoint) {
  HelpAIPoint& a = Point({0, 0, 10});
  HelpAIPoint& b = Point({0, 2, 20});
  start.nextPoints = {Handle<HelpAIPoint>(a)};
  a.nextPoints = {Handle<HelpAIPoint>(b)};
  StartNow();
  EXPECT_EQ(ai.nextHelpAIPoint, &a);
  EXPECT_LE(BrivantUtils::Distance2D(ai.nextTarget, a.transform().position()), 4);

  // Reached on the horizontal plane, whatever the height: the next point is drawn.
  racer.transform().SetPosition(ai.nextTarget + Vector3(1, 30, 1));
  Frame();
  EXPECT_EQ(ai.nextHelpAIPoint, &b);
  EXPECT_LE(BrivantUtils::Distance2D(ai.nextTarget, b.transform().position()), 4);
  EXPECT_EQ(ai.nextTarget.y, 2);

  // The end of the way: the target stays and the racer keeps steering at it.
  const Vector3 last = ai.nextTarget;
  racer.transform().SetPosition(last + Vector3(0, 0, -5));
  Frame();
  EXPECT_NEAR(racer.drag.x, 0, 0.01f);
  racer.transform().SetPosition(last);
  Frame();
  EXPECT_EQ(ai.nextHelpAIPoint, &b);
  EXPECT_EQ(ai.nextTarget, last);
}

TEST_F(IABehaviourTest, AnAimPassedAsideCountsAsReachedOnceBehind) {
  HelpAIPoint& a = Point({0, 0, 10});
  HelpAIPoint& b = Point({0, 0, 30});
  start.nextPoints = {Handle<HelpAIPoint>(a)};
  a.nextPoints = {Handle<HelpAIPoint>(b)};
  StartNow();
  ASSERT_EQ(ai.nextHelpAIPoint, &a);
  const Vector3 aim = ai.nextTarget;
  // Level with the aim but 5 to its side: not reached, still aimed at.
  racer.transform().SetPosition(aim + Vector3(5, 0, -0.5f));
  Frame();
  EXPECT_EQ(ai.nextHelpAIPoint, &a);
  // Past it, 5 to its side: it lies behind, so the next point is drawn
  // instead of the racer steering back at it.
  racer.transform().SetPosition(aim + Vector3(5, 0, 1));
  Frame();
  EXPECT_EQ(ai.nextHelpAIPoint, &b);
  EXPECT_GT(ai.nextTarget.z, racer.transform().position().z);
}

TEST_F(IABehaviourTest, FirstDrawWithoutSuccessorKeepsTheOriginAsTarget) {
  racer.transform().SetPosition({0, 0, -10});
  StartNow();
  EXPECT_EQ(ai.nextTarget, Vector3(0, 0, 0));
  EXPECT_EQ(ai.nextHelpAIPoint, &start);
  EXPECT_NEAR(racer.drag.x, 0, 0.01f);
}

TEST_F(IABehaviourTest, BranchesAreTakenInProportionToTheirWeights) {
  HelpAIPoint& rare = Point({-10, 0, 10}, 30);
  HelpAIPoint& common = Point({10, 0, 10}, 70);
  start.nextPoints = {Handle<HelpAIPoint>(rare), Handle<HelpAIPoint>(common)};
  const auto authored = start.nextPoints;
  ai.playerManager = Handle<PlayerManager>(racer);
  Random::Seed(7);

  // Each draw offers each branch with its own chance and picks one of those offered:
  // rare 0.3 x (0.3 + 0.7 / 2), common 0.7 x (0.7 + 0.3 / 2), neither 0.7 x 0.3.
  const int draws = 20000;
  int rareCount = 0, commonCount = 0, none = 0;
  for (int i = 0; i < draws; ++i) {
    ai.nextHelpAIPoint = Handle<HelpAIPoint>(start);
    ai.nextTarget = Vector3(0, 0, 0);
    ai.GoCheckpoint();
    if (ai.nextHelpAIPoint == &rare) ++rareCount;
    if (ai.nextHelpAIPoint == &common) ++commonCount;
    if (ai.nextHelpAIPoint == &start) {
      ++none;
      EXPECT_EQ(ai.nextTarget, Vector3(0, 0, 0));
    }
  }
  EXPECT_NEAR(rareCount / double(draws), 0.195, 0.015);
  EXPECT_NEAR(commonCount / double(draws), 0.595, 0.015);
  EXPECT_NEAR(none / double(draws), 0.21, 0.015);
  EXPECT_EQ(start.nextPoints, authored);
}

TEST_F(IABehaviourTest, FinishReleasesAndStopsSteering) {
  start.nextPoints = {Handle<HelpAIPoint>(Point({0, 0, 20}))};
  StartNow();
  ai.nextTarget = Ahead(20, 90);
  Frame();
  EXPECT_NEAR(racer.drag.x, 90, 0.01f);
  ai.Finish();
  EXPECT_FALSE(racer.keepWalking);
  racer.drag = Vector2(0, 0);
  Run(1);
  EXPECT_FALSE(ai.SteerNow());
  EXPECT_EQ(racer.drag, Vector2(0, 0));
  EXPECT_FALSE(racer.keepWalking);
}

}  // namespace
}  // namespace hop
