/*
 * Runs small scenes frame by frame and checks three behaviours that change how objects are placed
 * or how long they live. Each test builds objects through the shared engine, adds the behaviour,
 * then advances time with engine.Frame and reads the transforms, handles or error count. The
 * engine and the log are shared by the tests, so the fixture resets both before a test starts and
 * resets the engine again afterwards.
 */
#include <gtest/gtest.h>

#include "game/look/FollowGameObject.h"
#include "game/look/KeepRotation.h"
#include "game/look/ParticleSelfDestruct.h"
#include "platform/core/Engine.h"

namespace hop {
namespace {

class SmallSceneBehavioursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Reset();
    Log::Clear();
    Log::SetEcho(false);
  }
  void TearDown() override { engine.Reset(); }
  SceneObject& Create(const char* name, Transform* parent = nullptr) {
    return engine.ActiveScene().CreateObject(name, parent);
  }
  Engine& engine = Engine::Get();
};

TEST_F(SmallSceneBehavioursTest, KeepRotationFacesTheWorldAxesUnderATurnedParent) {
  auto& parent = Create("parent");
  parent.transform().SetEulerAngles({0, 90, 0});
  auto& child = Create("child", &parent.transform());
  child.AddComponent<KeepRotation>();
  engine.Frame(0.02f);
  EXPECT_LT(Quat::Angle(child.transform().rotation(), Quat::Identity()), 0.01f);
  // A second turn, now about three axes, shows that the world rotation is restored after later
  // changes too and not just once at the start.
  parent.transform().SetEulerAngles({30, 45, 10});
  engine.Frame(0.02f);
  EXPECT_LT(Quat::Angle(child.transform().rotation(), Quat::Identity()), 0.01f);
}

TEST_F(SmallSceneBehavioursTest, FollowGameObjectTakesTheTargetsPositionAtFixedSteps) {
  auto& target = Create("target");
  target.transform().SetPosition({1, 2, 3});
  auto& follower = Create("follower");
  follower.transform().SetEulerAngles({0, 30, 0});
  follower.AddComponent<FollowGameObject>().target = target;

  engine.Frame(0.01f);
  EXPECT_EQ(follower.transform().position(), Vector3(0, 0, 0)) << "no fixed step yet";
  // Two frames of 0.01 s add up to 0.02 s, which is enough for the first fixed step; one alone was
  // not.
  engine.Frame(0.01f);
  EXPECT_EQ(follower.transform().position(), Vector3(1, 2, 3));
  EXPECT_NEAR(follower.transform().eulerAngles().y, 30, 1e-3f);

  // With the target gone the follower keeps its last position, and the missing target must not be
  // logged as an error.
  Destroy(target);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(follower.transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(SmallSceneBehavioursTest, ParticleSelfDestructRemovesTheObjectAfterTheMainDuration) {
  struct Case {
    float duration;
    int frames;  // frames of 0.25 s after the one it is created in, up to the one that removes it
  };
  // With 0.25 s frames, 2 s takes 8 frames and 0.3 s takes 2, since 0.25 is too short and 0.5 is
  // enough. A duration of 0 gives 0 frames: the object must be gone by the end of the frame that
  // created it.
  for (const Case& c : {Case{2, 8}, Case{0, 0}, Case{0.3f, 2}}) {
    SCOPED_TRACE(c.duration);
    engine.Frame(0.25f);
    Handle<SceneObject> fx;
    // Created in the middle of a frame, as a played effect would be.
    auto& spawner = Create("spawner");
    struct Spawn : Behaviour {
      float duration;
      Handle<SceneObject>* out;
      Spawn(float d, Handle<SceneObject>* o) : duration(d), out(o) {}
      void OnFrame() override {
        if (*out) return;
        auto& object = Engine::Get().ActiveScene().CreateObject("fx");
        auto& effect = object.AddComponent<ParticleEffect>();
        effect.duration = duration;
        effect.Stop();  // stopping early changes nothing
        object.AddComponent<ParticleSelfDestruct>();
        *out = object;
        // The check at the top lets a new effect through as soon as the old one is gone, so the
        // spawner has to remove itself after one.
        Destroy(*this);
      }
    };
    spawner.AddComponent<Spawn>(c.duration, &fx);
    engine.Frame(0.25f);
    for (int i = 0; i < c.frames; ++i) {
      ASSERT_TRUE(fx) << "gone after " << i << " frames";
      engine.Frame(0.25f);
    }
    EXPECT_FALSE(fx);
  }
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(SmallSceneBehavioursTest, ParticleSelfDestructWithoutAnEffectLogsAFailure) {
  // No frame is run, so the error must be logged while the component is being added.
  Create("bare").AddComponent<ParticleSelfDestruct>();
  EXPECT_EQ(Log::ErrorCount(), 1u);
}

}  // namespace
}  // namespace hop
