#include "platform/headless/HeadlessPlatform.h"

#include <ctime>

#include "platform/core/Engine.h"
#include "platform/storage/FileStorage.h"

namespace hop {

RunResult HeadlessPlatform::Run(const App& app) {
  UseDataFolder(app.dataFolder);
  if (app.start) app.start();

  RunResult result;
  Engine& engine = Engine::Get();
  const double startTime = engine.time();
  double cpuSeconds = 0;
  const App::Headless& options = app.headless;
  while (result.frames < options.maxFrames && (!options.keepGoing || options.keepGoing(result.frames))) {
    if (app.beforeFrame) app.beforeFrame();
    const std::clock_t start = std::clock();
    engine.Frame(kFrame);
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    ++result.frames;
    if (app.afterFrame) app.afterFrame();
  }
  result.gameSeconds = engine.time() - startTime;
  result.cpuMsPerFrame = result.frames ? cpuSeconds * 1000.0 / static_cast<double>(result.frames) : 0;

  if (app.stop) app.stop();
  engine.Quit();
  return result;
}

}  // namespace hop
