// The haptic hooks: each asks the platform for its own pulse pattern, and the
// continuous-feedback rate limiter passes a request (and its pulse) only when
// more than half a second of game time has gone by since the last one that passed.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "game/racers/HapticsHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"

namespace hop {
namespace {

// Quarter-second frames keep every game time exact in binary, so "exactly
// half a second" is exact.
constexpr float kFrame = 0.25f;

float Now() { return static_cast<float>(Time::time()); }

void Advance(float seconds) {
  for (float t = 0; t < seconds; t += kFrame) Engine::Get().Frame(kFrame);
}

// Advances until a request passes, so each case starts right after one.
void PassOne() {
  for (int i = 0; i < 100000 && HapticsHelper::lastContinuousHaptic() != Now(); ++i) {
    Engine::Get().Frame(kFrame);
    HapticsHelper::ContinuousHaptic();
  }
  ASSERT_EQ(HapticsHelper::lastContinuousHaptic(), Now());
}

struct Case {
  float after;
  bool passes;
};
// Readable, repeatable names for the cases (a raw dump shows padding bytes).
void PrintTo(const Case& c, std::ostream* os) { *os << c.after << " s later"; }

class HapticsHelperTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Log::SetEcho(false);
  }
  void TearDown() override { Engine::Get().Reset(); }
};

TEST_P(HapticsHelperTest, ContinuousHapticPassesOnlyAfterHalfASecond) {
  PassOne();
  const float passedAt = HapticsHelper::lastContinuousHaptic();
  Advance(GetParam().after);
  EXPECT_EQ(HapticsHelper::TimeSinceLastContinuousHaptic(), GetParam().after);
  auto device = std::make_unique<HapticDevice>();
  const HapticDevice& asked = *device;
  Haptics::Use(std::move(device));
  HapticsHelper::ContinuousHaptic();
  EXPECT_EQ(HapticsHelper::lastContinuousHaptic(), GetParam().passes ? Now() : passedAt);
  // Only a request that passes asks the platform for a pulse.
  EXPECT_EQ(asked.pulses().size(), GetParam().passes ? 1u : 0u);
  Haptics::Use(nullptr);
}

TEST(HapticsHooksTest, EachHookAsksForItsPatternUnlessHapticsAreOff) {
  auto device = std::make_unique<HapticDevice>();
  const HapticDevice& asked = *device;
  Haptics::Use(std::move(device));
  struct Case {
    void (*hook)();
    const char* name;
    std::vector<int> pattern;
  };
  const Case cases[] = {
      {HapticsHelper::PickUpHaptic, "PickUpHaptic", {10}},
      {HapticsHelper::JumpHaptic, "JumpHaptic", {5}},
      {HapticsHelper::TrampolineJumpHaptic, "TrampolineJumpHaptic", {20}},
      {HapticsHelper::WinVibration, "WinVibration", HapticsHelper::kWin},
      {HapticsHelper::DieVibration, "DieVibration", HapticsHelper::kDie},
  };
  for (const Case& c : cases) {
    c.hook();
    ASSERT_FALSE(asked.pulses().empty()) << c.name;
    EXPECT_EQ(asked.pulses().back().hook, c.name);
    EXPECT_EQ(asked.pulses().back().patternMs, c.pattern) << c.name;
  }
  Haptics::SetEnabled(false);
  for (const Case& c : cases) c.hook();
  Haptics::SetEnabled(true);
  EXPECT_EQ(asked.pulses().size(), std::size(cases)) << "nothing is asked while haptics are off";
  Haptics::Use(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Intervals, HapticsHelperTest,
                         ::testing::Values(Case{0.25f, false}, Case{0.5f, false}, Case{0.75f, true}));

}  // namespace
}  // namespace hop
