/*
 * Checks the numeric helpers of MathUtil, mostly with tables that hold an input, the expected
 * result and a label for the failure message. The tables include the awkward inputs, such as
 * reversed ranges, empty ranges, factors outside 0 to 1 and vectors without a direction. Random
 * draws are seeded and judged by the set or range of values they reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/common/MathUtil.h"
#include "platform/maths/Random.h"

namespace hop {
namespace {

TEST(MathUtilLibraryTest, ApproachMovesWithoutPassing) {
  struct Case {
    float from, to, amount, expected;
  };
  // The amount is positive in both directions: 10 towards 0 by 3 gives 7. A step that would pass
  // the target ends on it, as 9 towards 10 by 3 does.
  const Case cases[] = {{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 3, 7}, {1, 0, 3, 0}, {5, 5, 1, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(MathUtil::Approach(c.from, c.to, c.amount), c.expected) << c.from << " -> " << c.to;
}

TEST(MathUtilLibraryTest, Mappings) {
  struct Case {
    const char* what;
    float actual, expected;
  };
  // Map extrapolates: 20 is twice the source range, so 100 + 2 * 100 = 300. ClampedMap stops at
  // the target's end even when it runs downwards, and 2.5 gives 200 - 0.25 * 100 = 175.
  const Case cases[] = {
      {"Map inside", MathUtil::Map(5, 0, 10, 100, 200), 150},
      {"Map beyond", MathUtil::Map(20, 0, 10, 100, 200), 300},
      {"ClampedMap beyond", MathUtil::ClampedMap(20, 0, 10, 100, 200), 200},
      {"ClampedMap reversed target", MathUtil::ClampedMap(20, 0, 10, 200, 100), 100},
      {"ClampedMap reversed inside", MathUtil::ClampedMap(2.5f, 0, 10, 200, 100), 175},
      {"MapFrom01", MathUtil::MapFrom01(0.25f, 10, 20), 12.5f},
      {"MapTo01", MathUtil::MapTo01(15, 10, 20), 0.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
  // An empty range divides by zero: -2 / 0 is infinite, while 0 / 0 is NaN.
  EXPECT_FALSE(std::isfinite(MathUtil::MapTo01(1, 3, 3)));
  EXPECT_TRUE(std::isnan(MathUtil::MapTo01(3, 3, 3)));
}

TEST(MathUtilLibraryTest, AroundDrawsInTheMarginAndLimits) {
  Random::Seed(3);
  std::set<int> seen;
  // Draws from 3 to 7 and then limits to 0 to 6; 400 draws make a missing value very unlikely.
  for (int i = 0; i < 400; ++i) seen.insert(MathUtil::Around(5, 2, 0, 6));
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6})) << "7 is cut to 6; both ends are drawn";
  for (int i = 0; i < 400; ++i) {
    const float r = MathUtil::Around(1.0f, 0.5f, 0.0f, 1.2f);
    ASSERT_GE(r, 0.5f);
    ASSERT_LE(r, 1.2f);
  }
}

TEST(MathUtilLibraryTest, FloorGoesDown) {
  EXPECT_EQ(MathUtil::Floor(-0.5f), -1);
  EXPECT_EQ(MathUtil::Floor(2.9f), 2);
  EXPECT_EQ(MathUtil::Floor(-3.0f), -3);
}

TEST(MathUtilLibraryTest, SlerpAroundPivot) {
  struct Case {
    const char* what;
    Vector3 pivot, a, b;
    float t;
    Vector3 expected;
  };
  const float h = std::sqrt(0.5f);
  // Offsets from the pivot are turned by angle while their length is blended linearly. Lengths 2
  // and 4 give 3 halfway, and at 45 degrees each component is 3 * h. An offset of zero has no
  // direction, so the other end's is used.
  const Case cases[] = {
      {"quarter circle halfway", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f, {h, h, 0}},
      {"about a pivot", {1, 1, 1}, {2, 1, 1}, {1, 2, 1}, 0.5f, {1 + h, 1 + h, 1}},
      {"length goes linearly", {0, 0, 0}, {2, 0, 0}, {0, 4, 0}, 0.5f, {3 * h, 3 * h, 0}},
      {"t limited below", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -1, {1, 0, 0}},
      {"t limited above", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, {0, 1, 0}},
      {"same direction", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
      {"from the pivot itself", {0, 0, 0}, {0, 0, 0}, {0, 2, 0}, 0.5f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 r = MathUtil::SlerpAroundPivot(c.pivot, c.a, c.b, c.t);
    EXPECT_NEAR(glm::distance(r, c.expected), 0, 1e-5f) << c.what;
  }
  // Opposite directions leave the plane of the turn open, so the test fixes just the length and
  // the zero x, not the whole vector.
  const Vector3 opposite = MathUtil::SlerpAroundPivot({0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 0.5f);
  EXPECT_NEAR(glm::length(opposite), 1, 1e-5f);
  EXPECT_NEAR(opposite.x, 0, 1e-5f) << "halfway round a half circle";
}

}  // namespace
}  // namespace hop
