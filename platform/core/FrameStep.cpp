/*
 * Runs one app frame, skipping callbacks that are not set; only a budget exactly equal to
 * kAllWarmUp runs all remaining warm-up.
 */
#include "platform/core/FrameStep.h"

#include "platform/core/App.h"
#include "platform/core/Engine.h"
#include "platform/core/WarmUp.h"

namespace hop {

void StepFrame(const App& app, float seconds, double warmUpMs) {
  if (app.beforeFrame) app.beforeFrame();
  Engine::Get().PlayFrame(seconds);
  if (app.afterFrame) app.afterFrame();
  if (warmUpMs == kAllWarmUp)
    WarmUp::RunAll();
  else
    WarmUp::Run(warmUpMs);
}

}  // namespace hop
