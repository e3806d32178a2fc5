/*
 * Tests the engine by building objects in the active scene, attaching small probe components,
 * changing something, and running frames by hand with chosen lengths, so that frame numbers and
 * times can be predicted. The probes note what the engine calls on them, in a log or a counter,
 * and the tests compare those notes with the expected order or count. Destroy takes effect at the
 * end of a frame, so several tests look both before and after one. The transform tests read world
 * poses without running frames, and reset the shared engine themselves instead of using the
 * fixture. Probes and listeners hold pointers or references to a test's variables, so these must
 * last as long as the engine may still call them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Writes one "object:event" line per engine callback, so a single log shared by several recorders
// shows how their callbacks interleave. The log is borrowed and must outlive the component,
// because OnDestroyed writes to it too.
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

class EngineTest : public EngineFixture {
 protected:
  // A member, not a local of the test body: recorders still alive when the body returns have
  // somewhere to write their last lines.
  std::vector<std::string> log;
};

// Start belongs to the frame: the component is started just before its first frame step, after it
// has been created and enabled.
TEST_F(EngineTest, LifecycleOrder) {
  auto& a = engine.ActiveScene().CreateObject("a");
  a.AddComponent<Recorder>(&log);
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled", "a:started", "a:frame"}));
}

// Visiting the components in a tree meets the ones the list has, in its order:
// inactive ones only when asked for, none whose destroy is pending.
TEST_F(EngineTest, VisitingATreeMeetsWhatItsListHolds) {
  Scene& scene = engine.ActiveScene();
  auto& root = scene.CreateObject("root");
  root.AddComponent<Recorder>(&log);
  auto& off = scene.CreateObject("off", &root.transform());
  off.AddComponent<Recorder>(&log);
  scene.CreateObject("under off", &off.transform()).AddComponent<Recorder>(&log);
  auto& on = scene.CreateObject("on", &root.transform());
  on.AddComponent<Recorder>(&log);
  auto& going = on.AddComponent<Recorder>(&log);
  on.AddComponent<Recorder>(&log);
  // Switching off the parent also makes "under off" inactive in the hierarchy, though its own
  // switch was not touched.
  off.SetActive(false);
  // Only marks the component. No frame runs afterwards in this test, so it is still attached, with
  // its destroy pending, when the tree is visited.
  engine.Destroy(going);
  for (bool inactive : {false, true}) {
    std::vector<Recorder*> listed, visited;
    for (auto& r : root.GetComponentsInChildren<Recorder>(inactive)) listed.push_back(r.Raw());
    root.ForEachInChildren<Recorder>(inactive, [&](Recorder& r) { visited.push_back(&r); });
    EXPECT_EQ(visited, listed);
    // Six recorders were added: one each on root, off and "under off", and three on "on". Without
    // the pending one five remain, and without the two in the inactive branch three.
    EXPECT_EQ(visited.size(), inactive ? 5u : 3u);
  }
  // The root of the visit gets no exception: once it is inactive itself, a visit of active
  // components meets nothing, not even its own.
  root.SetActive(false);
  int seen = 0;
  root.ForEachInChildren<Recorder>(false, [&](Recorder&) { ++seen; });
  EXPECT_EQ(seen, 0);
}

// Runs a hook of its own in its frame step, after logging it.
struct Stepper : Recorder {
  // May be empty. It runs after the step has been logged, so whatever it sets off appears in the
  // log behind this component's own ":frame" line.
  std::function<void()> onFrame;
  using Recorder::Recorder;
  void OnFrame() override {
    Recorder::OnFrame();
    if (onFrame) onFrame();
  }
};

// The frame walks the components that run in creation order; one that
// begins to run during the walk gets its step in that frame when the walk
// has not passed its place yet, and in the next frame otherwise. Objects
// switched off and on again keep their place.
TEST_F(EngineTest, ComponentsThatBeginToRunInAFrameStepInTheirPlace) {
  // The components are added in the order a, b, c, which fixes their places. At first only a runs:
  // b waits for its object to become active and c is disabled.
  auto& a = engine.ActiveScene().CreateObject("a").AddComponent<Stepper>(&log);
  SceneObject& bObject = engine.ActiveScene().CreateObject("b");
  bObject.SetActive(false);
  auto& b = bObject.AddComponent<Stepper>(&log);
  auto& c = engine.ActiveScene().CreateObject("c").AddComponent<Stepper>(&log);
  c.SetEnabled(false);
  engine.Frame(kFrame);
  a.onFrame = [&] { c.SetEnabled(true); };
  c.onFrame = [&] { b.object().SetActive(true); };
  log.clear();
  engine.Frame(kFrame);
  // The walk is at a when c is enabled, so c is still ahead and gets its start and step in this
  // frame. It is at c when b's object becomes active; b's place, between a and c, has been passed,
  // so b is only created and enabled.
  EXPECT_EQ(log, (std::vector<std::string>{"a:frame", "c:enabled", "c:started", "c:frame", "b:created",
                                           "b:enabled"}));
  // Without this the hooks would go on switching c and b in the frames below.
  a.onFrame = c.onFrame = nullptr;
  log.clear();
  engine.Frame(kFrame);
  // b's pending start runs before the walk begins, hence ahead of a's step, and b then steps in
  // its place between a and c.
  EXPECT_EQ(log, (std::vector<std::string>{"b:started", "a:frame", "b:frame", "c:frame"}));
  a.object().SetActive(false);
  engine.Frame(kFrame);
  a.object().SetActive(true);
  log.clear();
  engine.Frame(kFrame);
  // Switching a back on does not start it a second time, nor does it move a behind b and c.
  EXPECT_EQ(log, (std::vector<std::string>{"a:frame", "b:frame", "c:frame"}));
}

// FindAll keeps a list per type from its first use: what was there before,
// what comes after and what is derived from the type are all listed, in
// creation order, and what was destroyed is not.
TEST_F(EngineTest, FindAllListsEveryComponentOfTheTypeInCreationOrder) {
  struct Base : Component {};
  struct Derived : Base {};
  struct Other : Component {};
  // Asks the engine afresh at every call, inactive components included, so the checks see the kept
  // list as it is at that moment.
  const auto names = [&] {
    std::vector<std::string> out;
    for (const Handle<Base>& b : engine.FindAll<Base>(true)) out.push_back(b->name());
    return out;
  };
  engine.ActiveScene().CreateObject("first").AddComponent<Base>();
  engine.ActiveScene().CreateObject("other").AddComponent<Other>();
  // The first FindAll for Base, made after "first" exists: the new list has to pick up earlier
  // components, and must leave out the unrelated Other.
  EXPECT_EQ(names(), std::vector<std::string>{"first"});
  SceneObject& second = engine.ActiveScene().CreateObject("second");
  second.AddComponent<Derived>();
  engine.ActiveScene().CreateObject("third").AddComponent<Base>();
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "third"}));
  Destroy(second);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "third"}));  // until the frame's end
  engine.Frame(kFrame);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(engine.FindAll<Other>().size(), 1u);
  // Reset has to empty the kept list without cutting it off from the engine: a component added
  // afterwards, even one of a derived type, must show up in it again.
  engine.Reset();
  EXPECT_TRUE(engine.FindAll<Base>(true).empty());
  engine.ActiveScene().CreateObject("again").AddComponent<Derived>();
  EXPECT_EQ(names(), std::vector<std::string>{"again"});
}

// A list kept from FindAll stays right while componentsVersion stays: every
// change that can alter FindAll's answer changes the number, and a frame in
// which nothing is added, removed or switched leaves it.
TEST_F(EngineTest, ComponentsVersionChangesWithWhatFindAllLists) {
  struct Marker : Component {};
  auto& a = engine.ActiveScene().CreateObject("a");
  auto& b = engine.ActiveScene().CreateObject("b");
  Marker& marker = a.AddComponent<Marker>();
  // The changes build on one another, so their order matters. As counts without and with inactive
  // ones, adding b's marker goes from (1, 1) to (2, 2). Moving a under the inactive b gives (0,
  // 2), destroying b's marker (0, 1), and destroying b takes its child a along, giving (0, 0).
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a component added", [&] { b.AddComponent<Marker>(); }},
      {"a component disabled", [&] { marker.SetEnabled(false); }},
      {"a component enabled", [&] { marker.SetEnabled(true); }},
      {"an object deactivated", [&] { a.SetActive(false); }},
      {"an object activated", [&] { a.SetActive(true); }},
      {"an object moved under an inactive one",
       [&] {
         b.SetActive(false);
         a.transform().SetParent(&b.transform());
       }},
      {"a component destroyed", [&] { Destroy(*b.GetComponent<Marker>()); }},
      {"an object destroyed now", [&] { DestroyImmediate(b); }},
  };
  for (const auto& [what, change] : changes) {
    const std::uint64_t before = engine.componentsVersion();
    const auto listed = [&] {
      // Both counts are needed: activity changes show only in the first, while the last two
      // changes show only in the second, since by then nothing is active.
      return std::pair(engine.FindAll<Marker>().size(), engine.FindAll<Marker>(true).size());
    };
    const auto was = listed();
    change();
    // Carries out the pending destroy of the component case. The check after the loop shows that a
    // plain frame leaves the number alone, so a difference found here comes from the change
    // itself.
    engine.Frame(kFrame);
    EXPECT_NE(engine.componentsVersion(), before) << what;
    EXPECT_NE(listed(), was) << what << " changes no list";
  }
  const std::uint64_t still = engine.componentsVersion();
  engine.Frame(kFrame);
  EXPECT_EQ(engine.componentsVersion(), still);
}

// A handle stays valid while the destroy is pending and turns absent at the frame's end. From then
// on it compares equal to null, and going through it throws instead of reaching the dead object.
TEST_F(EngineTest, DestroyedHandleIsAbsent) {
  auto& a = engine.ActiveScene().CreateObject("a");
  Handle<SceneObject> h(a);
  engine.Destroy(a);
  EXPECT_TRUE(h);
  engine.Frame(0.016f);
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == nullptr);
  EXPECT_THROW(h->SetActive(false), NullReferenceError);
}

}  // namespace
}  // namespace hop

namespace hop {
namespace {

struct Thrower : Behaviour {
  int frames = 0;
  void OnFrame() override {
    // Counted before the throw, so the number tells how often the engine called the step, although
    // no call ever completes.
    ++frames;
    throw std::runtime_error("boom");
  }
};

struct Named : Behaviour {
  std::vector<std::string> calls;
  bool RunNamedCall(std::string_view name) override {
    // Names it does not know go to the base class, which is how a delayed call to an unknown name
    // ends as a logged error.
    if (name != "Ping") return Behaviour::RunNamedCall(name);
    calls.push_back("Ping@" + std::to_string(Engine::Get().frameCount()));
    return true;
  }
};

class EngineFrameTest : public EngineFixture {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.0f);
  }
};

TEST_F(EngineFrameTest, AFailingStepIsLoggedAndTheFrameGoesOn) {
  auto& a = engine.ActiveScene().CreateObject("a");
  auto& thrower = a.AddComponent<Thrower>();
  std::vector<std::string> log;
  auto& b = engine.ActiveScene().CreateObject("b");
  b.AddComponent<Recorder>(&log);
  Frames(3);
  // A component that throws is not switched off: it is called again in the next frame, giving one
  // logged error for each of the three frames, while b, which comes after it, still steps every
  // time.
  EXPECT_EQ(thrower.frames, 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:frame"), 3);
  EXPECT_EQ(Log::ErrorCount(), 3u);
  EXPECT_NE(Log::Lines().back().text.find("Thrower on 'a'"), std::string::npos);
  EXPECT_NE(Log::Lines().back().text.find("boom"), std::string::npos);
  // The recorder on b points to a log local to this test and writes to it when destroyed, so b has
  // to go before the test returns.
  engine.DestroyImmediate(b);
}

TEST_F(EngineFrameTest, InactiveObjectsAndDisabledComponentsDoNotRun) {
  std::vector<std::string> log;
  auto& parent = engine.ActiveScene().CreateObject("p");
  auto& child = engine.ActiveScene().CreateObject("c", &parent.transform());
  parent.SetActive(false);
  auto& rec = child.AddComponent<Recorder>(&log);
  Frames(1);
  EXPECT_TRUE(log.empty()) << "created waits until the object is active in the hierarchy";
  parent.SetActive(true);
  // Activating the parent delivers both callbacks to the child at once, without waiting for a
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"c:created", "c:enabled"}));
  // Disabled before any frame has run on it while active, so it has not been started yet. The
  // start therefore comes after the second enabling, and creation is not repeated.
  rec.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(log.back(), "c:disabled");
  rec.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c:created", "c:enabled", "c:disabled", "c:enabled", "c:started",
                                           "c:frame"}));
  // Destroying the parent takes the child with it, and does so while the local log still exists.
  engine.DestroyImmediate(parent);
  EXPECT_EQ(log.back(), "c:destroyed");
}

// A coroutine keeps a reference parameter as a reference, so the vector must outlive the sequence.
// The frame number noted after each wait shows when the engine resumed it.
Sequence Waits(std::vector<std::string>& out) {
  out.push_back("start@" + std::to_string(Engine::Get().frameCount()));
  co_await NextFrame();
  out.push_back("frame@" + std::to_string(Engine::Get().frameCount()));
  co_await Seconds(0.1f);
  out.push_back("seconds@" + std::to_string(Engine::Get().frameCount()));
  co_await AfterFixedStep();
  out.push_back("fixed@" + std::to_string(Engine::Get().frameCount()));
}

TEST_F(EngineFrameTest, SequencesRunToTheirFirstWaitAndResumeOnTime) {
  std::vector<std::string> out;
  auto& host = engine.ActiveScene().CreateObject("host").AddComponent<Behaviour>();
  host.StartSequence(Waits(out));
  // StartSequence itself runs the body up to its first wait, before any frame.
  EXPECT_EQ(out, (std::vector<std::string>{"start@0"}));
  // The last wait ends in frame 8 because fixed steps are 0.02 s apart: frame 7 ends at about
  // 0.117 s and frame 8 at about 0.133 s, so the step due at 0.12 s falls in frame 8.
  Frames(10);
  // 0.1 s after frame 1 is reached at frame 7 (7/60 s > 1/60 + 0.1 s).
  EXPECT_EQ(out, (std::vector<std::string>{"start@0", "frame@1", "seconds@7", "fixed@8"}));
  EXPECT_EQ(engine.RunningSequences(), 0u);
}

// Ticks once when started and once per resumption, so after n frames the count is n + 1. It never
// ends by itself; the engine has to end it.
Sequence Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(EngineFrameTest, SequencesEndWithTheirHostAndCanBeStopped) {
  int a = 0, b = 0;
  auto& hostObject = engine.ActiveScene().CreateObject("host");
  auto& host = hostObject.AddComponent<Behaviour>();
  auto handle = host.StartSequence(Forever(a));
  host.StartSequence(Forever(b));
  hostObject.SetActive(false);  // an inactive host still runs its sequences
  Frames(2);
  // One tick from the start and two from the frames. After two more frames the stopped sequence
  // still has 3, while the other has reached 1 + 4 = 5.
  EXPECT_EQ(a, 3);
  host.StopSequence(handle);
  Frames(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  engine.Destroy(hostObject);
  Frames(2);
  EXPECT_EQ(b, 6) << "the frame of the destroy still resumes it";
  EXPECT_EQ(engine.RunningSequences(), 0u);
}

Sequence FailsLater() {
  // The wait moves the throw out of StartSequence and into a later frame, where the engine is the
  // one resuming the sequence.
  co_await NextFrame();
  throw std::runtime_error("sequence broke");
}

TEST_F(EngineFrameTest, AFailingSequenceIsLoggedAndEnds) {
  auto& host = engine.ActiveScene().CreateObject("host").AddComponent<Behaviour>();
  host.StartSequence(FailsLater());
  Frames(3);
  EXPECT_EQ(Log::ErrorCount(), 1u);
  EXPECT_NE(Log::Lines().back().text.find("sequence broke"), std::string::npos);
  EXPECT_EQ(engine.RunningSequences(), 0u);
}

TEST_F(EngineFrameTest, DelayedCallsRunByNameEvenWhenInactive) {
  auto& o = engine.ActiveScene().CreateObject("o");
  auto& named = o.AddComponent<Named>();
  // Due at 0.05 s, which is three frames of 1/60 s, hence "Ping@3". Switching the object off
  // afterwards does not hold the call back.
  named.CallLater("Ping", 0.05f);
  named.CallLater("Missing", 0.0f);
  o.SetActive(false);
  Frames(5);
  EXPECT_EQ(named.calls, (std::vector<std::string>{"Ping@3"}));
  ASSERT_EQ(Log::ErrorCount(), 1u);
  EXPECT_NE(Log::Lines().back().text.find("Missing"), std::string::npos);
  // The component is gone after the frames below, so its list of calls can no longer be read; the
  // handle and the error count are what remains to check.
  Handle<Named> h(named);
  named.CallLater("Ping", 0.01f);
  engine.Destroy(o);
  Frames(3);
  EXPECT_FALSE(h);
  EXPECT_EQ(Log::ErrorCount(), 1u) << "destruction cancels a delayed call";
}

TEST_F(EngineFrameTest, AsyncLoadWaitsForActivationAndUnloadKeepsSurvivors) {
  int built = 0;
  engine.RegisterScene("Level", [&](Scene& s) {
    ++built;
    s.CreateObject("keep");
    s.CreateObject("drop");
  });
  auto op = engine.LoadSceneAsync("Level");
  // Must be set before the first frame, so that the load cannot activate on its own. While held
  // back, its progress stays at 0.9 and the scene's builder does not run.
  op->allowActivation = false;
  Frames(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(built, 0) << "objects are created only when the scene activates";
  op->allowActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  Scene* level = engine.FindScene("Level");
  ASSERT_NE(level, nullptr);
  // Root objects come in the order the builder made them, so index 0 is "keep" and 1 is "drop".
  Handle<SceneObject> keep(level->RootObjects()[0]);
  Handle<SceneObject> drop(level->RootObjects()[1]);
  // Takes the object out of "Level" and into the "DontDestroyOnLoad" scene, which is why it
  // outlives the unload and that scene is the one still listed. The handle stays valid because it
  // is still the same object.
  engine.MarkSurvivor(*keep);
  engine.UnloadSceneAsync("Level");
  Frames(1);
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
  EXPECT_EQ(engine.LoadedSceneNames(), (std::vector<std::string>{"DontDestroyOnLoad"}));
}

// Both ways of loading answer an unknown name with null as well as a logged error, so a caller has
// to check the result before using it.
TEST_F(EngineFrameTest, UnknownSceneIsALoggedError) {
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(engine.LoadSceneNow("Nowhere"), nullptr);
  EXPECT_EQ(Log::ErrorCount(), 2u);
  EXPECT_NE(Log::Lines().back().text.find("Nowhere"), std::string::npos);
}

TEST_F(EngineFrameTest, FixedStepsFollowTheAccumulator) {
  struct Counter : Behaviour {
    int steps = 0;
    void OnFixedStep() override { ++steps; }
  };
  auto& c = engine.ActiveScene().CreateObject("c").AddComponent<Counter>();
  engine.Frame(0);  // starts the component
  Frames(60);       // one second: fifty fixed steps
  EXPECT_EQ(c.steps, 50);
  // A third of a second would hold 16 steps of 0.02 s, so the limit of 8 decides: 50 + 8 = 58.
  engine.Frame(1.0f);  // capped at 1/3 s and at 8 steps
  EXPECT_EQ(c.steps, 58);
}

TEST_F(EngineFrameTest, APlayedFrameIsSteppedInShortStepsAndDrawnOnce) {
  struct Counter : Behaviour {
    std::vector<float> steps;
    void OnFrame() override { steps.push_back(Time::deltaTime()); }
  };
  auto& c = engine.ActiveScene().CreateObject("c").AddComponent<Counter>();
  // Stage hooks outlive the test: the count they add to must too.
  static int drawn = 0;
  // A static initializer runs once per process, so repeating the test adds no second hook, which
  // would count every drawing twice.
  static const bool hooked = [] {
    Engine::Get().AddStageHook(FrameStage::Render, [](float) { ++drawn; });
    return true;
  }();
  (void)hooked;
  engine.Frame(0);  // starts the component
  struct Case {
    float seconds;
    std::size_t steps;
  };
  // A frame is split into equal steps no longer than about 1/30 s: 1/30 s stays whole, 0.1 s
  // becomes three steps, and 1/7 s becomes five of about 0.029 s, as four would be too long.
  for (const Case k : {Case{1 / 60.0f, 1}, Case{1 / 30.0f, 1}, Case{0.1f, 3}, Case{1 / 7.0f, 5}}) {
    c.steps.clear();
    drawn = 0;
    const double before = engine.time();
    const long long frames = engine.frameCount();
    engine.PlayFrame(k.seconds);
    // The frame count goes up by the steps taken, not by the frames played, whereas frameTime
    // below reports the length of the whole played frame.
    EXPECT_EQ(engine.frameCount() - frames, static_cast<long long>(k.steps));
    ASSERT_EQ(c.steps.size(), k.steps) << k.seconds;
    for (const float dt : c.steps)
      EXPECT_NEAR(dt, k.seconds / static_cast<float>(k.steps), 1e-5f) << k.seconds;
    EXPECT_NEAR(engine.time() - before, k.seconds, 1e-6) << k.seconds;
    EXPECT_FLOAT_EQ(engine.frameTime(), k.seconds);
    EXPECT_EQ(drawn, 1) << k.seconds;
  }
}

TEST(TransformTest, WorldAndLocalPoses) {
  Engine::Get().Reset();
  auto& scene = Engine::Get().ActiveScene();
  auto& parent = scene.CreateObject("parent");
  parent.transform().localPosition = {1, 0, 0};
  parent.transform().SetEulerAngles({0, 90, 0});
  auto& child = scene.CreateObject("child", &parent.transform());
  child.transform().localPosition = {0, 0, 2};
  const Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5);  // +z turned a quarter about y points to +x
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Passing true keeps the world pose, so without a parent the local position becomes the former
  // world position, x = 3.
  child.transform().SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().localPosition.x, 3, 1e-5);
  EXPECT_EQ(parent.transform().Find("child"), nullptr);
  auto& a = scene.CreateObject("a", &parent.transform());
  scene.CreateObject("b", &a.transform());
  // Find takes a path of names separated by slashes, going down one level for each name.
  ASSERT_NE(parent.transform().Find("a/b"), nullptr);
  EXPECT_EQ(parent.transform().Find("a/b")->object().name, "b");
  // The new parent lies below the transform being moved. Accepting it would close the hierarchy
  // into a ring, so the call is refused with an exception.
  EXPECT_THROW(parent.transform().SetParent(&a.transform()), std::invalid_argument);
  Engine::Get().Reset();
}

// World poses are kept between reads; every way of changing a transform or
// one above it must be seen by the next read.
TEST(TransformTest, KeptWorldPosesFollowEveryChange) {
  struct Case {
    const char* what;
    std::function<void(Transform& top, Transform& middle, Transform& leaf, Transform& other)> change;
    Vector3 expected;  // the leaf's world position afterwards
  };
  // Before a change the leaf stands at (0, 2, 0) + (1, 0, 3) = (1, 2, 3). Writing one axis in
  // place must be noticed just like assigning a whole vector. Under the other parent the middle
  // keeps its local pose, so x becomes 10 + 1 = 11.
  const Case cases[] = {
      {"nothing changes", [](auto&, auto&, auto&, auto&) {}, {1, 2, 3}},
      {"top moves",
       [](Transform& top, auto&, auto&, auto&) {
         top.localPosition = {5, 0, 0};
       },
       {6, 2, 3}},
      {"middle scales",
       [](auto&, Transform& middle, auto&, auto&) {
         // Scale acts on what lies below the middle, not on its own position: (0, 2, 0) + 2 * (1,
         // 0, 3) = (2, 2, 6).
         middle.localScale = {2, 2, 2};
       },
       {2, 2, 6}},
      {"top turns",
       [](Transform& top, auto&, auto&, auto&) {
         // The leaf's offset (1, 2, 3) turns a quarter about y: z goes to x and x to -z, giving
         // (3, 2, -1).
         top.SetEulerAngles({0, 90, 0});
       },
       {3, 2, -1}},
      {"one axis of the leaf",
       [](auto&, auto&, Transform& leaf, auto&) { leaf.localPosition.SetAxis(0, 7); },
       {7, 2, 3}},
      {"middle under another parent",
       [](auto&, Transform& middle, auto&, Transform& other) { middle.SetParent(&other, false); },
       {11, 2, 3}},
  };
  for (const Case& c : cases) {
    Engine::Get().Reset();
    auto& scene = Engine::Get().ActiveScene();
    auto& top = scene.CreateObject("top").transform();
    auto& middle = scene.CreateObject("middle", &top).transform();
    auto& leaf = scene.CreateObject("leaf", &middle).transform();
    auto& other = scene.CreateObject("other").transform();
    other.localPosition = {10, 0, 0};
    middle.localPosition = {0, 2, 0};
    leaf.localPosition = {1, 0, 3};
    // Taken before the position is read: working out and keeping a pose must not count as a change
    // when nothing has moved.
    const std::uint64_t before = leaf.worldVersion();
    EXPECT_EQ(leaf.position(), Vector3(1, 2, 3)) << c.what;  // read once, so it is kept
    c.change(top, middle, leaf, other);
    const Vector3 p = leaf.position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.what;
    EXPECT_NEAR(p.z, c.expected.z, 1e-5) << c.what;
    EXPECT_EQ(leaf.TransformPoint({0, 0, 0}), p) << c.what;
    if (std::string(c.what) == "nothing changes") {
      EXPECT_EQ(leaf.worldVersion(), before);
    }
  }
  Engine::Get().Reset();
}

// A world rotation can be read while the rest of the pose is out of date
// (a spinning coin reads its own each frame); a turn made after such a read,
// of the transform or one above it, must be seen by the next.
TEST(TransformTest, RotationsReadBeforeThePoseFollowLaterTurns) {
  struct Case {
    const char* what;
    std::function<void(Transform& top, Transform& leaf)> turn;
    // Both turns are about y, so the yaws simply add. The leaf starts at 10 degrees: a top turned
    // by 30 gives 40, and a leaf set to 20 gives 20 alone or 50 with the top.
    float yaw;  // the leaf's world yaw afterwards
  };
  const Case cases[] = {
      {"the top turns",
       [](Transform& top, auto&) {
         top.SetEulerAngles({0, 30, 0});
       },
       40},
      {"the leaf turns",
       [](auto&, Transform& leaf) {
         leaf.localRotation = Quat::Euler({0, 20, 0});
       },
       20},
      {"both turn",
       [](Transform& top, Transform& leaf) {
         leaf.localRotation = Quat::Euler({0, 20, 0});
         top.SetEulerAngles({0, 30, 0});
       },
       50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Get().Reset();
    auto& scene = Engine::Get().ActiveScene();
    auto& top = scene.CreateObject("top").transform();
    auto& leaf = scene.CreateObject("leaf", &top).transform();
    leaf.localRotation = Quat::Euler({0, 10, 0});
    top.localPosition = {1, 0, 0};  // the whole pose is out of date
    // Reads just the rotation, leaving the moved position unread, so that the turn comes while
    // only part of the pose is up to date.
    EXPECT_NEAR(leaf.eulerAngles().y, 10, 1e-3);
    c.turn(top, leaf);
    EXPECT_NEAR(leaf.eulerAngles().y, c.yaw, 1e-3);
    EXPECT_NEAR(leaf.forward().x, std::sin(glm::radians(c.yaw)), 1e-5);
    // Compared exactly, not within a tolerance: the rotation read by itself and the one in the
    // full pose must be the same value.
    EXPECT_EQ(leaf.rotation(), leaf.World().rotation);
  }
  Engine::Get().Reset();
}

}  // namespace
}  // namespace hop

namespace hop {
namespace {

class EnginePauseTest : public EngineFixture {};

// Frames asked for while paused are dropped, not saved up: after 100 of them, the first frame
// after the pause adds a single kFrame to the time and a single tick to the sequence.
TEST_F(EnginePauseTest, APausedEngineRunsNothingAndKeepsItsTime) {
  int ticks = 0;
  auto& host = engine.ActiveScene().CreateObject("host").AddComponent<Behaviour>();
  host.StartSequence(Forever(ticks));
  std::vector<bool> told;
  const auto id = engine.onPauseChanged.Subscribe([&](bool paused) { told.push_back(paused); });
  Run(0.5f);
  const double time = engine.time();
  const long long frames = engine.frameCount();
  const int ticksBefore = ticks;

  engine.SetPaused(true);
  engine.SetPaused(true);  // no change, not told again
  for (int i = 0; i < 100; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(engine.paused());
  EXPECT_EQ(engine.time(), time);
  EXPECT_EQ(engine.frameCount(), frames);
  EXPECT_EQ(ticks, ticksBefore);

  engine.SetPaused(false);
  engine.Frame(kFrame);
  EXPECT_NEAR(engine.time(), time + kFrame, 1e-6);
  EXPECT_EQ(ticks, ticksBefore + 1);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // The listener refers to the local vector, so it has to be removed before that vector goes out
  // of scope.
  engine.onPauseChanged.Unsubscribe(id);
}

}  // namespace
}  // namespace hop
