// Ease curves for tweens: each maps the played fraction of a tween (0..1)
// to the fraction of the way its value has gone. InBack dips below 0
// before it sets off; the others stay within 0..1.
#pragma once

namespace hop {

enum class Ease { OutQuad, InBack, InCubic, InOutCubic, InOutSine, Linear };

// The eased fraction for `t` in 0..1; every curve gives 0 at 0 and 1 at 1.
float ApplyEase(Ease ease, float t);

}  // namespace hop
