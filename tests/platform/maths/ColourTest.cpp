#include <gtest/gtest.h>

#include <algorithm>

#include "platform/maths/Math.h"

namespace hop {
namespace {

TEST(ColourTest, LightnessRunsFromBlackToWhiteWhateverTheHue) {
  const struct {
    Color colour;
    float lightness;
  } cases[] = {
      {{0, 0, 0, 1}, 0},     {{1, 1, 1, 1}, 100},   {{0.5f, 0.5f, 0.5f, 1}, 53.4f},
      {{1, 0, 0, 1}, 53.2f}, {{0, 1, 0, 1}, 87.7f}, {{0, 0, 1, 1}, 32.3f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Colour::Lightness(c.colour), c.lightness, 0.3f)
        << c.colour.r << "," << c.colour.g << "," << c.colour.b;
}

// A dim colour comes out as light as asked, no lighter than it needs, in its
// own hue (its components in the same order) and alpha; one light enough at
// full brightness is kept so.
TEST(ColourTest, BrightenedReachesTheLightnessInTheColoursHue) {
  const Color cases[] = {{0.11f, 0.24f, 0.45f, 1}, {0.86f, 0.15f, 0.15f, 0.5f}, {0.3f, 0.1f, 0.4f, 1}};
  for (const Color& dim : cases) {
    SCOPED_TRACE(testing::Message() << dim.r << "," << dim.g << "," << dim.b);
    const Color bright = Colour::Brightened(dim, 80);
    EXPECT_GE(Colour::Lightness(bright), 80);
    EXPECT_LT(Colour::Lightness(bright), 86);
    EXPECT_EQ(bright.a, dim.a);
    EXPECT_FLOAT_EQ(std::max({bright.r, bright.g, bright.b}), 1);
    EXPECT_EQ(dim.r <= dim.g, bright.r <= bright.g);
    EXPECT_EQ(dim.g <= dim.b, bright.g <= bright.b);
  }
  const Color kept = Colour::Brightened({0.4f, 0.45f, 0.5f, 1}, 80);
  EXPECT_NEAR(kept.r, 0.8f, 1e-5f);
  EXPECT_NEAR(kept.g, 0.9f, 1e-5f);
  EXPECT_NEAR(kept.b, 1, 1e-5f);
}

}  // namespace
}  // namespace hop
