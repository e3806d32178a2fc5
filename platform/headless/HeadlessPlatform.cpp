#include "platform/headless/HeadlessPlatform.h"

#include <ctime>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameStep.h"
#include "platform/core/WarmUp.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/FileStorage.h"

namespace hop {

RunResult HeadlessPlatform::Run(const App& app) {
  UseDataFolder(app.dataFolder);
  // Nothing plays: sounds and pulses are recorded, for the report and tests.
  Audio::Use(std::make_unique<RecordingAudio>());
  Haptics::Use(std::make_unique<HapticDevice>());
  if (app.start) app.start();
  // Nothing is shown, so nothing waits for the first picture: what start-up
  // left for later is done now, the same in every run.
  WarmUp::RunAll();

  RunResult result;
  Engine& engine = Engine::Get();
  const double startTime = engine.time();
  // The clock is read once for the whole run, not around every frame: the
  // figure is the run's CPU time, its hooks included, per frame.
  const std::clock_t start = std::clock();
  const App::Headless& options = app.headless;
  while (result.frames < options.maxFrames && (!options.keepGoing || options.keepGoing(result.frames))) {
    StepFrame(app,
              options.frameSecondsNow ? options.frameSecondsNow(options.frameSeconds) : options.frameSeconds,
              kAllWarmUp);
    ++result.frames;
  }
  const double cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  result.gameSeconds = engine.time() - startTime;
  result.cpuMsPerFrame = result.frames ? cpuSeconds * 1000.0 / static_cast<double>(result.frames) : 0;

  if (app.stop) app.stop();
  engine.Quit();
  return result;
}

}  // namespace hop
