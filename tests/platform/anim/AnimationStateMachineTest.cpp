/*
 * Drives one animation state machine through engine frames and checks its current state,
 * normalized time and cross-fades. A test sets parameters or calls Play, lets time pass with Frame
 * or Run, then reads the state infos. Normalized time counts plays of the state's length, so 2.5
 * in a looping state is halfway through the third loop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// A racer-like graph: idle, a looping tagged hop whose speed follows a
// parameter, a victory that plays once.
const char* kRacer = R"({
  "parameters": [{"name": "walking", "type": "bool"},
                 {"name": "speed", "type": "float", "default": 1},
                 {"name": "restart", "type": "trigger"},
                 {"name": "victory", "type": "trigger"}],
  "layers": [{"defaultState": "Idle",
    "states": [{"name": "Idle", "length": 1, "loop": true},
               {"name": "Jump", "tag": "Jump", "length": 0.5, "loop": true, "speedParameter": "speed"},
               {"name": "Victory", "tag": "End", "length": 2}],
    "transitions": [
      {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "walking", "equals": true}]},
      {"from": "Jump", "to": "Idle", "exitTime": 0.95, "duration": 0.2,
       "conditions": [{"parameter": "walking", "equals": false}]},
      {"from": "*", "to": "Victory", "conditions": [{"parameter": "victory"}]},
      {"from": "*", "to": "Idle", "toSelf": true, "conditions": [{"parameter": "restart"}]}]}]})";

// The model is declared before the machine because members are initialised in that order and the
// machine is added to the model.
class AnimationStateMachineTest : public EngineFixture {
 protected:
  AnimationStateInfo Current() const { return machine.CurrentStateInfo(0); }
  SceneObject& model = engine.ActiveScene().CreateObject("model");
  AnimationStateMachine& machine =
      model.AddComponent<AnimationStateMachine>(AnimationGraph::FromJson(Json::parse(kRacer), "racer"));
};

TEST_F(AnimationStateMachineTest, StartsInTheDefaultState) {
  EXPECT_TRUE(Current().IsName("Idle"));
  EXPECT_FALSE(Current().IsTag("Jump"));
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0);
  EXPECT_FALSE(machine.IsInTransition(0));
  EXPECT_FALSE(machine.NextStateInfo(0).exists);
  EXPECT_FLOAT_EQ(machine.GetFloat("speed"), 1);
}

TEST_F(AnimationStateMachineTest, NormalizedTimeFollowsTheSpeeds) {
  // Expected is seconds * machineSpeed * speedParameter / 0.5, the length of Jump. The first row
  // gives 1.25 / 0.5 = 2.5 loops, the third 0.5 * 0.5 / 0.5 = 0.5, and a speed parameter of 0
  // holds the state at 0.
  struct Case {
    float machineSpeed, speedParameter, seconds, expected;
  } cases[] = {{1, 1, 1.25f, 2.5f}, {1, 2, 0.5f, 2}, {0.5f, 1, 0.5f, 0.5f}, {1, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    machine.speed = c.machineSpeed;
    machine.SetFloat("speed", c.speedParameter);
    // Keeps Jump playing past its exit time, as the way back to Idle needs walking to be false.
    machine.SetBool("walking", true);
    machine.Play("Jump");
    Run(c.seconds);
    EXPECT_TRUE(Current().IsTag("Jump"));
    EXPECT_NEAR(Current().normalizedTime, c.expected, 1e-4f);
  }
}

TEST_F(AnimationStateMachineTest, AStateThatDoesNotLoopStopsAtOne) {
  machine.Play("Victory", 0, 0.5f);
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0.5f);
  // Three seconds of a two-second state would take the time from 0.5 to 2, but without looping it
  // stays at 1.
  Run(3);
  EXPECT_FLOAT_EQ(Current().normalizedTime, 1);
}

TEST_F(AnimationStateMachineTest, ABoolStartsTheHopAtOnce) {
  machine.SetBool("walking", true);
  engine.Frame(kFrame);
  EXPECT_TRUE(Current().IsName("Jump"));
  // The frame that takes the transition enters Jump at 0; time counts from the next one, so 0.25 s
  // of a 0.5 s state then gives 0.5.
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0);
  Run(0.25f);
  EXPECT_NEAR(Current().normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimationStateMachineTest, ExitTimeWaitsForTheLoopAndTheCrossFadeReportsTheNextState) {
  machine.SetBool("walking", true);
  machine.Play("Jump");
  Run(0.6f);  // 1.2 loops: past this loop's exit time, so the release waits for the next one
  machine.SetBool("walking", false);
  Run(0.35f);  // 1.9
  EXPECT_FALSE(machine.IsInTransition(0));
  Run(0.05f);  // 2.0: the step went over 1.95
  EXPECT_TRUE(machine.IsInTransition(0));
  EXPECT_TRUE(Current().IsTag("Jump"));
  EXPECT_TRUE(machine.NextStateInfo(0).IsName("Idle"));
  // The fade lasts 0.2 s, so at 0.15 s both states are still advancing: Jump to 2.0 + 0.15 / 0.5 =
  // 2.3 and Idle, one second long, to 0.15.
  Run(0.15f);
  EXPECT_TRUE(machine.IsInTransition(0));
  EXPECT_NEAR(Current().normalizedTime, 2.3f, 1e-4f);
  EXPECT_NEAR(machine.NextStateInfo(0).normalizedTime, 0.15f, 1e-4f);
  Run(0.05f);
  EXPECT_FALSE(machine.IsInTransition(0));
  EXPECT_TRUE(Current().IsName("Idle"));
  // Idle keeps the time it gathered during the fade and does not start over when it becomes the
  // current state.
  EXPECT_NEAR(Current().normalizedTime, 0.2f, 1e-4f);
}

TEST_F(AnimationStateMachineTest, ATriggerIsConsumedByTheTransitionItFires) {
  machine.SetTrigger("victory");
  engine.Frame(kFrame);
  EXPECT_TRUE(Current().IsName("Victory"));
  EXPECT_FALSE(machine.GetBool("victory"));  // a trigger is not a bool: a warning, and false
  machine.SetTrigger("victory");             // any-state transitions do not go to the state playing
  Run(0.5f);
  EXPECT_TRUE(Current().IsName("Victory"));
  // The second victory trigger fired nothing and is still set. Left alone, it could send the
  // machine back to Victory once Idle is playing.
  machine.ResetTrigger("victory");
  machine.SetTrigger("restart");
  engine.Frame(kFrame);
  EXPECT_TRUE(Current().IsName("Idle"));
  Run(0.5f);
  EXPECT_TRUE(Current().IsName("Idle"));
}

// The restart transition has "toSelf" set, so it may fire while Idle is already playing and takes
// its time from 0.5 back to 0.
TEST_F(AnimationStateMachineTest, ATransitionToItselfRestartsTheState) {
  Run(0.5f);
  machine.SetTrigger("restart");
  engine.Frame(kFrame);
  EXPECT_TRUE(Current().IsName("Idle"));
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0);
}

TEST_F(AnimationStateMachineTest, PlayRestartsFromTheGivenTimeAndEndsACrossFade) {
  machine.Play("Jump");
  Run(0.5f);
  machine.Play("Jump", 0, 0.8f);
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0.8f);
  // 0.8 + 0.1 / 0.5 = 1.0, which passes 0.95.
  Run(0.1f);  // over the exit time, walking is off
  EXPECT_TRUE(machine.IsInTransition(0));
  machine.Play("Jump");
  EXPECT_FALSE(machine.IsInTransition(0));
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0);
}

TEST_F(AnimationStateMachineTest, AMachineOnAnInactiveObjectHolds) {
  machine.Play("Jump");
  model.SetActive(false);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Current().normalizedTime, 0);
  model.SetActive(true);
  Run(0.5f);
  // The half second spent inactive is not made up later: only the second one counts, 0.5 / 0.5 =
  // 1. The fade to Idle has begun by now, but Jump remains the current state until it ends.
  EXPECT_NEAR(Current().normalizedTime, 1, 1e-4f);
}

TEST_F(AnimationStateMachineTest, UnknownNamesWarnOnceAndBadLayersThrow) {
  machine.SetBool("walkin", true);
  machine.SetBool("walkin", true);
  machine.SetFloat("walking", 2);
  machine.Play("Fly");
  // One warning for the unknown parameter, however often it is set, one for setting a bool as a
  // float and one for the unknown state.
  EXPECT_EQ(Log::LinesOf(LogLevel::Warning).size(), 3u);
  EXPECT_NE(Log::LinesOf(LogLevel::Warning).front().find("walking, speed, restart, victory"),
            std::string::npos);
  EXPECT_TRUE(Current().IsName("Idle"));
  EXPECT_THROW(machine.CurrentStateInfo(1), IndexOutOfRangeError);
  EXPECT_THROW(machine.Play("Jump", -1), IndexOutOfRangeError);
}

// A name rebuilt from its integer id must reach the same parameter as the text does, so callers
// can store the id.
TEST_F(AnimationStateMachineTest, NamesKeptAsIdsFindTheSameParameters) {
  const std::int32_t walking = AnimationName("walking").id();
  machine.SetBool(AnimationName(walking), true);
  EXPECT_TRUE(machine.GetBool("walking"));
}

// After the reset the fixture's model and machine references must not be used; the test only runs
// a frame and looks at the log.
TEST_F(AnimationStateMachineTest, ResetDropsTheMachine) {
  engine.Reset();
  engine.Frame(kFrame);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
}  // namespace hop
