/*
 * Number and vector arithmetic: stepping, range mapping, bounded random draws and turning about a
 * point. Nothing is stored here between calls; the Around overloads take their draw from Random.
 */
#include "game/common/MathUtil.h"

#include <algorithm>
#include <cmath>

#include "platform/maths/Portable.h"
#include "platform/maths/Random.h"

namespace hop {

float MathUtil::Approach(float from, float to, float amount) {
  // Stepping from 9 to 10 by 3 gives min(12, 10) = 10. A negative amount moves away from the
  // target, without limit.
  return from < to ? std::min(from + amount, to) : std::max(from - amount, to);
}

float MathUtil::Map(float x, float fromMin, float fromMax, float toMin, float toMax) {
  // With x = 5, 0..10 onto 100..200 gives 100 + 0.5 * 100 = 150.
  return toMin + (x - fromMin) / (fromMax - fromMin) * (toMax - toMin);
}

float MathUtil::ClampedMap(float x, float fromMin, float fromMax, float toMin, float toMax) {
  // Clamp needs ordered bounds, so a reversed target such as 10..0 is passed as 0 and 10.
  return Clamp(Map(x, fromMin, fromMax, toMin, toMax), std::min(toMin, toMax), std::max(toMin, toMax));
}

int MathUtil::Around(int value, int margin, int min, int max) {
  // The integer draw leaves out its upper end, hence the + 1: value 5 with margin 2 draws from 3
  // to 7.
  const int r = Random::Range(value - margin, value + margin + 1);
  return std::min(max, std::max(min, r));
}

float MathUtil::Around(float value, float margin, float min, float max) {
  const float r = Random::Range(value - margin, value + margin);
  return std::min(max, std::max(min, r));
}

// A bare cast cuts toward zero, turning -1.5 into -1; floor gives -2.
int MathUtil::Floor(float f) { return static_cast<int>(std::floor(f)); }

Vector3 MathUtil::SlerpAroundPivot(const Vector3& pivot, const Vector3& a, const Vector3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const Vector3 from = a - pivot, to = b - pivot;
  const float fromLength = glm::length(from), toLength = glm::length(to);
  const float length = fromLength + (toLength - fromLength) * t;
  // Without a direction on one side there is no circle to turn along.
  if (fromLength == 0 || toLength == 0) return pivot + from + (to - from) * t;
  const Vector3 u = from / fromLength, v = to / toLength;
  // Rounding can push the dot product of unit vectors just past 1, where the arc cosine is
  // undefined.
  const float angle = Portable::Acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f));
  // Nearly equal directions give a cross product too short to serve as an axis, so only the length
  // is interpolated.
  if (angle < 1e-5f) return pivot + u * length;
  // Opposite directions: any great circle through both serves; turn about an
  // axis square to the first.
  Vector3 axis = glm::cross(u, v);
  if (glm::length(axis) < 1e-6f) {
    axis = glm::cross(u, Vector3(1, 0, 0));
    // When u lies along x, this cross product vanishes as well; y is then square to u.
    if (glm::length(axis) < 1e-6f) axis = glm::cross(u, Vector3(0, 1, 0));
  }
  const Vector3 direction = Quat::FromAngleAxis(angle * t, glm::normalize(axis)) * u;
  return pivot + direction * length;
}

}  // namespace hop
