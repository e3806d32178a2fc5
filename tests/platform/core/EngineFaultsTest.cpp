// Edge cases of the frame, quitting and timed waits.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Counts the hooks it receives, by name.
struct Hooks : Behaviour {
  // Borrowed from the test. It must outlive the component, since the disable and destroy hooks
  // write to it too.
  std::vector<std::string>* log;
  explicit Hooks(std::vector<std::string>* l) : log(l) {}
  void OnFrame() override { log->push_back(name() + ":frame"); }
  void OnAfterFrame() override { log->push_back(name() + ":after"); }
  void OnFixedStep() override { log->push_back(name() + ":fixed"); }
  void OnDisabled() override { log->push_back(name() + ":disabled"); }
  void OnDestroyed() override { log->push_back(name() + ":destroyed"); }
  void OnQuit() override { log->push_back(name() + ":quit"); }
};

// In its frame step, destroys one object or one component (at the end of the frame).
struct Destroyer : Behaviour {
  Handle<SceneObject> object;
  Handle<Component> component;
  void OnFrame() override {
    if (object) Engine::Get().Destroy(*object);
    if (component) Engine::Get().Destroy(*component);
    // A handle stays true until the end of the frame, so both are cleared to ask for each destroy
    // just once.
    object = {};
    component = {};
  }
};

class EngineFaultsTest : public EngineFixture {
 protected:
  std::vector<std::string> log;
};

TEST_F(EngineFaultsTest, AnObjectDestroyedMidFrameGetsNoLaterHooksOfThatFrame) {
  // The victim can go in three ways: by itself, along with its parent, or by losing only its Hooks
  // component. The log must be the same for all three.
  enum class Target { Object, Parent, Component };
  for (Target target : {Target::Object, Target::Parent, Target::Component}) {
    engine.Reset();
    log.clear();
    Scene& scene = engine.ActiveScene();
    // Created before the victim so that its frame hook runs first; otherwise the victim would
    // already have logged its own frame hook.
    auto& destroyer = scene.CreateObject("destroyer").AddComponent<Destroyer>();
    auto& parent = scene.CreateObject("parent");
    auto& victim = scene.CreateObject("victim", &parent.transform());
    auto& hooks = victim.AddComponent<Hooks>(&log);
    // A first frame with nothing to destroy gets the start-up out of the way, and its lines are
    // then dropped. A frame of exactly one fixed step makes each object log one fixed hook.
    engine.Frame(Engine::kFixedStep);
    log.clear();
    if (target == Target::Object) destroyer.object = Handle<SceneObject>(victim);
    if (target == Target::Parent) destroyer.object = Handle<SceneObject>(parent);
    if (target == Target::Component) destroyer.component = Handle<Component>(hooks);
    engine.Frame(Engine::kFixedStep);
    // The fixed step ran before the destroy; nothing after it.
    EXPECT_EQ(log, (std::vector<std::string>{"victim:fixed", "victim:disabled", "victim:destroyed"}))
        << static_cast<int>(target);
  }
}

// One object destroyed at once while another waits for the end of the
// frame: the waiting one's subtree still gets no hooks, and once both are
// gone every other object runs as before.
TEST_F(EngineFaultsTest, AnObjectDestroyedAtOnceLeavesAnotherPendingOneHidden) {
  // Asks for the delayed destroy first, so the immediate one happens while the other object is
  // still pending.
  struct Both : Behaviour {
    Handle<SceneObject> now, later;
    void OnFrame() override {
      if (later) Engine::Get().Destroy(*later);
      if (now) Engine::Get().DestroyImmediate(*now);
      now = later = {};
    }
  };
  Scene& scene = engine.ActiveScene();
  auto& both = scene.CreateObject("both").AddComponent<Both>();
  auto& first = scene.CreateObject("first");
  first.AddComponent<Hooks>(&log);
  auto& second = scene.CreateObject("second");
  scene.CreateObject("child", &second.transform()).AddComponent<Hooks>(&log);
  engine.Frame(Engine::kFixedStep);
  log.clear();
  both.now = Handle<SceneObject>(first);
  both.later = Handle<SceneObject>(second);
  engine.Frame(Engine::kFixedStep);
  // The child logs no frame or after hook although it still exists at that point. The lines of
  // first come at once, in the middle of the frame, and those of the child at its end.
  EXPECT_EQ(log, (std::vector<std::string>{"first:fixed", "child:fixed", "first:disabled", "first:destroyed",
                                           "child:disabled", "child:destroyed"}));
  log.clear();
  // A new object must get all its hooks, which shows that nothing stays hidden once the pending
  // destroy is done.
  scene.CreateObject("third").AddComponent<Hooks>(&log);
  engine.Frame(Engine::kFixedStep);
  EXPECT_EQ(log, (std::vector<std::string>{"third:fixed", "third:frame", "third:after"}));
}

