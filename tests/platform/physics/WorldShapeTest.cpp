/*
 * Checks the overlap test between spheres, capsules and boxes in two ways. A table of hand-placed
 * pairs sits just inside and just outside touching distance, and a random run compares the
 * capsule-box answer with a slow reference search. Each pair is asked in both directions, since
 * the answer must not depend on which shape is the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/physics/WorldShape.h"

namespace hop {
namespace {

struct OverlapCase {
  const char* what;
  WorldShape a, b;
  bool overlap;
};

TEST(WorldShapeTest, ShapesOverlapWhenTheyTouch) {
  // An eighth turn about y points a vertical edge of the box along x, at sqrt(2), about 1.414.
  // With its centre at 2.3 the edge reaches 0.886, inside the other box's face at 1; at 2.5 it
  // stops at 1.086.
  const Quaternion turned = Quat::Euler({0, 45, 0});
  const Vector3 half(1, 1, 1);
  const auto box = [&](Vector3 c, Quaternion r = Quat::Identity()) { return WorldShape::Box(c, r, half); };
  const auto upright = [](Vector3 c) {
    return WorldShape::Capsule(c - Vector3(0, 1, 0), c + Vector3(0, 1, 0), 0.5f);
  };
  // Distances behind the close pairs: the upright capsule ends at 1 + 0.5 = 1.5, between the
  // sphere bottoms at 1.4 and 1.6. From (1.5, 1.5, 1.5) to the box corner is sqrt(0.75), about
  // 0.866, between radii 0.8 and 0.9. From the long capsules' axis to the box edge is sqrt(0.5),
  // about 0.707, between 0.69 and 0.72.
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

// The squared distance from segment p-q to a box at the origin by a full
// golden-section search over the segment, as the capsule test is defined.
float SearchedSegmentBoxDistanceSq(const Vector3& p, const Vector3& q, const Vector3& half) {
  // Takes how far the point lies beyond the box on each axis, or 0 within its extent, so points
  // inside give 0. For half size 1 the point (3, 0, 0) gives 2 * 2 = 4. This is convex along the
  // segment, so narrowing towards the lower probe cannot lose the minimum.
  const auto at = [&](float t) {
    const Vector3 outside = glm::max(glm::abs(p + (q - p) * t) - half, Vector3(0));
    return glm::dot(outside, outside);
  };
  // The square of this ratio equals one minus it, so after each cut one old probe falls where a
  // new one is needed and a single evaluation is enough.
  constexpr float kGolden = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float f1 = at(x1), f2 = at(x2);
  // Each round keeps 0.618 of the range; 48 rounds leave about 1e-10 of it, finer than a float
  // near 1 can resolve.
  for (int i = 0; i < 48; ++i) {
    if (f1 <= f2) {
      // The minimum is left of x2. From probes 0.382 and 0.618 the range becomes 0 to 0.618, 0.382
      // becomes the upper probe and 0.236 is the new lower one.
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kGolden * (hi - lo), f1 = at(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kGolden * (hi - lo), f2 = at(x2);
    }
  }
  // The probes close in on the ends without being placed there, so both ends are measured
  // directly.
  return std::min({f1, f2, at(0), at(1)});
}

// The capsule-box test answers early where it can; every answer must be the
// full search's, near the surface too (racers stand on floors and brush walls).
TEST(WorldShapeTest, CapsuleBoxAnswersAreTheFullSearchs) {
  // A fixed seed repeats the same cases on every run of a build, so the index printed on failure
  // leads back to its pair.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> unit(-1, 1);
  int near = 0;
  for (int i = 0; i < 20000; ++i) {
    const Vector3 half(0.2f + 3 * std::abs(unit(random)), 0.2f + std::abs(unit(random)),
                       1 + 40 * std::abs(unit(random)));
    const Vector3 centre(50 * unit(random), 5 * unit(random), 200 * unit(random));
    const Quaternion turn = i % 3 == 0 ? Quat::Euler({0, 90 * unit(random), 0}) : Quat::Identity();
    const WorldShape box = WorldShape::Box(centre, turn, half);
    // Capsules around the box's surface: on top of it, beside it, across an edge.
    const float radius = 0.1f + 0.5f * std::abs(unit(random));
    // Placed in the box's own axes around its top face. The x and z ranges run past the sides by
    // 30 and 10 percent, so some capsules hang over an edge.
    const Vector3 local(half.x * 1.3f * unit(random),
                        half.y * (1 + 0.2f * unit(random)) + radius * unit(random),
                        half.z * 1.1f * unit(random));
    const Vector3 axis =
        i % 2 ? Vector3(0, 1, 0) : glm::normalize(Vector3(unit(random), unit(random), unit(random)));
    const float length = 1.5f * std::abs(unit(random));
    const Vector3 a = centre + turn * local, b = a + turn * axis * length;
    const WorldShape capsule = WorldShape::Capsule(a, b, radius);
    // The pair in the box's own axes, as the shapes hold them.
    const Quaternion toLocal = glm::conjugate(box.rotation);
    // The conjugate undoes the box's unit rotation. Reading the ends back from the shapes gives
    // the search the same rounded numbers that Overlaps works from, which matters because the
    // answers must agree exactly even at the limit.
    const float d = SearchedSegmentBoxDistanceSq(toLocal * (capsule.a - box.a), toLocal * (capsule.b - box.a),
                                                 box.halfExtents);
    const float reach = capsule.radius * capsule.radius;
    ASSERT_EQ(capsule.Overlaps(box), d <= reach) << i;
    ASSERT_EQ(box.Overlaps(capsule), d <= reach) << i;
    // Adds one when the gap between capsule surface and box is under 0.01. The count shows that
    // the run did not consist of easy cases alone.
    near += std::abs(std::sqrt(d) - radius) < 0.01f;
  }
  EXPECT_GT(near, 200) << "the cases reach the edge of touching";
}

}  // namespace
}  // namespace hop
