// Curves evaluated outside their keys.
#include <gtest/gtest.h>

#include <limits>

#include "platform/maths/Curve.h"

namespace hop {
namespace {

// Times before the first key give its value and times after the last give that one's. NaN compares
// false with everything, so it needs a defined answer: the first key's value, even with one key.
TEST(CurveTest, TimesOutsideTheKeysClampIncludingNaN) {
  const Curve curve({{0, 2, 0, 0}, {0.5f, 5, 0, 0}, {1, 3, 0, 0}});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float time, value;
  } cases[] = {{nan, 2}, {-inf, 2}, {-1, 2}, {0, 2}, {0.5f, 5}, {1, 3}, {inf, 3}};
  for (const Case& c : cases) EXPECT_EQ(curve.Evaluate(c.time), c.value) << c.time;
  EXPECT_EQ(Curve({{0.3f, 7, 0, 0}}).Evaluate(nan), 7);
}

}  // namespace
}  // namespace hop
