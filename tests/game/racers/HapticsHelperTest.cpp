// The continuous-feedback rate limiter: a request passes only when more than
// half a second of game time has gone by since the last one that passed.
#include <gtest/gtest.h>

#include <ostream>

#include "game/racers/HapticsHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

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
  HapticsHelper::ContinuousHaptic();
  EXPECT_EQ(HapticsHelper::lastContinuousHaptic(), GetParam().passes ? Now() : passedAt);
}

INSTANTIATE_TEST_SUITE_P(Intervals, HapticsHelperTest,
                         ::testing::Values(Case{0.25f, false}, Case{0.5f, false}, Case{0.75f, true}));

}  // namespace
}  // namespace hop
