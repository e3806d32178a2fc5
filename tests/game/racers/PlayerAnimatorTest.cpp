// The racer's animation driver: hop phase and the new-hop and finishing-hop
// notifications from the "Jump" state's normalized time, and the parameters
// it sets for the racer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/racers/PlayerAnimator.h"
#include "platform/anim/AnimationStateMachine.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// One-second states, so a normalized time is also seconds into the state.
const char* kModelGraph = R"({
  "parameters": [{"name": "walking", "type": "bool"},
                 {"name": "speed", "type": "float", "default": 1},
                 {"name": "restart", "type": "trigger"},
                 {"name": "victory", "type": "trigger"},
                 {"name": "lose", "type": "trigger"}],
  "layers": [{"defaultState": "Idle",
    "states": [{"name": "Idle", "length": 1, "loop": true},
               {"name": "Jump", "tag": "Jump", "length": 1, "loop": true},
               {"name": "Victory", "length": 1},
               {"name": "Lose", "length": 1}],
    "transitions": [
      {"from": "Idle", "to": "Jump", "duration": 0.5, "conditions": [{"parameter": "walking", "equals": true}]},
      {"from": "*", "to": "Victory", "conditions": [{"parameter": "victory"}]},
      {"from": "*", "to": "Lose", "conditions": [{"parameter": "lose"}]},
      {"from": "*", "to": "Idle", "conditions": [{"parameter": "restart"}]}]}]})";

// A sentinel that cannot clash with a real normalized time, since the times used here are never
// negative. FrameAt can compare it with == because callers pass this very constant.
constexpr float kOutside = -1;  // a frame outside the jump state

// Counts notifications. It is a Behaviour so that it can sit on a scene object and be destroyed
// with it, which the last test needs.
struct Counter : Behaviour {
  int calls = 0;
  void Count() { ++calls; }
};

class PlayerAnimatorTest : public EngineFixture {
 protected:
  // The two lists are static and outlive a test's objects, so they are emptied both before and
  // after each test. Otherwise a listener left by one test would still be on the list in the next.
  void SetUp() override { ClearLists(); }
  void TearDown() override {
    ClearLists();
    EngineFixture::TearDown();
  }
  static void ClearLists() {
    PlayerAnimator::OnNewJump.Clear();
    PlayerAnimator::OnFinishingJump.Clear();
  }

  // Holds the state machine still at `n` (or in Idle) for one frame of the driver.
  void FrameAt(float n) {
    // With speed 0 the engine's frame adds no time, so the driver sees exactly `n`. The speed
    // stays 0 afterwards: a test that needs the machine to run must set it back to 1.
    machine.speed = 0;
    if (n == kOutside)
      machine.Play("Idle");
    else
      machine.Play("Jump", 0, n);
    engine.Frame(kFrame);
  }

  // These members are initialized in the order they are declared, before SetUp runs. The model
  // needs the racer's transform, and the machine needs the model, so the order must be kept.
  SceneObject& racer = engine.ActiveScene().CreateObject("racer");
  SceneObject& model = engine.ActiveScene().CreateObject("model", &racer.transform());
  AnimationStateMachine& machine = model.AddComponent<AnimationStateMachine>(
      AnimationGraph::FromJson(Json::parse(kModelGraph), "model graph"));
  // Not set up here: each test calls Setup with the machine, except the one that checks a driver
  // without any.
  PlayerAnimator& driver = racer.AddComponent<PlayerAnimator>();
  Counter& listener = racer.AddComponent<Counter>();
  Counter& finishing = racer.AddComponent<Counter>();
};

struct HopFrame {
  float normalizedTime;  // or kOutside
  int newHops;           // notifications raised so far
  int finishingHops;
};

struct HopCase {
  const char* name;
  // Decides whether the first hop counts. A frame outside leaves the driver's last loop at -1, so
  // entering loop 0 is a new hop. A driver that has seen no frame starts at 0 and takes loop 0 as
  // already begun.
  bool enterFromOutside;  // a frame outside the jump state before the first one
  std::vector<HopFrame> frames;
};

