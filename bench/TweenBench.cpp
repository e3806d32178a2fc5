// One frame with 1,000 running tweens (moves, rotations, scales and punches
// on separate objects). Goal: under 100 microseconds per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace hop {
namespace {

void BM_FrameWithRunningTweens(benchmark::State& state) {
  Engine& engine = Engine::Get();
  engine.Reset();
  Log::SetEcho(false);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Transform& t = engine.ActiveScene().CreateObject("box" + std::to_string(i)).transform();
    const float far = static_cast<float>(i);
    // Long enough that none ends while the benchmark runs.
    switch (i % 4) {
      case 0:
        Tweens::Move(t, {far, 1, 2}, 1e6f);
        break;
      case 1:
        Tweens::LocalRotate(t, Vector3(0, 90, 0), 1e6f).SetEase(Ease::InOutSine);
        break;
      case 2:
        Tweens::Scale(t, 2, 1e6f).SetEase(Ease::InBack);
        break;
      case 3:
        Tweens::PunchScale(t, {0.3f, 0.3f, 0.3f}, 1e6f, 10, 1);
        break;
    }
  }
  engine.Frame(1 / 60.0f);
  for (auto _ : state) engine.Frame(1 / 60.0f);
  if (Tweens::ActiveCount() != static_cast<std::size_t>(count)) state.SkipWithError("tweens ended early");
  engine.Reset();
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hop
