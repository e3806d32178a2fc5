// Headless platform: no window. Runs the engine at a fixed frame time (1/60 s
// unless told otherwise) as fast as the machine allows; touches and the screen are set by code (the
// autoplay bot, tests). Storage is the data folder given on the command
// line (settings.json, analytics.jsonl).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace hop {

struct HeadlessStats {
  long long frames = 0;
  double gameSeconds = 0;
  double cpuMsPerFrame = 0;
};

class HeadlessPlatform {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit HeadlessPlatform(float frameSeconds = kFrame) : frameSeconds_(frameSeconds) {}
  float frameSeconds() const { return frameSeconds_; }

  // Points settings and analytics at the data folder ("" = the default).
  static void UseDataFolder(const std::string& folder);

  // Runs frames until `keepGoing` says stop (it is asked before each frame
  // with the frames done so far) or `maxFrames` is reached. `beforeFrame`
  // runs before each frame (the bot feeds touches there), `afterFrame` after
  // it; neither counts in the frame's CPU time.
  HeadlessStats Run(long long maxFrames, const std::function<bool(long long)>& keepGoing = {},
                    const std::function<void()>& beforeFrame = {},
                    const std::function<void()>& afterFrame = {});

 private:
  float frameSeconds_;
};

}  // namespace hop
