// Entry point of every build. `--headless` plays without a window and
// writes a JSON report; in a browser page the game runs in the page
// (app/BrowserGame); otherwise the desktop window plays (when it is built
// and a window opens), or else the headless run. `--screenshot FILE` runs
// `--seconds` of game time in the window and writes its last frame.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "game/flow/DevMode.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/look/SceneLook.h"
#include "game/scenes/GameContent.h"
#include "game/ui/PanelTransitions.h"
#include "game/ui/ScreenReport.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "platform/storage/Serialise.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#ifdef HOP_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif

#ifdef __EMSCRIPTEN__
#include "app/BrowserGame.h"
#include "platform/web/WebPlatform.h"
#endif

namespace {

struct Options {
  bool headless = false;
  bool autoplay = false;
  int races = 1;
  std::optional<std::string> name;
  double seconds = 10;
  unsigned long long seed = 1;
  std::string dataDir;
  std::string report = "-";
  std::string screenshot;
  hop::BotKind bot = hop::BotKind::Human;
  double frameRate = 60;
  int windowWidth = 720, windowHeight = 1280;
  bool dev = false;
  std::vector<double> shots;  // --shots: several pictures in one run
  double pressPlay = -1;      // --press-play: when to tap the menu's Play button
};

void Usage() {
  std::fprintf(stderr,
               "usage: hoprace --headless --seconds S [--seed N] [--data-dir DIR] [--report FILE|-]\n"
               "       hoprace --headless --autoplay --races N [--bot human|hold|late|watch] [--name TEXT]\n"
               "               [--seed N] [--data-dir DIR] [--report FILE|-]\n"
               "       (headless runs take --frame-rate N: N frames per second of game time, default 60)\n"
               "       hoprace [--window WxH] [--seed N] [--data-dir DIR]          (the desktop window)\n"
               "       hoprace --screenshot FILE.png --seconds S [--window WxH] [--autoplay] [--seed N]\n"
               "               [--data-dir DIR]\n"
               "               [--shots T1,T2,...] [--press-play S]\n"
               "       any of them with --dev: the developers' tuning controls on screen\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs %s\n", a.c_str(), what);
        return nullptr;
      }
      return argv[++i];
    };
    try {
      if (a == "--headless") {
        o.headless = true;
      } else if (a == "--autoplay") {
        o.autoplay = true;
      } else if (a == "--races") {
        const char* v = value("a number of races");
        if (!v) return false;
        o.races = std::stoi(v);
        if (o.races < 0) throw std::invalid_argument("races");
      } else if (a == "--bot") {
        const char* v = value("human, hold, late or watch");
        if (!v) return false;
        const auto kind = hop::BotKindFromName(v);
        if (!kind) throw std::invalid_argument("bot");
        o.bot = *kind;
      } else if (a == "--frame-rate") {
        const char* v = value("frames per second");
        if (!v) return false;
        o.frameRate = std::stod(v);
        // Below 3 fps the engine caps the frame time, so game time would lag.
        if (!(o.frameRate >= 3 && o.frameRate <= 1000)) throw std::invalid_argument("frame rate");
      } else if (a == "--name") {
        const char* v = value("a name");
        if (!v) return false;
        o.name = v;
      } else if (a == "--seconds") {
        const char* v = value("a number of seconds");
        if (!v) return false;
        o.seconds = std::stod(v);
      } else if (a == "--seed") {
        const char* v = value("a number");
        if (!v) return false;
        o.seed = std::stoull(v);
      } else if (a == "--data-dir") {
        const char* v = value("a folder");
        if (!v) return false;
        o.dataDir = v;
      } else if (a == "--screenshot") {
        const char* v = value("a PNG file");
        if (!v) return false;
        o.screenshot = v;
      } else if (a == "--window") {
        const char* v = value("a size WIDTHxHEIGHT");
        if (!v) return false;
        const std::string size = v;
        const std::size_t x = size.find('x');
        if (x == std::string::npos) throw std::invalid_argument("window");
        std::size_t used = 0;
        o.windowWidth = std::stoi(size.substr(0, x), &used);
        if (used != x) throw std::invalid_argument("window");
        o.windowHeight = std::stoi(size.substr(x + 1), &used);
        if (used != size.size() - x - 1) throw std::invalid_argument("window");
        if (o.windowWidth < 64 || o.windowHeight < 64 || o.windowWidth > 8192 || o.windowHeight > 8192)
          throw std::invalid_argument("window");
      } else if (a == "--shots") {
        const char* v = value("a list of seconds T1,T2,...");
        if (!v) return false;
        std::string list = v;
        for (std::size_t start = 0; start <= list.size();) {
          const std::size_t comma = std::min(list.find(',', start), list.size());
          const double t = std::stod(list.substr(start, comma - start));
          if (!(t >= 0) || (!o.shots.empty() && t < o.shots.back())) throw std::invalid_argument("shots");
          o.shots.push_back(t);
          start = comma + 1;
        }
      } else if (a == "--press-play") {
        const char* v = value("a number of seconds");
        if (!v) return false;
        o.pressPlay = std::stod(v);
        if (!(o.pressPlay >= 0)) throw std::invalid_argument("press-play");
      } else if (a == "--dev") {
        o.dev = true;
      } else if (a == "--report") {
        const char* v = value("a file or -");
        if (!v) return false;
        o.report = v;
      } else {
        std::fprintf(stderr, "unknown option %s\n", a.c_str());
        return false;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "%s: not a valid value\n", a.c_str());
      return false;
    }
  }
  if (!(o.seconds >= 0)) {
    std::fprintf(stderr, "--seconds must not be negative\n");
    return false;
  }
  return true;
}

