/*
 * Computes the scale anew from the screen size at each call, giving 1 when a reference side is not
 * positive.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"

namespace hop {

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (expand)
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
  const float byWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms multiplies the ratios: 1 and 4 with match 0.5 give 2^(0 + 2 * 0.5) = 2.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace hop