TEST_F(PlayerAnimatorTest, RaisesHopNotificationsFromTheJumpStatesTime) {
  // Counts are running totals. In the first case 0.95 raises the finishing hop and 0.97 does not
  // raise it again; 1.1 is loop 1 and so a new hop, and 1.96 finishes it. In the third case the
  // step from 0.93 to 1.02 raises both notifications in a single frame.
  const HopCase cases[] = {
      {"loops",
       true,
       {{0.2f, 1, 0},
        {0.5f, 1, 0},
        {0.95f, 1, 1},
        {0.97f, 1, 1},
        {1.1f, 2, 1},
        {1.96f, 2, 2},
        {2.5f, 3, 2},
        {kOutside, 3, 2},
        {0.1f, 4, 2}}},
      {"a new driver starts at loop 0", false, {{0.1f, 0, 0}, {0.96f, 0, 1}, {1.0f, 1, 1}}},
      // A long frame passes the end of the hop on its way into the next one.
      {"crossing 0.95 into the next loop", false, {{0.5f, 0, 0}, {0.93f, 0, 0}, {1.02f, 1, 1}}},
      {"exactly 0.95 has passed", false, {{0.94f, 0, 0}, {0.95f, 0, 1}, {0.95f, 0, 1}}},
  };
  for (const HopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver for each case starts without the loop and finishing state of the case before.
    // The fixture's own driver is switched off so that it cannot add notifications to the same
    // static lists.
    PlayerAnimator& fresh = racer.AddComponent<PlayerAnimator>();
    driver.SetEnabled(false);
    // Setup must come before the subscriptions, because it empties the new-hop list.
    fresh.Setup(Handle<AnimationStateMachine>(machine));
    PlayerAnimator::OnNewJump.Subscribe(listener, &Counter::Count);
    PlayerAnimator::OnFinishingJump.Subscribe(finishing, &Counter::Count);
    listener.calls = finishing.calls = 0;
    if (c.enterFromOutside) FrameAt(kOutside);
    for (const HopFrame& f : c.frames) {
      FrameAt(f.normalizedTime);
      EXPECT_EQ(listener.calls, f.newHops) << "at " << f.normalizedTime;
      EXPECT_EQ(finishing.calls, f.finishingHops) << "at " << f.normalizedTime;
    }
    // The component stays on the racer, so it is disabled to keep it from raising hops in the next
    // case.
    fresh.SetEnabled(false);
    ClearLists();
  }
}

TEST_F(PlayerAnimatorTest, HopPhaseIsTheFractionOfTheCurrentLoop) {
  driver.Setup(Handle<AnimationStateMachine>(machine));
  EXPECT_EQ(driver.GetJumpAnimationNormalizedTime(), 0);
  // 2.25 is a quarter of the way through loop 2, so the phase is 0.25.
  FrameAt(2.25f);
  EXPECT_FLOAT_EQ(driver.GetJumpAnimationNormalizedTime(), 0.25f);
  FrameAt(kOutside);
  EXPECT_EQ(driver.GetJumpAnimationNormalizedTime(), 0);
  // Leaving the state resets the loop to -1, which makes the next entry count as a new hop even if
  // it is loop 0 again.
  EXPECT_EQ(driver.lastLoop, -1);
}

TEST_F(PlayerAnimatorTest, EnteringTheJumpStateCountsFromTheFirstFrameOfTheCrossFade) {
  driver.Setup(Handle<AnimationStateMachine>(machine));
  PlayerAnimator::OnNewJump.Subscribe(listener, &Counter::Count);
  FrameAt(kOutside);
  // FrameAt stopped the machine, and a stopped machine would not move through the cross-fade.
  machine.speed = 1;
  driver.SetWalk(true);
  engine.Frame(kFrame);  // the state machine starts the half-second cross-fade
  ASSERT_TRUE(machine.IsInTransition(0));
  // The hop is counted here, long before the half-second fade is over. The third frame must not
  // count it again, and by then the phase is one frame's time, as the state lasts one second.
  engine.Frame(kFrame);
  EXPECT_EQ(listener.calls, 1);
  engine.Frame(kFrame);
  ASSERT_TRUE(machine.IsInTransition(0));
  EXPECT_EQ(listener.calls, 1);
  EXPECT_NEAR(driver.GetJumpAnimationNormalizedTime(), kFrame, 1e-4f);
}

