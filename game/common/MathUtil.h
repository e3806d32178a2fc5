// Number helpers of the studio library.
#pragma once
#include "platform/maths/Math.h"

namespace hop {

struct MathUtil {
  // Lower bound tested first: with min > max, x below min gives min and any
  // other x gives max. A NaN x comes back unchanged.
  static float Clamp(float x, float min, float max) {
    if (x < min) return min;
    if (x > max) return max;
    return x;
  }

  // Moves `from` toward `to` by `amount` without passing it.
  static float Approach(float from, float to, float amount);
  // Linear mapping of x from one range to another, not limited.
  static float Map(float x, float fromMin, float fromMax, float toMin, float toMax);
  static float MapFrom01(float x, float toMin, float toMax) { return toMin + (toMax - toMin) * x; }
  // An empty source range divides by zero, as floats do.
  static float MapTo01(float x, float fromMin, float fromMax) { return (x - fromMin) / (fromMax - fromMin); }
  // Map, then limited to the target range (which may be reversed).
  static float ClampedMap(float x, float fromMin, float fromMax, float toMin, float toMax);
  // A value drawn from [value - margin, value + margin] (both ends included),
  // then limited to [min, max].
  static int Around(int value, int margin, int min, int max);
  static float Around(float value, float margin, float min, float max);
  // The largest integer not above f.
  static int Floor(float f);
  // pivot + the spherical interpolation of a - pivot and b - pivot: the
  // direction turns along the great circle, the length goes linearly; t is
  // limited to [0, 1].
  static Vector3 SlerpAroundPivot(const Vector3& pivot, const Vector3& a, const Vector3& b, float t);
};

}  // namespace hop
