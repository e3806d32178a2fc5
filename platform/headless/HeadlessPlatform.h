// Headless platform: no window. Runs the engine at a fixed frame time (1/60 s
// unless the app says otherwise) as fast as the machine allows; touches and
// the screen are set by code (the autoplay bot, tests). Storage is the app's
// data folder (settings.json, analytics.jsonl). Nothing is drawn and nothing
// plays: sounds and haptic pulses go to recorders (RecordingAudio,
// HapticDevice) that the report reads.
#pragma once
#include "platform/core/App.h"

namespace hop {

class HeadlessPlatform {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Runs frames until the app's keepGoing says stop or its maxFrames are
  // done. The result's CPU time per frame is the whole run's, hooks included.
  static RunResult Run(const App& app);
};

}  // namespace hop