// Storage, randomness and the first scene, the same in every run.
void StartGame(const Options& o) {
  using namespace hop;
  HeadlessPlatform::UseDataFolder(o.dataDir);
  DevMode::SetEnabled(o.dev);
  Random::Seed(o.seed);
  RegisterGameContent();
  Engine::Get().LoadSceneNow("0-Splash");
}

#ifdef HOP_DESKTOP
// Taps the menu's Play button with a finger of its own: down in one frame
// (`step` 0), up in the next (1). The window's screenshot runs use it.
void PressPlay(int& step) {
  using namespace hop;
  constexpr int kFinger = 9;
  if (step == 1) {
    Input::FingerUp(kFinger);
    step = 2;
    return;
  }
  for (auto& button : Engine::Get().FindAll<Button>())
    if (button->object().name == "ButtonPlay" && button->IsInteractable()) {
      const Rect r = button->GetComponent<UiRect>()->screenRect();
      Input::FingerDown(kFinger, {r.x + r.width / 2, r.y + r.height / 2});
      step = 1;
      return;
    }
}
#endif

int RunHeadless(const Options& o) {
  using namespace hop;
  StartGame(o);
  Engine& engine = Engine::Get();

  HeadlessPlatform platform(static_cast<float>(1.0 / o.frameRate));
  HeadlessStats stats;
  std::optional<AutoplayBot> bot;
  if (o.autoplay) {
    // Races until N have ended; each is cut off by the bot's time limit,
    // so the run always ends.
    bot.emplace(o.name, o.bot);
    const long long limit =
        static_cast<long long>((o.races + 1) * (AutoplayBot::kRaceTimeLimit + 20) * o.frameRate);
    // After the last race the game runs on for a moment, so the report
    // shows the result panel the player would be looking at.
    long long endedAt = -1;
    const long long afterLastRace = static_cast<long long>(3 * o.frameRate);
    stats = platform.Run(
        limit,
        [&](long long frame) {
          if (bot->racesDone() < o.races) return true;
          if (endedAt < 0) endedAt = frame;
          return frame - endedAt < afterLastRace;
        },
        [&] {
          if (bot->racesDone() < o.races) bot->BeforeFrame();
        },
        [&] { bot->AfterFrame(); });
  } else {
    const long long frames = static_cast<long long>(o.seconds * o.frameRate + 0.5);
    stats = platform.Run(frames);
  }

  nlohmann::json report;
  report["frames"] = stats.frames;
  report["game_seconds"] = stats.gameSeconds;
  report["state"] = GameManager::instance ? ToString(GameManager::instance->gameState) : "none";
  report["scenes"] = engine.LoadedSceneNames();
  report["errors"] = Log::LinesOf(LogLevel::Error);
  report["cpu_ms_per_frame"] = stats.cpuMsPerFrame;
  report["frame_rate"] = o.frameRate;
  if (bot) {
    report["bot"] = ToString(bot->kind());
    report["races"] = bot->RacesJson();
  }
  // The panels on screen at the end: showing, on an active object.
  nlohmann::json panels = nlohmann::json::array();
  for (auto& panel : engine.FindAll<PanelTransitions>())
    if (panel->isShowing) panels.push_back(panel->object().name);
  report["panels"] = panels;
  if (PlayerDirector::instance) {
    // The profile as saved in the settings store.
    PlayerDirector saved;
    try {
      FromJson(Settings::GetString(PlayerDirector::kRecordKey, "{}"), saved);
      report["profile"] = {{"nickname", saved.nickname}, {"coins", saved.coins}, {"level", saved.level}};
      report["nickname"] = saved.nickname;
    } catch (const std::exception& e) {
      report["profile"] = nullptr;
    }
  }
  engine.Quit();

  const std::string text = report.dump(2) + "\n";
  if (o.report == "-") {
    std::cout << text << std::flush;
  } else {
    std::ofstream out(o.report, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "cannot write the report to %s\n", o.report.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
#ifdef __EMSCRIPTEN__
  // In a page the browser drives the game; under Node it plays headless.
  if (!options.headless && hop::WebPlatform::InBrowser()) hop::RunBrowserGame();
#endif
  if (!options.screenshot.empty() && options.headless) {
    std::fprintf(stderr, "--screenshot needs the window, not --headless\n");
    return 2;
  }
#ifdef HOP_DESKTOP
  if (!options.headless) {
    hop::DesktopOptions desktop;
    desktop.screenshot = options.screenshot;
    desktop.width = options.windowWidth;
    desktop.height = options.windowHeight;
    desktop.seconds = options.seconds;
    desktop.shotsAt = options.shots;
    // Each picture gets a report of what is on it, beside it (FILE.json).
    desktop.onShot = [](const std::string& png) {
      const std::size_t dot = png.rfind('.');
      std::ofstream out(png.substr(0, dot) + ".json", std::ios::binary);
      out << hop::DescribeScreen().dump(1) << "\n";
    };
    StartGame(options);
    // The bot plays in the window too, so a screenshot can show a race.
    std::optional<hop::AutoplayBot> bot;
    if (options.autoplay) bot.emplace(options.name, options.bot);
    // A tap on Play at a given moment, as a player would, with nothing after.
    int playTap = options.pressPlay >= 0 ? 0 : 2;
    desktop.beforeFrame = [&] {
      if (bot && bot->racesDone() < options.races) bot->BeforeFrame();
      if (playTap < 2 && hop::Engine::Get().time() >= options.pressPlay) PressPlay(playTap);
    };
    desktop.afterFrame = [&] {
      if (bot) bot->AfterFrame();
    };
    const int result = hop::DesktopPlatform::Run(desktop, std::make_unique<hop::SceneLook>());
    if (result != 3 || !options.screenshot.empty()) return result;
    // No window here: the game plays on headless from where it stands.
    std::fprintf(stderr, "no window: playing headless instead\n");
    hop::Engine::Get().Reset();
  }
#else
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "--screenshot needs the desktop window, which this build has not\n");
    return 3;
  }
#endif
  return RunHeadless(options);
}