TEST_F(PlayerAnimatorTest, DoJumpRestartsTheHop) {
  driver.Setup(Handle<AnimationStateMachine>(machine));
  PlayerAnimator::OnNewJump.Subscribe(listener, &Counter::Count);
  FrameAt(1.5f);
  machine.speed = 0;
  // The loop goes from 1 back to 0, so a new hop is raised by a change of loop and not only by a
  // higher one. The machine is still stopped, which keeps the phase at exactly 0.
  driver.DoJump();
  engine.Frame(kFrame);
  EXPECT_EQ(listener.calls, 2);  // loop 1, then loop 0 again
  EXPECT_EQ(driver.GetJumpAnimationNormalizedTime(), 0);
}

TEST_F(PlayerAnimatorTest, SetupEmptiesOnlyTheNewHopList) {
  PlayerAnimator::OnNewJump.Subscribe(listener, &Counter::Count);
  PlayerAnimator::OnFinishingJump.Subscribe(finishing, &Counter::Count);
  driver.Setup(Handle<AnimationStateMachine>(machine));
  // Walking is switched on between the two calls to show that Setup also clears the driver's walk
  // flag.
  driver.SetWalk(true);
  driver.Setup(Handle<AnimationStateMachine>(machine));
  EXPECT_FALSE(driver.walk);
  EXPECT_EQ(PlayerAnimator::OnNewJump.size(), 0u);
  // A finishing-hop listener survives Setup, so it has to be unsubscribed by its owner.
  EXPECT_EQ(PlayerAnimator::OnFinishingJump.size(), 1u);
  PlayerAnimator::OnFinishingJump.Unsubscribe(finishing, &Counter::Count);
  EXPECT_EQ(PlayerAnimator::OnFinishingJump.size(), 0u);
}

TEST_F(PlayerAnimatorTest, RacerRequestsReachTheStateMachine) {
  driver.Setup(Handle<AnimationStateMachine>(machine));
  driver.SetWalk(true);
  driver.SetSpeed(1.75f);
  EXPECT_TRUE(driver.walk);
  EXPECT_TRUE(machine.GetBool("walking"));
  EXPECT_EQ(machine.GetFloat("speed"), 1.75f);

  struct Case {
    std::function<void(PlayerAnimator&)> operation;
    const char* state;
    // The driver's own flag, which is separate from the machine's "walking" parameter. Victory and
    // restart clear the flag, losing leaves it, and none of the three touches the parameter.
    bool walkAfter;
  } cases[] = {{[](PlayerAnimator& d) { d.DoVictory(); }, "Victory", false},
               {[](PlayerAnimator& d) { d.DoLose(); }, "Lose", true},
               {[](PlayerAnimator& d) { d.DoRestart(); }, "Idle", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Puts the machine back into "Jump", since the case before ended in another state. Its speed
    // must then be restored for the requested transition to run. These transitions give no
    // duration, and one frame is enough to arrive.
    FrameAt(0.5f);
    driver.SetWalk(true);
    machine.speed = 1;
    c.operation(driver);
    engine.Frame(kFrame);
    EXPECT_TRUE(machine.CurrentStateInfo(0).IsName(c.state));
    EXPECT_EQ(driver.walk, c.walkAfter);
    EXPECT_TRUE(machine.GetBool("walking"));  // the parameter stays as it was
  }
}

TEST_F(PlayerAnimatorTest, WithoutAStateMachineTheDriverWaits) {
  engine.Frame(kFrame);
  // Still the starting value 0, not the -1 that a frame outside the jump state would leave.
  EXPECT_EQ(driver.lastLoop, 0);
  EXPECT_EQ(driver.GetJumpAnimationNormalizedTime(), 0);
}

TEST_F(PlayerAnimatorTest, ADestroyedListenerFailsInsteadOfBeingCalled) {
  driver.Setup(Handle<AnimationStateMachine>(machine));
  // The listener gets an object of its own, so destroying it leaves the racer and its driver alive
  // to raise the notification.
  SceneObject& gone = engine.ActiveScene().CreateObject("gone");
  PlayerAnimator::OnFinishingJump.Subscribe(gone.AddComponent<Counter>(), &Counter::Count);
  engine.DestroyImmediate(gone);
  Log::Clear();
  FrameAt(0.5f);
  // 0.5 raises nothing and 0.96 passes the end of the hop, so the dead listener is reached once
  // and logs one error.
  FrameAt(0.96f);
  EXPECT_EQ(Log::ErrorCount(), 1u);
}

}  // namespace
}  // namespace hop
