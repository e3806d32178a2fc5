/*
 * Drives a small scene through fixed physics steps and checks which trigger contacts are reported,
 * to whom and how often. The fixture builds a racer and a coin, and a handler on each object
 * appends to one shared list, so the expected lists pin down the order of calls as well as their
 * number. Tests place the racer by a move request or through its transform, run one frame, then
 * compare the list. Contacts are found during the frame, so nothing is logged until it has run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace hop {
namespace {

// Writes "<own object>+<other object>" for every trigger contact it is told of.
struct ContactLog : Behaviour {
  // Not owned. The vector must outlive the component, which is why tests pass the fixture's list
  // or a local one.
  std::vector<std::string>* log;
  bool fail = false;
  explicit ContactLog(std::vector<std::string>* l) : log(l) {}
  void OnTriggerBegan(Collider& other) override {
    log->push_back(object().name + "+" + other.object().name);
    // Thrown after the entry is written, so a failing handler still shows in the log that it was
    // called.
    if (fail) throw std::runtime_error("contact handler failed");
  }
};

// A racer (kinematic body, solid sphere of radius 0.5) and a coin (trigger
// box of size 1) four units ahead of it.
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Log::Clear();
    Log::SetEcho(false);
    racer = &Object("racer", {0, 0, 0});
    body = &racer->AddComponent<KinematicBody>();
    racer->AddComponent<SphereCollider>().radius = 0.5f;
    coin = &Object("coin", {0, 0, 4});
    coin->AddComponent<BoxCollider>().isTrigger = true;
  }
  // Runs while the fixture's list still exists, so the scene's handlers are gone before the vector
  // they point to.
  void TearDown() override { Engine::Get().Reset(); }

  SceneObject& Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject(name, parent);
    // Set after parenting and used as a world position: a child placed at (0, 1, 0) under a racer
    // at the origin sits one unit above it.
    o.transform().SetPosition(position);
    o.AddComponent<ContactLog>(&log);
    return o;
  }
  // Moves the racer by a request and runs one frame of one fixed step.
  void MoveTo(const Vector3& position) {
    body->MovePosition(position);
    Engine::Get().Frame(Engine::kFixedStep);
  }

  std::vector<std::string> log;
  SceneObject* racer = nullptr;
  SceneObject* coin = nullptr;
  KinematicBody* body = nullptr;
};

using Told = std::vector<std::string>;

TEST_F(TriggerTest, MoveRequestsWaitForThePhysicsStep) {
  // Until a step has run, position() still gives the old place.
  body->MovePosition({0, 0, 2});
  body->MoveRotation(Quat::Euler({0, 90, 0}));
  EXPECT_EQ(body->position(), Vector3(0, 0, 0));
  Engine::Get().Frame(Engine::kFixedStep);
  EXPECT_NEAR(body->position().z, 2, 1e-6f);
  EXPECT_NEAR(Quat::Angle(body->rotation(), Quat::Euler({0, 90, 0})), 0, 1e-3f);
}

TEST_F(TriggerTest, ABodyThatIsNotKinematicDriftsByItsVelocity) {
  body->isKinematic = false;
  body->velocity = {0, 0, 10};
  Engine::Get().Frame(Engine::kFixedStep);
  // Speed 10 over one fixed step of 0.02 seconds gives 0.2 units.
  EXPECT_NEAR(body->position().z, 0.2f, 1e-5f);
  body->velocity = {};  // as a reset leaves it
  Engine::Get().Frame(Engine::kFixedStep);
  EXPECT_NEAR(body->position().z, 0.2f, 1e-5f);
}

TEST_F(TriggerTest, ANewContactIsToldOnceToBothSidesUntilTheySeparate) {
  MoveTo({0, 0, 2});
  EXPECT_EQ(log, Told{});
  // The coin's near face is at z = 3.5 and the sphere now reaches 3.2 + 0.5 = 3.7. At z = 2 it
  // reached only 2.5.
  MoveTo({0, 0, 3.2f});  // touching the coin now
  EXPECT_EQ(log, (Told{"racer+coin", "coin+racer"}));
  MoveTo({0, 0, 4});
  EXPECT_EQ(log.size(), 2u);
  // The sphere's rear is at 5.5, past the coin's far face at 4.5. This frame must run apart, or
  // the return to 4.5 would count as the same contact.
  MoveTo({0, 0, 6});  // apart
  MoveTo({0, 0, 4.5f});
  EXPECT_EQ(log, (Told{"racer+coin", "coin+racer", "racer+coin", "coin+racer"}));
}

TEST_F(TriggerTest, AColliderMovedBySettingItsTransformStillMeetsTriggers) {
  racer->transform().SetPosition({0, 0, 3.5f});
  Engine::Get().Frame(Engine::kFixedStep);
  EXPECT_EQ(log, (Told{"racer+coin", "coin+racer"}));
}

struct PairCase {
  const char* what;
  // The coin never has a body, so racerHasBody alone decides whether the pair has a moving side.
  bool racerTrigger, coinTrigger, racerHasBody;
  bool told;
};

TEST_F(TriggerTest, OnlyPairsWithATriggerAndAMovingColliderAreTold) {
  const PairCase cases[] = {
      {"moving solid, standing trigger", false, true, true, true},
      {"moving trigger, standing solid", true, false, true, true},
      {"moving trigger, standing trigger", true, true, true, true},
      {"moving solid, standing solid", false, false, true, false},
      {"standing trigger, standing solid", true, false, false, false},
      {"standing trigger, standing trigger", true, true, false, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Parts the pair left touching by the previous case. Without this frame the next overlap would
    // be an old contact and go unreported; the log is cleared afterwards so that it holds the
    // coming step alone.
    racer->transform().SetPosition({0, 0, 0});
    Engine::Get().Frame(Engine::kFixedStep);
    log.clear();
    racer->GetComponent<SphereCollider>()->isTrigger = c.racerTrigger;
    coin->GetComponent<BoxCollider>()->isTrigger = c.coinTrigger;
    body->SetEnabled(c.racerHasBody);
    racer->transform().SetPosition({0, 0, 4});
    Engine::Get().Frame(Engine::kFixedStep);
    EXPECT_EQ(!log.empty(), c.told);
  }
}

TEST_F(TriggerTest, AColliderBelowABodyIsMovingAndTellsItsOwnObject) {
  // With the sphere off, the child's capsule is the one collider of the racer that can meet the
  // coin.
  racer->GetComponent<SphereCollider>()->SetEnabled(false);
  SceneObject& model = Object("model", {0, 1, 0}, &racer->transform());
  auto& capsule = model.AddComponent<CapsuleCollider>();
  capsule.isTrigger = true;
  coin->GetComponent<BoxCollider>()->isTrigger = false;
  // The child keeps its offset of one unit up, so a racer at y = -1 puts it at (0, 0, 4), the
  // coin's centre.
  MoveTo({0, -1, 4});  // the model sits in the coin
  EXPECT_EQ(log, (Told{"model+coin", "coin+model"}));
}

TEST_F(TriggerTest, CollidersOfOneBodyDoNotTellEachOther) {
  // Both spheres share a centre and so overlap whatever their radii. The silence comes from their
  // common body, not from distance.
  SceneObject& model = Object("model", {0, 0, 0}, &racer->transform());
  model.AddComponent<SphereCollider>().isTrigger = true;
  Engine::Get().Frame(Engine::kFixedStep);
  EXPECT_EQ(log, Told{});
}

TEST_F(TriggerTest, OnlyRunningComponentsAreToldAndAFailureStopsNoOne) {
  // Three conditions in one contact: the racer's handler is disabled, the coin's first handler
  // throws, and its second must still be called. The exception ends up as one logged error instead
  // of leaving Frame.
  racer->GetComponent<ContactLog>()->SetEnabled(false);
  coin->GetComponent<ContactLog>()->fail = true;
  std::vector<std::string> second;
  coin->AddComponent<ContactLog>(&second);
  MoveTo({0, 0, 4});
  EXPECT_EQ(log, Told{"coin+racer"});
  EXPECT_EQ(second, Told{"coin+racer"});
  EXPECT_EQ(Log::ErrorCount(), 1u);
}

TEST_F(TriggerTest, AHandlerThatDisablesTheOtherSideEndsItsPart) {
  // The racer's handler takes the coin, as a pick-up does; the coin is not told.
  struct Taker : Behaviour {
    void OnTriggerBegan(Collider& other) override { other.object().SetActive(false); }
  };
  racer->AddComponent<Taker>();
  MoveTo({0, 0, 4});
  EXPECT_EQ(log, Told{"racer+coin"});
  EXPECT_FALSE(coin->activeSelf());
}

TEST_F(TriggerTest, APairWhoseColliderIsDestroyedIsForgotten) {
  MoveTo({0, 0, 4});
  EXPECT_EQ(PhysicsWorld::Get().touchingPairCount(), 1u);
  // The count must drop at once, with no frame in between.
  DestroyImmediate(*coin->GetComponent<BoxCollider>());
  EXPECT_EQ(PhysicsWorld::Get().touchingPairCount(), 0u);
  coin->AddComponent<BoxCollider>().isTrigger = true;  // a new collider in the same place
  log.clear();
  Engine::Get().Frame(Engine::kFixedStep);
  EXPECT_EQ(log, (Told{"racer+coin", "coin+racer"}));
}

}  // namespace
}  // namespace hop
