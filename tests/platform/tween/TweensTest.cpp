/*
 * Runs tweens through engine frames and checks where the target ends up, what state the Tween
 * handle reports and what was logged. Starting a tween returns a handle that takes ease, delay and
 * completion callback by chaining; time then moves only through Run or engine.Frame. Time is
 * checked clearly before or after an end where rounding of summed frame steps could matter. A
 * tween can end by completing, by being killed, by losing its target or by being refused, and only
 * completing calls the callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FadingGroup.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// The box is the transform of the object, so object must be declared before it: members are
// initialised in that order.
class TweensTest : public EngineFixture {
 protected:
  SceneObject& object = engine.ActiveScene().CreateObject("box");
  Transform& box = object.transform();
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
  struct Case {
    Ease ease;
    // The eased value at half time. OutQuad gives 1 - 0.5 * 0.5 = 0.75, InCubic 0.5 cubed = 0.125,
    // and InBack is negative because it first pulls back below its start.
    float half;
  } cases[] = {{Ease::Linear, 0.5f},     {Ease::OutQuad, 0.75f},  {Ease::InCubic, 0.125f},
               {Ease::InOutCubic, 0.5f}, {Ease::InOutSine, 0.5f}, {Ease::InBack, -0.0876975f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(ApplyEase(c.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(ApplyEase(c.ease, 1), 1, 1e-6f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
  }
}

TEST_F(TweensTest, EachKindReachesItsValueAndCompletesOnce) {
  auto& child = engine.ActiveScene().CreateObject("child", &box);
  // The shifted parent tells world from local space: moving to world x 1 needs a local x of -9,
  // while a local move to 1 ends at world x 11.
  box.localPosition = {10, 0, 0};
  auto& group = object.AddComponent<FadingGroup>();
  Transform& c = child.transform();
  struct Case {
    const char* name;
    // Each tween is started inside a function, so it begins when its turn comes in the loop rather
    // than while the table is built. All the cases but the fade work on the same child, one after
    // the other.
    std::function<Tween()> start;
    std::function<void()> expectEnd;
  } cases[] = {
      {"move",
       [&] {
         return Tweens::Move(c, {1, 2, 3}, 1);
       },
       [&] {
         ExpectNear(c.position(), {1, 2, 3});
       }},
      {"local move",
       [&] {
         return Tweens::LocalMove(c, {1, 2, 3}, 1);
       },
       [&] {
         ExpectNear(c.localPosition, {1, 2, 3});
       }},
      {"rotate", [&] { return Tweens::Rotate(c, Vector3(0, 90, 0), 1); },
       [&] {
         EXPECT_LT(Quat::Angle(c.rotation(), Quat::Euler({0, 90, 0})), 0.01f);
       }},
      {"local rotate",
       [&] {
         return Tweens::LocalRotate(c, Quat::Euler({30, 0, 0}), 1);
       },
       [&] {
         EXPECT_LT(Quat::Angle(c.localRotation, Quat::Euler({30, 0, 0})), 0.01f);
       }},
      {"scale", [&] { return Tweens::Scale(c, 0.3f, 1).SetEase(Ease::InBack); },
       [&] {
         ExpectNear(c.localScale, {0.3f, 0.3f, 0.3f});
       }},
      {"fade", [&] { return Tweens::Fade(group, 0.25f, 1); }, [&] { EXPECT_FLOAT_EQ(group.alpha, 0.25f); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int completions = 0;
    Tween t = k.start().OnComplete([&] { ++completions; });
    // The tweens last one second. This stops just short of the end, and the next 0.1 carries the
    // time just past it.
    Run(0.95f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    Run(0.1f);
    k.expectEnd();
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweensTest, DelayHoldsTheStartAndTheDefaultEaseIsOutQuad) {
  Tweens::LocalMove(box, {4, 0, 0}, 1).SetDelay(0.5f);
  box.localPosition = {0, 0, 0};
  Run(0.5f);
  // The delay has only now run out, so the box has not left its start.
  EXPECT_NEAR(box.localPosition.x, 0, 1e-4f);
  Run(0.5f);
  // Half of the one-second move has passed, and OutQuad is at 0.75 there, so x is 3; a linear ease
  // would give 2.
  EXPECT_NEAR(box.localPosition.x, 4 * 0.75f, 1e-4f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(box.localPosition.x, 4);
}

TEST_F(TweensTest, StartValueIsReadWhenTheDelayEnds) {
  Tweens::LocalMove(box, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  box.localPosition = {6, 0, 0};
  Run(0.75f);
  // The delay ends at 0.5 with x at 6, and half of the move follows: 6 + (10 - 6) * 0.5 = 8. A
  // start value taken at creation would give 5.
  EXPECT_NEAR(box.localPosition.x, 8, 1e-4f);
}

TEST_F(TweensTest, RotationTurnsTheShortestWay) {
  box.SetLocalEulerAngles({0, 350, 0});
  Tweens::LocalRotate(box, Vector3(0, 10, 0), 1).SetEase(Ease::Linear);
  Run(0.5f);
  // From 350 to 10 degrees the short way is 20 degrees through 0, so halfway is no rotation. The
  // long way round would be at 180.
  EXPECT_LT(Quat::Angle(box.localRotation, Quat::Identity()), 0.01f);
}

TEST_F(TweensTest, PunchSwingsAndReturnsToTheScaleItStartedFrom) {
  struct Case {
    int vibrato;
    float elasticity;
    // Whether the scale also dips below its start; with elasticity 0 it swings to the upper side
    // only.
    bool swingsBelow;
  } cases[] = {{4, 1, true}, {10, 1, true}, {4, 0, false}};
  for (const Case& c : cases) {
    // Gives each case its own number in a failure message: 41, 101 and 40.
    SCOPED_TRACE(c.vibrato * 10 + c.elasticity);
    box.localScale = {2, 2, 2};
    Tween t = Tweens::PunchScale(box, {0.5f, 0.5f, 0.5f}, 1, c.vibrato, c.elasticity);
    float low = 2, high = 2;
    for (int i = 0; i < 100; ++i) {
      engine.Frame(0.01f);
      low = std::min(low, box.localScale.x);
      high = std::max(high, box.localScale.x);
    }
    // A hundred steps of 0.01 may add up to slightly less than one second, so one more frame makes
    // sure the end is passed.
    engine.Frame(0.01f);
    EXPECT_TRUE(t.IsComplete());
    ExpectNear(box.localScale, {2, 2, 2});
    EXPECT_GT(high, 2.3f);
    // The punch of 0.5 bounds the swing on both sides of the start: at most 2.5, and not below
    // 1.5.
    EXPECT_LE(high, 2.5f);
    EXPECT_EQ(low < 1.9f, c.swingsBelow);
    EXPECT_GE(low, 1.5f);
  }
}

TEST_F(TweensTest, KillStopsWhereItIsAndSkipsCompletion) {
  bool completed = false;
  Tween t = Tweens::LocalMove(box, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Run(0.5f);
  t.Kill();
  const float stopped = box.localPosition.x;
  Run(1);
  EXPECT_NEAR(stopped, 5, 1e-4f);
  EXPECT_FLOAT_EQ(box.localPosition.x, stopped);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
  // A killed tween is neither active nor complete, so a caller can tell it from one that reached
  // its end.
  EXPECT_FALSE(t.IsComplete());
  Tween none;
  // A handle that holds no tween may be killed without effect, but configuring it throws.
  none.Kill();
  EXPECT_THROW(none.SetEase(Ease::Linear), NullReferenceError);
}

TEST_F(TweensTest, KillAllKillsOnlyTheTargetsTweens) {
  Transform& other = engine.ActiveScene().CreateObject("other").transform();
  Tween a = Tweens::Move(box, {1, 0, 0}, 1);
  Tween b = Tweens::Scale(box, 2, 1);
  Tween c = Tweens::Move(other, {1, 0, 0}, 1);
  EXPECT_EQ(Tweens::KillAll(box), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  Run(1.05f);
  EXPECT_TRUE(c.IsComplete());
  // The kill came before the first frame, so the scale tween never wrote a value.
  ExpectNear(box.localScale, {1, 1, 1});
}

TEST_F(TweensTest, RunsOnAnInactiveObject) {
  object.SetActive(false);
  Tween t = Tweens::LocalMove(box, {3, 0, 0}, 0.5f);
  // Tweens go on while their object is inactive, so hiding an object does not pause its movement.
  Run(0.55f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FLOAT_EQ(box.localPosition.x, 3);
}

TEST_F(TweensTest, DestroyedTargetEndsTheTweenWithoutCompletion) {
  bool completed = false;
  Tween t = Tweens::Move(box, {1, 0, 0}, 1).OnComplete([&] { completed = true; });
  Run(0.2f);
  engine.Destroy(object);
  Run(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  // Losing the target is an ordinary end for a tween and leaves no error in the log.
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(TweensTest, ValuesThatAreNotFiniteRefuseTheTween) {
  const float nan = std::nanf(""), inf = INFINITY;
  struct Case {
    const char* name;
    std::function<Tween()> start;
  } cases[] = {
      {"nan position",
       [&] {
         return Tweens::Move(box, {nan, 0, 0}, 1);
       }},
      {"infinite scale", [&] { return Tweens::Scale(box, inf, 1); }},
      {"nan rotation", [&] { return Tweens::Rotate(box, Vector3(0, nan, 0), 1); }},
      {"infinite duration",
       [&] {
         return Tweens::LocalMove(box, {1, 0, 0}, inf);
       }},
      {"nan delay",
       [&] {
         // Here the tween already exists when the bad value arrives, so the setter has to end it;
         // the handle it returns is inactive like the others.
         return Tweens::LocalMove(box, {1, 0, 0}, 1).SetDelay(nan);
       }},
      {"nan elasticity",
       [&] {
         return Tweens::PunchScale(box, {1, 1, 1}, 1, 4, nan);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the single warning expected below belongs to this case alone.
    Log::Clear();
    Tween t = c.start();
    // Longer than the finite durations in the table, so a tween that was accepted by mistake would
    // have moved the box by now.
    Run(1.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(Log::LinesOf(LogLevel::Warning).size(), 1u);
    ExpectNear(box.localPosition, {0, 0, 0});
    ExpectNear(box.localScale, {1, 1, 1});
    EXPECT_LT(Quat::Angle(box.localRotation, Quat::Identity()), 0.01f);
  }
}

TEST_F(TweensTest, AFailingCompletionIsLoggedAndTheOthersStillComplete) {
  bool second = false;
  Tweens::Move(box, {1, 0, 0}, 0.5f).OnComplete([] { throw std::runtime_error("broken callback"); });
  Tweens::Scale(box, 2, 0.5f).OnComplete([&] { second = true; });
  Run(0.55f);
  // The exception stops at the tween that threw: it becomes one logged error, and the other tween
  // due at the same time still completes.
  EXPECT_EQ(Log::ErrorCount(), 1u);
  EXPECT_TRUE(second);
}

// The tween is taken by value, so the coroutine keeps its own handle across the wait. The pointer
// is written after resuming, so its target must outlive the sequence.
Sequence AwaitTween(Tween tween, double* resumedAt) {
  co_await TweenDone(tween);
  *resumedAt = Time::time();
}

TEST_F(TweensTest, ASequenceAwaitsTheEndOfATween) {
  auto& host = object.AddComponent<Behaviour>();
  // A negative time means the sequence has not resumed yet.
  double completedAt = -1, killedAt = -1;
  Tween done = Tweens::Move(box, {1, 0, 0}, 0.5f);
  Tween killed = Tweens::Scale(box, 3, 5);
  host.StartSequence(AwaitTween(done, &completedAt));
  host.StartSequence(AwaitTween(killed, &killedAt));
  Run(0.5f);
  EXPECT_LT(completedAt, 0);  // completed in this frame's tween stage; resumes in the next
  Run(0.05f);
  EXPECT_NEAR(completedAt, 0.55, 1e-4);
  killed.Kill();
  Run(0.05f);
  // A kill ends the wait as well. Otherwise this sequence would stay suspended for the tween's
  // full five seconds.
  EXPECT_NEAR(killedAt, 0.6, 1e-4);
}

TEST_F(TweensTest, ResetLeavesNoTweenBehind) {
  // Ten seconds long, so only the reset can account for its disappearance.
  Tweens::Move(box, {1, 0, 0}, 10);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  engine.Reset();
  engine.Frame(kFrame);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace hop
