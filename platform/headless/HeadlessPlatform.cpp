#include "platform/headless/HeadlessPlatform.h"

#include <ctime>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"

namespace hop {

void HeadlessPlatform::UseDataFolder(const std::string& folder) {
  const std::string dir = DataFolder(folder);
  Settings::Use(std::make_unique<FileSettings>(dir));
  Analytics::Use(std::make_unique<FileAnalytics>(dir));
}

HeadlessStats HeadlessPlatform::Run(long long maxFrames, const std::function<bool(long long)>& keepGoing,
                                    const std::function<void()>& beforeFrame,
                                    const std::function<void()>& afterFrame) {
  HeadlessStats stats;
  Engine& engine = Engine::Get();
  const double startTime = engine.time();
  // The clock is read once for the whole run, not around every frame: the
  // figure is the run's CPU time, its hooks included, per frame.
  const std::clock_t start = std::clock();
  while (stats.frames < maxFrames && (!keepGoing || keepGoing(stats.frames))) {
    if (beforeFrame) beforeFrame();
    engine.Frame(frameSeconds_);
    ++stats.frames;
    if (afterFrame) afterFrame();
  }
  const double cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  stats.gameSeconds = engine.time() - startTime;
  stats.cpuMsPerFrame = stats.frames ? cpuSeconds * 1000.0 / static_cast<double>(stats.frames) : 0;
  return stats;
}

}  // namespace hop
