/*
 * Checks axis-aligned boxes: building one around points, growing it, asking whether it holds a
 * point, and enclosing it again after a matrix has moved it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Bounds.h"

namespace hop {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(BoundsTest, AroundPointsAndEncapsulate) {
  const Vector3 points[] = {{1, 2, 3}, {-1, 5, 0}, {0, 0, 4}};
  Bounds box = Bounds::Around(points);
  EXPECT_EQ(box.min, Vector3(-1, 0, 0));
  EXPECT_EQ(box.max, Vector3(1, 5, 4));
  // No points must give the default box, not limits left over from a minimum search.
  EXPECT_EQ(Bounds::Around({}), Bounds{});
  box.Encapsulate({3, 1, 1});
  EXPECT_EQ(box.max, Vector3(3, 5, 4));
  EXPECT_TRUE(box.Contains({0, 1, 1}));
  EXPECT_FALSE(box.Contains({0, 6, 1}));
}

TEST(BoundsTest, TransformedIsTheBoxAroundTheMovedBox) {
  // Spans x 0 to 2, y -2 to 2 and z -3 to 3. The off-origin centre lets a rotation show in the
  // centre as well as the size.
  const Bounds unit = Bounds::FromCenterAndSize({1, 0, 0}, {2, 4, 6});
  struct Case {
    const char* what;
    Matrix4 matrix;
    Vector3 center, size;
  };
  // The mirrored z scale must still give a positive size of 6. A quarter turn swaps the x and z
  // sizes. An eighth turn makes both (2 + 6) * sqrt(0.5), about 5.66, since the new box must
  // enclose the turned corners.
  const Case cases[] = {
      {"identity", Matrix4(1), {1, 0, 0}, {2, 4, 6}},
      {"moved", glm::translate(Matrix4(1), Vector3(0, 10, 0)), {1, 10, 0}, {2, 4, 6}},
      {"scaled", glm::scale(Matrix4(1), Vector3(2, 1, -1)), {2, 0, 0}, {4, 4, 6}},
      {"quarter turn about y",
       glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(0, 1, 0)),
       {0, 0, -1},
       {6, 4, 2}},
      {"eighth turn about y",
       glm::rotate(Matrix4(1), glm::radians(45.0f), Vector3(0, 1, 0)),
       {std::sqrt(0.5f), 0, -std::sqrt(0.5f)},
       {8 * std::sqrt(0.5f), 4, 8 * std::sqrt(0.5f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bounds moved = unit.Transformed(c.matrix);
    ExpectNear(moved.center(), c.center);
    ExpectNear(moved.size(), c.size);
  }
}

}  // namespace
}  // namespace hop
