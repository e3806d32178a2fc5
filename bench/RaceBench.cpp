// The game's own costs: one race frame with four racers on the longest
// level, setting up a race (with the frames between races, so destroyed
// models are gone), launching to the menu; how a race frame grows with the
// number of racers and of the level's colliders, and after a session of races.
//
// A race frame's cost depends on where the race is (racers bunched at the
// start, spread out later), so the race benchmarks play a fixed number of
// frames from a fixed seed: every run and repetition times the same frames,
// and their figures compare.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LevelBuilder.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/WarmUp.h"
#include "platform/maths/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Launches the game and runs until the menu has been set up, with the work
// left for later (sounds to decode, glyphs to draw) done between frames as
// the headless backend does it, so no race frame pays for it.
int LaunchToMenu() {
  Engine& engine = Engine::Get();
  engine.Reset();
  Log::SetEcho(false);
  Random::Seed(1);
  Settings::Use(std::make_unique<MemorySettings>());
  RegisterGameContent();
  engine.LoadSceneNow("0-Splash");
  int frames = 0;
  while (!(MenuDirector::instance && MenuDirector::instance->panelMenu &&
           MenuDirector::instance->panelMenu->isShowing)) {
    engine.Frame(kFrame);
    WarmUp::RunAll();  // as the headless backend does after each frame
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

// Adds racers up to `count`, each on a spawn point of its own a little ahead
// of the authored ones.
void AddRacers(GameDirector& director, int count) {
  LevelManager& level = *director.listLevels[0];
  Transform& racers = director.players[0]->transform().parent() ? *director.players[0]->transform().parent()
                                                                : director.players[0]->transform();
  const std::size_t authored = level.listSpawns.size();
  for (int i = static_cast<int>(director.players.size()); i < count; ++i) {
    director.players.emplace_back(&BuildRacer(racers, i));
    SceneObject& spawn = level.object().scene().CreateObject("Spawn", &level.transform());
    const Transform& like = *level.listSpawns[static_cast<std::size_t>(i) % authored];
    spawn.transform().SetPosition(like.position() + Vector3(0, 0, 1.5f * static_cast<float>(i / 4)));
    level.listSpawns.emplace_back(&spawn.transform());
  }
}

// Adds `count` standing boxes to the level, far below the course, so they
// sit in the broadphase without changing the race.
void AddColliders(GameDirector& director, int count) {
  LevelManager& level = *director.listLevels[0];
  for (int i = 0; i < count; ++i) {
    SceneObject& o = level.object().scene().CreateObject("Filler", &level.transform());
    o.transform().SetPosition({static_cast<float>(i % 10) * 3 - 15, -40, static_cast<float>(i / 10) * 2});
    o.AddComponent<BoxCollider>().size = {2, 1, 1.5f};
  }
}

// One timed race frame; kept out of line so that an instruction count can be
// taken of the timed frames alone (callgrind --toggle-collect on its name).
[[gnu::noinline]] void TimedRaceFrame(Engine& engine) { engine.Frame(kFrame); }

// Sets a race up and plays its start (the countdown) until the racers may go.
void StartRace(GameDirector& director) {
  Engine& engine = Engine::Get();
  director.Setup();
  for (int i = 0; i < 60 * 30 && GameManager::instance->gameState != GameState::Game; ++i)
    engine.Frame(kFrame);
}

// Plays race frames with the main player holding its finger down; a race that
// ends starts over, outside the timing, so every timed frame is a race frame.
void TimeRaceFrames(benchmark::State& state, GameDirector& director) {
  Engine& engine = Engine::Get();
  StartRace(director);
  int frames = 0, races = 1;
  std::uint64_t casts = 0;
  for (auto _ : state) {
    director.players[0]->DoPress();
    const std::uint64_t castsBefore = PhysicsWorld::Get().castCount();
    TimedRaceFrame(engine);
    casts += PhysicsWorld::Get().castCount() - castsBefore;
    if (GameManager::instance->gameState != GameState::Game) {
      state.PauseTiming();
      StartRace(director);
      ++races;
      state.ResumeTiming();
    }
    ++frames;
  }
  state.counters["frames"] = frames;
  state.counters["races"] = races;
  state.counters["casts_per_frame"] = frames ? static_cast<double>(casts) / frames : 0;
  state.counters["components_on_player"] =
      static_cast<double>(director.players[0]->object().components().size());
}

void BM_RaceSetup(benchmark::State& state) {
  LaunchToMenu();
  Engine& engine = Engine::Get();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  for (auto _ : state) {
    director.Setup();
    state.PauseTiming();
    engine.Frame(kFrame);  // the previous race's models are destroyed at the frame's end
    state.ResumeTiming();
  }
  engine.Reset();
}
BENCHMARK(BM_RaceSetup)->Unit(benchmark::kMicrosecond);

void BM_RaceFrame(benchmark::State& state) {
  LaunchToMenu();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  TimeRaceFrames(state, director);
  Engine::Get().Reset();
}
// Frames timed by each race-frame benchmark: a little over two races of the
// longest level when the main player holds its finger down.
constexpr int kTimedFrames = 4000;

BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

// A race frame with 4, 16 and 64 racers: the cost should grow as the racers do.
void BM_RaceFrameRacers(benchmark::State& state) {
  LaunchToMenu();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  AddRacers(director, static_cast<int>(state.range(0)));
  TimeRaceFrames(state, director);
  Engine::Get().Reset();
}
BENCHMARK(BM_RaceFrameRacers)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames);

// A race frame on levels with 100 to 2,000 more standing colliders: the cost
// should hardly grow.
void BM_RaceFrameColliders(benchmark::State& state) {
  LaunchToMenu();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  AddColliders(director, static_cast<int>(state.range(0)));
  TimeRaceFrames(state, director);
  Engine::Get().Reset();
}
BENCHMARK(BM_RaceFrameColliders)
    ->Arg(100)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames);

