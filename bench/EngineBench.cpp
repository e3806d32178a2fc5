// Cost of one engine frame: components with a frame step, and running
// timed sequences.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace hop {
namespace {

// One read of the clock and one addition, so the timing shows mainly what the engine spends
// reaching each component.
struct Stepper : Behaviour {
  float value = 0;
  void OnFrame() override { value += Time::deltaTime(); }
};

// Never finishes, so the number of running sequences stays constant while timed. The coroutine
// keeps a reference to `ticks`, which must outlive its last step.
Sequence Ticking(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

void BM_FrameWithComponents(benchmark::State& state) {
  Engine& engine = Engine::Get();
  engine.Reset();
  Log::SetEcho(false);
  Scene& scene = engine.ActiveScene();
  for (int i = 0; i < state.range(0); ++i) scene.CreateObject("o").AddComponent<Stepper>();
  // One untimed frame first keeps any first-frame work of the new components out of the figures.
  engine.Frame(1 / 60.0f);
  for (auto _ : state) engine.Frame(1 / 60.0f);
  engine.Reset();
}
BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSequences(benchmark::State& state) {
  Engine& engine = Engine::Get();
  engine.Reset();
  Scene& scene = engine.ActiveScene();
  auto& host = scene.CreateObject("host").AddComponent<Behaviour>();
  int ticks = 0;
  // All sequences share one host and one counter: with 100 of them, a frame that resumes each adds
  // 100.
  for (int i = 0; i < state.range(0); ++i) host.StartSequence(Ticking(ticks));
  for (auto _ : state) engine.Frame(1 / 60.0f);
  benchmark::DoNotOptimize(ticks);
  engine.Reset();
}
BENCHMARK(BM_FrameWithSequences)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hop
