// The portable elementary functions: within a few float ulps of the C
// library's across each one's range, and the same bits for the special
// values; they agree with themselves on every target by construction (only
// +, -, *, / and sqrt), which the cross-target replay test checks end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/maths/Portable.h"

namespace hop {
namespace {

// Distance in float ulps, measured at the larger magnitude (absolute near 0).
double Ulps(float got, double want) {
  const double scale = std::max(std::abs(want), 1e-6);
  return std::abs(static_cast<double>(got) - want) / (scale * std::numeric_limits<float>::epsilon());
}

TEST(Portable, AgreesWithTheLibraryAcrossEachRange) {
  struct Case {
    const char* name;
    float (*mine)(float);
    double (*library)(double);
    float from, to;
  };
  const Case cases[] = {
      {"sin", Portable::Sin, std::sin, -100, 100},   {"cos", Portable::Cos, std::cos, -100, 100},
      {"tan", Portable::Tan, std::tan, -1.5f, 1.5f}, {"asin", Portable::Asin, std::asin, -1, 1},
      {"acos", Portable::Acos, std::acos, -1, 1},    {"atan", Portable::Atan, std::atan, -50, 50},
      {"exp", Portable::Exp, std::exp, -80, 80},     {"log", Portable::Log, std::log, 1e-30f, 1e30f},
  };
  for (const Case& c : cases) {
    double worst = 0;
    for (int i = 0; i <= 20000; ++i) {
      const float x = c.name == std::string("log") ? std::pow(10.0f, -30 + 60.0f * i / 20000)
                                                   : c.from + (c.to - c.from) * static_cast<float>(i) / 20000;
      worst = std::max(worst, Ulps(c.mine(x), c.library(x)));
    }
    EXPECT_LT(worst, 2.0) << c.name;
  }
  for (int i = -50; i <= 50; ++i)
    for (int j = -50; j <= 50; ++j) {
      const float y = static_cast<float>(i) / 7, x = static_cast<float>(j) / 5;
      EXPECT_LT(Ulps(Portable::Atan2(y, x), std::atan2(y, x)), 2.0) << y << ", " << x;
    }
  EXPECT_LT(Ulps(Portable::Pow(2.0f, 0.5f), std::sqrt(2.0)), 1.0);
  EXPECT_LT(Ulps(Portable::Pow(0.7f, 2.4f), std::pow(0.7, 2.4)), 2.0);
}

TEST(Portable, SpecialValuesAreExact) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Portable::Sin(0.0f), 0.0f);
  EXPECT_EQ(Portable::Cos(0.0f), 1.0f);
  EXPECT_EQ(Portable::Exp(0.0f), 1.0f);
  EXPECT_EQ(Portable::Log(1.0f), 0.0f);
  EXPECT_EQ(Portable::Acos(1.0f), 0.0f);
  EXPECT_EQ(Portable::Atan2(0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Portable::Pow(3.0f, 0.0f), 1.0f);
  EXPECT_EQ(Portable::Pow(-2.0f, 3.0f), -8.0f);
  EXPECT_EQ(Portable::Exp(-inf), 0.0f);
  EXPECT_EQ(Portable::Log(0.0f), -inf);
  EXPECT_TRUE(std::isnan(Portable::Sin(inf)));
  EXPECT_TRUE(std::isnan(Portable::Acos(1.5f)));
  EXPECT_TRUE(std::isnan(Portable::Log(-1.0f)));
  EXPECT_TRUE(std::isnan(Portable::Pow(-2.0f, 0.5f)));
}

}  // namespace
}  // namespace hop
