#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/RenderScale.h"

namespace hop {
namespace {

// Frames for `ms` of time where a frame at ratio r takes cost(r) ms; the
// ratio the scale settles on is fed back each frame.
float Play(RenderScale& scale, double ms, const std::function<double(float)>& cost) {
  for (double t = 0; t < ms;) {
    const double frame = cost(scale.ratio());
    t += frame;
    scale.Frame(frame);
  }
  return scale.ratio();
}

// A display at 60 Hz: a frame takes the larger of 1/60 s and its pixel cost.
std::function<double(float)> Display(double msAtRatio1) {
  return [=](float r) { return std::max(1000.0 / 60, msAtRatio1 * r * r); };
}

TEST(RenderScaleTest, StartsAtTheLargestRatioAndKeepsItWhenFramesAreShort) {
  RenderScale scale({.minRatio = 1, .maxRatio = 2});
  EXPECT_FLOAT_EQ(scale.ratio(), 2);
  EXPECT_FLOAT_EQ(Play(scale, 10000, Display(2)), 2);
}

TEST(RenderScaleTest, SettlesWhereFramesAreNotLong) {
  struct Case {
    double msAtRatio1;      // pixel cost of a frame at ratio 1
    float lowest, highest;  // where the ratio ends up
  };
  // Frames up to 24 ms are not long: the ratio ends at most at sqrt(24 / cost), and close under
  // sqrt(18.5 / cost), where frames are short.
  for (const Case c :
       {Case{2, 2, 2}, Case{5, 1.7f, 2}, Case{9, 1.2f, 1.63f}, Case{16, 1, 1.22f}, Case{40, 1, 1}}) {
    RenderScale scale({.minRatio = 1, .maxRatio = 2});
    const float settled = Play(scale, 30000, Display(c.msAtRatio1));
    EXPECT_GE(settled, c.lowest) << c.msAtRatio1;
    EXPECT_LE(settled, c.highest) << c.msAtRatio1;
    // Settled: another half minute moves it by at most one step either way.
    const float later = Play(scale, 30000, Display(c.msAtRatio1));
    EXPECT_NEAR(later, settled, settled * 0.11f) << c.msAtRatio1;
  }
}

TEST(RenderScaleTest, GoesBackUpWhenFramesBecomeShortAgain) {
  RenderScale scale({.minRatio = 1, .maxRatio = 2});
  EXPECT_FLOAT_EQ(Play(scale, 5000, Display(30)), 1);  // a heavy scene
  EXPECT_FLOAT_EQ(Play(scale, 20000, Display(2)), 2);  // a light one
}

TEST(RenderScaleTest, RetriesATooSlowRatioLessAndLessOften) {
  RenderScale scale({.minRatio = 1, .maxRatio = 2});
  // Ratio 1 fits, 1.1 does not: every step up fails, and the waits between tries double.
  const auto cost = [](float r) { return r > 1.05f ? 30.0 : 1000.0 / 60; };
  Play(scale, 2000, cost);
  int raises = 0;
  float last = scale.ratio();
  for (double t = 0; t < 60000;) {
    const double frame = cost(scale.ratio());
    t += frame;
    const float now = scale.Frame(frame);
    if (now > last) ++raises;
    last = now;
  }
  // Waits of 2, 4, 8, 16, 16, 16 s fit in a minute; without the back-off it would be about 20 tries.
  EXPECT_GE(raises, 3);
  EXPECT_LE(raises, 7);
}

TEST(RenderScaleTest, AllowedRatioCanShrinkAndNeverGoesUnderTheSmallest) {
  RenderScale scale({.minRatio = 1, .maxRatio = 3});
  scale.SetMaxRatio(1.5f);
  EXPECT_FLOAT_EQ(scale.ratio(), 1.5f);
  scale.SetMaxRatio(0.5f);
  EXPECT_FLOAT_EQ(scale.ratio(), 1);
  // Ignores frames that took no time (a clock that did not move).
  EXPECT_FLOAT_EQ(scale.Frame(0), 1);
}

}  // namespace
}  // namespace hop
