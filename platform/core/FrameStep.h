// One frame of an app, the same on every backend: the app's `beforeFrame`,
// the engine's Frame of `seconds`, the app's `afterFrame`, then the work
// start-up left for later (WarmUp) within `warmUpMs` of wall-clock time, or
// all of it with kAllWarmUp (a backend with nothing to show). A backend feeds
// the frame's input and sets up its drawing before, and shows the picture
// after.
#pragma once

namespace hop {

struct App;

inline constexpr double kAllWarmUp = -1;

void StepFrame(const App& app, float seconds, double warmUpMs);

}  // namespace hop
