#include <gtest/gtest.h>

#include "platform/physics/WorldShape.h"

namespace hop {
namespace {

struct OverlapCase {
  const char* what;
  WorldShape a, b;
  bool overlap;
};

TEST(WorldShapeTest, ShapesOverlapWhenTheyTouch) {
  const Quaternion turned = Quat::Euler({0, 45, 0});
  const Vector3 half(1, 1, 1);
  const auto box = [&](Vector3 c, Quaternion r = Quat::Identity()) { return WorldShape::Box(c, r, half); };
  const auto upright = [](Vector3 c) {
    return WorldShape::Capsule(c - Vector3(0, 1, 0), c + Vector3(0, 1, 0), 0.5f);
  };
  const OverlapCase cases[] = {
      {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.1f, 0, 0}, 1), false},
      {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({1.9f, 0, 0}, 1), true},
      {"sphere at a capsule end", WorldShape::Sphere({0, 2.4f, 0}, 1), upright({0, 0, 0}), true},
      {"sphere above a capsule", WorldShape::Sphere({0, 2.6f, 0}, 1), upright({0, 0, 0}), false},
      {"sphere near a box corner", WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 0.8f), box({0, 0, 0}), false},
      {"sphere on a box corner", WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 0.9f), box({0, 0, 0}), true},
      {"capsules side by side", upright({0, 0, 0}), upright({0.9f, 0.5f, 0}), true},
      {"capsules apart", upright({0, 0, 0}), upright({1.1f, 0, 0}), false},
      {"capsules crossed", upright({0, 0, 0}), WorldShape::Capsule({-2, 0, 0.9f}, {2, 0, 0.9f}, 0.5f), true},
      {"capsule through a box", WorldShape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), box({0, 0, 0}), true},
      {"capsule past a box edge", WorldShape::Capsule({-3, 1.5f, 1.5f}, {3, 1.5f, 1.5f}, 0.72f),
       box({0, 0, 0}), true},
      {"capsule beyond a box edge", WorldShape::Capsule({-3, 1.5f, 1.5f}, {3, 1.5f, 1.5f}, 0.69f),
       box({0, 0, 0}), false},
      {"boxes face to face", box({0, 0, 0}), box({1.9f, 0, 0}), true},
      {"boxes apart", box({0, 0, 0}), box({2.1f, 0, 0}), false},
      // A turned box reaches sqrt(2) along x.
      {"turned box corner in", box({0, 0, 0}), box({2.3f, 0, 0}, turned), true},
      {"turned box corner out", box({0, 0, 0}), box({2.5f, 0, 0}, turned), false},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
  }
}

}  // namespace
}  // namespace hop
