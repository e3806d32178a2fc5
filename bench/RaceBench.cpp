// The game's own costs: one race frame with four racers on the longest
// level, setting up a race, and launching to the menu.
#include <benchmark/benchmark.h>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "platform/core/Engine.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Launches the game and runs until the menu has been set up.
int LaunchToMenu() {
  Engine& engine = Engine::Get();
  engine.Reset();
  Log::SetEcho(false);
  Settings::Use(std::make_unique<MemorySettings>());
  RegisterGameContent();
  engine.LoadSceneNow("0-Splash");
  int frames = 0;
  while (!(MenuDirector::instance && MenuDirector::instance->panelMenu &&
           MenuDirector::instance->panelMenu->isShowing)) {
    engine.Frame(kFrame);
    ++frames;
  }
  return frames;
}

// Keeps only the level whose exit lies farthest from its start.
void KeepLongestLevel(GameDirector& director) {
  Handle<LevelManager> longest;
  float best = -1;
  for (auto& level : director.listLevels) {
    const float length = level->exitZone->position().z - level->listSpawns[0]->position().z;
    if (length > best) best = length, longest = level;
  }
  director.listLevels = {longest};
}

void BM_LaunchToMenu(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) frames = LaunchToMenu();
  state.counters["frames"] = frames;
  Engine::Get().Reset();
}
BENCHMARK(BM_LaunchToMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RaceSetup(benchmark::State& state) {
  LaunchToMenu();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  for (auto _ : state) director.Setup();
  Engine::Get().Reset();
}
BENCHMARK(BM_RaceSetup)->Unit(benchmark::kMicrosecond);

void BM_RaceFrame(benchmark::State& state) {
  LaunchToMenu();
  Engine& engine = Engine::Get();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  director.Setup();
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);  // the start sequence sets the race going
  PlayerManager& me = *director.players[0];
  int frames = 0;
  for (auto _ : state) {
    // The main player walks as with a finger held down; a race that ends
    // starts over, so every measured frame is a race frame.
    me.DoPress();
    engine.Frame(kFrame);
    if (GameManager::instance->gameState != GameState::Game) {
      state.PauseTiming();
      director.Setup();
      for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
      state.ResumeTiming();
    }
    ++frames;
  }
  state.counters["frames"] = frames;
  engine.Reset();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hop
