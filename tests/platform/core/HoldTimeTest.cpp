// The engine holding the game's time (a paused game): frames go on for the
// components that answer the player, and nothing else moves, so letting go
// carries on exactly where it stood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Counts its own steps and owns a sequence, a delayed call and a tween.
struct Clock : Behaviour {
  int frames = 0, fixed = 0, after = 0, waits = 0, calls = 0;
  void OnFrame() override { ++frames; }
  void OnFixedStep() override { ++fixed; }
  void OnAfterFrame() override { ++after; }
  bool RunNamedCall(std::string_view name) override {
    if (name != "Ring") return false;
    ++calls;
    return true;
  }
  Sequence Tick() {
    for (;;) {
      co_await Seconds(0.1f);
      ++waits;
    }
  }
};

struct Everything {
  int frames = 0, fixed = 0, after = 0, waits = 0, calls = 0;
  double time = 0, x = 0;
  bool operator==(const Everything&) const = default;
};

class HoldTimeTest : public EngineFixture {
 protected:
  void SetUp() override {
    SceneObject& o = engine.ActiveScene().CreateObject("clock");
    clock = &o.AddComponent<Clock>();
    clock->StartSequence(clock->Tick());
    clock->CallLater("Ring", 1.0f);
    Tweens::Move(o.transform(), {10, 0, 0}, 2.0f);
    SceneObject& u = engine.ActiveScene().CreateObject("interface");
    answering = &u.AddComponent<Clock>();
    answering->runsWhileTimeHeld = true;
  }
  Everything Now() const {
    return {clock->frames,
            clock->fixed,
            clock->after,
            clock->waits,
            clock->calls,
            engine.time(),
            clock->transform().position().x};
  }
  Clock* clock = nullptr;
  Clock* answering = nullptr;
};

TEST_F(HoldTimeTest, NothingOfTheGameMovesWhileHeldAndItCarriesOnWhereItStood) {
  Run(0.5f);
  const Everything before = Now();
  std::vector<bool> told;
  engine.onTimeHeldChanged.Subscribe([&](bool held) { told.push_back(held); });
  engine.HoldTime(true);
  engine.HoldTime(true);  // told once
  const int answered = answering->frames;
  for (int i = 0; i < 100; ++i) engine.PlayFrame(i % 2 ? 0.2f : kFrame);  // long frames too
  EXPECT_EQ(Now(), before) << "time, steps, sequences, calls and tweens all stood still";
  EXPECT_EQ(answering->frames - answered, 100) << "one step per frame for what answers the player";
  EXPECT_EQ(answering->after, answering->frames);
  EXPECT_EQ(engine.deltaTime(), 0);
  engine.HoldTime(false);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  // Let go, the game runs as one that was never held: compare with another.
  Run(1.0f);
  const Everything carried = Now();
  engine.Reset();
  SetUp();
  Run(1.5f);
  EXPECT_EQ(Now(), carried);
  EXPECT_EQ(clock->calls, 1) << "the call due at 1 s rang once";
}

}  // namespace
}  // namespace hop