// The longest level's text with its course laid `copies` times end to end:
// each copy starts where the one before ends its last floor, its guide graph
// goes on into the next copy's, and only the last copy has the exit.
std::string RepeatedCourse(const std::string& name, int copies) {
  const Json one = Resources::LoadJson("Levels/" + name);
  const auto zOf = [](const Json& floor, float side) {
    return floor["center"][2].get<float>() + side * floor["size"][2].get<float>() / 2;
  };
  const Json& first = one["floors"].front();
  const Json& last = one["floors"].back();
  const Vector3 step(last["center"][0].get<float>() - first["center"][0].get<float>(), 0,
                     zOf(last, 1) - zOf(first, -1));
  const auto shift = [](Json& at, const Vector3& by) {
    for (int axis = 0; axis < 3; ++axis) at[axis] = at[axis].get<float>() + by[axis];
  };
  const char* const lists[] = {"floors",      "walls",     "coins",       "coinLines",
                               "checkpoints", "obstacles", "trampolines", "guidePoints"};
  Json course = one;
  for (const char* list : lists)
    if (course.contains(list)) course[list] = Json::array();
  for (int copy = 0; copy < copies; ++copy) {
    const Vector3 by = step * static_cast<float>(copy);
    const auto id = [&](const std::string& base, int of) {
      return of == 0 ? base : base + "~" + std::to_string(of);
    };
    for (const char* list : lists) {
      if (!one.contains(list)) continue;
      for (Json entry : one[list]) {
        for (const char* field : {"center", "at", "from", "to"})
          if (entry.contains(field)) shift(entry[field], by);
        if (entry.contains("destination")) shift(entry["destination"]["at"], by);
        if (entry.contains("id")) {
          entry["id"] = id(entry["id"].get<std::string>(), copy);
          Json next = Json::array();
          for (const Json& n : entry.value("next", Json::array()))
            next.push_back(id(n.get<std::string>(), copy));
          if (next.empty() && copy + 1 < copies)
            next.push_back(id(one["startingPoint"].get<std::string>(), copy + 1));
          entry["next"] = next;
        }
        course[list].push_back(entry);
      }
    }
  }
  shift(course["exit"]["center"], step * static_cast<float>(copies - 1));
  return course.dump();
}

// A race frame on the longest course laid 1 to 16 times end to end (the
// other levels are built and left inactive, as in the game): the cost should
// not grow with the course's length.
void BM_RaceFrameLength(benchmark::State& state) {
  LaunchToMenu();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  LevelManager& longest = *director.listLevels[0];
  const int copies = static_cast<int>(state.range(0));
  LevelManager* course =
      LevelBuilder::Build(longest.object().name, RepeatedCourse(longest.object().name, copies),
                          *longest.transform().parent(), director.players.size());
  if (!course) {
    state.SkipWithError("the repeated course could not be built");
    return;
  }
  director.listLevels = {Handle<LevelManager>(course)};
  state.counters["course_length"] = course->exitZone->position().z - course->listSpawns[0]->position().z;
  TimeRaceFrames(state, director);
  Engine::Get().Reset();
}
BENCHMARK(BM_RaceFrameLength)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames);

// A race frame after 0, 1 and 500 races of a session (each race set up and
// played for a second): the cost should stay where it was. The timed races
// start from the same seed, so after 1 and after 500 races they are the same
// races; the first race of a session differs a little (the opponents wait
// longer before they set off).
void BM_RaceFrameAfterRaces(benchmark::State& state) {
  LaunchToMenu();
  Engine& engine = Engine::Get();
  GameDirector& director = *GameDirector::instance;
  KeepLongestLevel(director);
  for (int race = 0; race < state.range(0); ++race) {
    director.Setup();
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  }
  Random::Seed(1);
  TimeRaceFrames(state, director);
  engine.Reset();
}
BENCHMARK(BM_RaceFrameAfterRaces)
    ->Arg(0)
    ->Arg(1)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames);

}  // namespace
}  // namespace hop