// A destroy inside another's hook takes its own objects out of the scene;
// the scene keeps every other object, in its order.
TEST_F(EngineFaultsTest, ADestroyInsideADestroyLeavesTheSceneInOrder) {
  // Destroys a second object from inside the destroy hook of the first, so the scene's list
  // changes while a removal is already under way.
  struct TakesAnother : Behaviour {
    Handle<SceneObject> other;
    void OnDestroyed() override {
      if (other) Engine::Get().DestroyImmediate(*other);
    }
  };
  Scene& scene = engine.ActiveScene();
  scene.CreateObject("a");
  auto& first = scene.CreateObject("first");
  scene.CreateObject("b");
  auto& second = scene.CreateObject("second");
  scene.CreateObject("child of second", &second.transform());
  scene.CreateObject("c");
  first.AddComponent<TakesAnother>().other = Handle<SceneObject>(second);
  engine.Frame(Engine::kFixedStep);
  engine.Destroy(first);
  // The end of this frame destroys first, whose hook takes second and its child along. Of a,
  // first, b, second, child and c, the scene must keep a, b and c in that order.
  engine.Frame(Engine::kFixedStep);
  std::vector<std::string> names;
  for (const auto& o : scene.objects()) names.push_back(o->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(EngineFaultsTest, QuitNotifiesEveryComponentEnabledOrNot) {
  Scene& scene = engine.ActiveScene();
  scene.CreateObject("running").AddComponent<Hooks>(&log);
  scene.CreateObject("disabled").AddComponent<Hooks>(&log).SetEnabled(false);
  auto& inactive = scene.CreateObject("inactive");
  inactive.AddComponent<Hooks>(&log);
  inactive.SetActive(false);
  // Drops whatever the setup logged, such as the hooks of disabling, so only the quit lines are
  // compared.
  log.clear();
  engine.Quit();
  EXPECT_EQ(log, (std::vector<std::string>{"running:quit", "disabled:quit", "inactive:quit"}));
}

// Marks `ended` when the routine's frame is destroyed, wherever it waits.
struct EndMarker {
  // Shared with the test, so the flag can still be read after the routine is gone.
  std::shared_ptr<bool> ended;
  ~EndMarker() { *ended = true; }
};

Sequence WaitsLong(std::shared_ptr<bool> ended) {
  // A local of the coroutine lives in its frame, so the marker's destructor runs even if the
  // routine is destroyed while suspended and never reaches its end.
  EndMarker marker{std::move(ended)};
  co_await Seconds(1000);
}

TEST_F(EngineFaultsTest, QuitDestroysSuspendedSequences) {
  auto ended = std::make_shared<bool>(false);
  auto& host = engine.ActiveScene().CreateObject("host").AddComponent<Behaviour>();
  host.StartSequence(WaitsLong(ended));
  // Lets the routine reach its wait. The check that one sequence is running keeps the test from
  // passing on a routine that never started or had already ended.
  engine.Frame(Engine::kFixedStep);
  ASSERT_EQ(engine.RunningSequences(), 1u);
  engine.Quit();
  EXPECT_TRUE(*ended);
  EXPECT_EQ(engine.RunningSequences(), 0u);
}

// The coroutine keeps only a reference to the result, so the caller's variable must live for as
// long as the routine can still resume.
Sequence WaitThenCount(float seconds, long long& resumedAt) {
  co_await Seconds(seconds);
  resumedAt = Engine::Get().frameCount();
}

TEST_F(EngineFaultsTest, TimedWaitsOfWholeStepsEndOnTheirStep) {
  // Each count is the wait divided by the frame length: 0.2 / 0.05 = 4, or 0.5 s at 60 frames a
  // second = 30. Many of these values have no exact float form, so a plain running sum could end a
  // wait one frame early or late.
  struct Case {
    float frame, wait;
    long long frames;
  } cases[] = {
      {Engine::kFixedStep, 1.0f, 50},
      {Engine::kFixedStep, 0.1f, 5},
      {Engine::kFixedStep, 0.7f, 35},
      {Engine::kFixedStep, 10.0f, 500},
      {0.05f, 0.2f, 4},
      {1 / 60.0f, 0.5f, 30},
  };
  for (const Case& c : cases) {
    // The result is compared with the engine's frame count, so that count has to start afresh for
    // each case.
    engine.Reset();
    long long resumedAt = -1;
    auto& host = engine.ActiveScene().CreateObject("host").AddComponent<Behaviour>();
    host.StartSequence(WaitThenCount(c.wait, resumedAt));
    // Stops as soon as the routine has resumed. The two spare frames let a late resume report its
    // real frame, while -1 means it did not resume at all.
    for (long long i = 0; i < c.frames + 2 && resumedAt < 0; ++i) engine.Frame(c.frame);
    EXPECT_EQ(resumedAt, c.frames) << c.wait << " s in frames of " << c.frame << " s";
  }
}

}  // namespace
}  // namespace hop
