/*
 * Works out each curve directly from the played fraction. `t` is not clamped here, so the caller
 * keeps it in range.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Errors.h"
#include "platform/maths/Portable.h"

namespace hop {

float ApplyEase(Ease ease, float t) {
  constexpr float kBack = 1.70158f;  // the usual overshoot: about 10% below the start
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      // The second half mirrors the first: t = 0.75 gives u = 0.5 and 1 - 0.125 / 2 = 0.9375.
      const float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    case Ease::InOutSine:
      return (1 - Portable::Cos(std::numbers::pi_v<float> * t)) / 2;
    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
  }
  throw ArgumentOutOfRangeError("ease " + std::to_string(static_cast<int>(ease)));
}

}  // namespace hop
