// Headless autoplay, the way the balance check and the soak run it: the
// human bot plays whole races from the menu on; the figure is races per
// second of this process's CPU time, which the machine's load does not
// change much (unlike the wall time).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "app/AutoplayBot.h"
#include "game/scenes/GameContent.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/WarmUp.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Plays `races` races of `kind` from a fresh start with seed 1, as the
// headless backend runs the game: the bot's touches, a frame, the bot's look
// at it, then the work left for later.
void PlayRaces(BotKind kind, int races) {
  Engine& engine = Engine::Get();
  engine.Reset();
  Log::SetEcho(false);
  Settings::Use(std::make_unique<MemorySettings>());
  Audio::Use(std::make_unique<RecordingAudio>());
  Haptics::Use(std::make_unique<HapticDevice>());
  StartGame(1);
  WarmUp::RunAll();
  AutoplayBot bot(std::nullopt, kind);
  const long long limit = static_cast<long long>((races + 1) * (AutoplayBot::kRaceTimeLimit + 20) * 60);
  for (long long frame = 0; frame < limit && bot.racesDone() < races; ++frame) {
    bot.BeforeFrame();
    engine.Frame(1.0f / 60.0f);
    bot.AfterFrame();
    WarmUp::RunAll();
  }
}

void BM_AutoplayRaces(benchmark::State& state) {
  const int races = static_cast<int>(state.range(0));
  double cpu = 0;
  long long played = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    PlayRaces(BotKind::Human, races);
    cpu += CpuSeconds() - start;
    played += races;
  }
  state.counters["races_per_cpu_second"] = cpu > 0 ? static_cast<double>(played) / cpu : 0;
  Engine::Get().Reset();
}
BENCHMARK(BM_AutoplayRaces)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hop
