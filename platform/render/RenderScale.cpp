#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace hop {

RenderScale::RenderScale(Tuning tuning)
    : tuning_(tuning), ratio_(tuning.maxRatio), raiseAfter_(tuning.raiseAfterMs) {
  tuning_.minRatio = std::min(tuning_.minRatio, tuning_.maxRatio);
}

void RenderScale::SetMaxRatio(float maxRatio) {
  tuning_.maxRatio = std::max(maxRatio, tuning_.minRatio);
  ratio_ = std::clamp(ratio_, tuning_.minRatio, tuning_.maxRatio);
}

float RenderScale::Frame(double frameMs) {
  if (!(frameMs > 0)) return ratio_;
  windowSum_ += frameMs;
  ++windowFrames_;
  if (windowSum_ < tuning_.windowMs) return ratio_;
  const double mean = windowSum_ / windowFrames_;
  const double span = windowSum_;
  windowSum_ = 0;
  windowFrames_ = 0;
  sinceRaise_ += span;

  if (mean > tuning_.slowMs) {
    shortFor_ = 0;
    if (ratio_ <= tuning_.minRatio) return ratio_;
    // The cost of a frame grows with its pixels, the square of the ratio:
    // aim straight at a frame of fastMs, by at least one step of 10 %.
    const float aimed = ratio_ * static_cast<float>(std::sqrt(tuning_.fastMs / mean));
    ratio_ = std::max(tuning_.minRatio, std::min(aimed, ratio_ * 0.9f));
    // Just raised and already too slow: wait longer before the next try.
    if (sinceRaise_ < tuning_.failedRaiseMs) raiseAfter_ = std::min(raiseAfter_ * 2, tuning_.maxRaiseAfterMs);
  } else if (mean <= tuning_.fastMs) {
    shortFor_ += span;
    if (ratio_ < tuning_.maxRatio && shortFor_ >= raiseAfter_) {
      ratio_ = std::min(tuning_.maxRatio, ratio_ * 1.1f);
      shortFor_ = 0;
      sinceRaise_ = 0;
    }
  } else {
    shortFor_ = 0;
  }
  return ratio_;
}

}  // namespace hop
