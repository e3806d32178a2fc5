/*
 * Checks the order of a component's hooks and what a handle reports once its object is destroyed.
 * The hooks write lines into a log owned by the fixture, and one engine frame drives them. The
 * engine is a single shared instance, so it is reset before and after each test; the reset in
 * TearDown comes while the log still exists.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace hop {
namespace {

struct Recorder : Behaviour {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void OnCreated() override { log->push_back(name() + ":created"); }
  void OnEnabled() override { log->push_back(name() + ":enabled"); }
  void OnDisabled() override { log->push_back(name() + ":disabled"); }
  void OnStarted() override { log->push_back(name() + ":started"); }
  void OnFrame() override { log->push_back(name() + ":frame"); }
  void OnDestroyed() override { log->push_back(name() + ":destroyed"); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Log::Clear();
    Log::SetEcho(false);
  }
  void TearDown() override { Engine::Get().Reset(); }
  Engine& engine = Engine::Get();
  std::vector<std::string> log;
};

TEST_F(EngineTest, LifecycleOrder) {
  auto& a = engine.ActiveScene().CreateObject("a");
  a.AddComponent<Recorder>(&log);
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled", "a:started", "a:frame"}));
}

TEST_F(EngineTest, DestroyedHandleIsAbsent) {
  auto& a = engine.ActiveScene().CreateObject("a");
  Handle<SceneObject> h(a);
  engine.Destroy(a);
  // Destroy takes effect at the end of the frame, so the handle still holds here. Afterwards it
  // equals null, and using it throws.
  EXPECT_TRUE(h);
  engine.Frame(0.016f);
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == nullptr);
  EXPECT_THROW(h->SetActive(false), NullReferenceError);
}

}  // namespace
}  // namespace hop
