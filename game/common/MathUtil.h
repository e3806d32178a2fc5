// Number helpers of the studio library.
#pragma once

namespace hop {

struct MathUtil {
  // Lower bound tested first: with min > max, x below min gives min and any
  // other x gives max. A NaN x comes back unchanged.
  static float Clamp(float x, float min, float max) {
    if (x < min) return min;
    if (x > max) return max;
    return x;
  }
};

}  // namespace hop
