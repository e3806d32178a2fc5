// Entry point of every build: reads the command line, describes the game as
// an app and picks the backend that runs it. `--headless` plays without a
// window and writes a JSON report; in a browser page the page runs the game;
// otherwise the desktop window plays (when it is built and a window opens),
// or else the headless run. `--screenshot FILE` runs `--seconds` of game time
// in the window and writes its last frame.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/GameProbe.h"
#include "game/flow/DevMode.h"
#include "game/look/SceneLook.h"
#include "game/scenes/GameContent.h"
#include "game/ui/ScreenReport.h"
#include "platform/core/App.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#ifdef HOP_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif
#ifdef __EMSCRIPTEN__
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
  int windowWidth = 720, windowHeight = 1280;
  bool dev = false;
  std::vector<double> shots;  // --shots: several pictures in one run
  double pressPlay = -1;      // --press-play: when to tap the menu's Play button
};

void Usage() {
  std::fprintf(stderr,
               "usage: hoprace --headless --seconds S [--seed N] [--data-dir DIR] [--report FILE|-]\n"
               "       hoprace --headless --autoplay --races N [--name TEXT] [--seed N] [--data-dir DIR]\n"
               "               [--report FILE|-]\n"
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

// Taps the menu's Play button with a finger of its own: down in one frame
// (`step` 0), up in the next (1).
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

bool WriteReport(const nlohmann::json& report, const std::string& where) {
  const std::string text = report.dump(2) + "\n";
  if (where == "-") {
    std::cout << text << std::flush;
    return true;
  }
  std::ofstream out(where, std::ios::binary);
  out << text;
  if (!out) {
    std::fprintf(stderr, "cannot write the report to %s\n", where.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hop;
  // Everything the app's hooks use lives as long as the program: in a page
  // the game goes on after main has handed the frame to the browser.
  static Options options;
  static std::optional<AutoplayBot> bot;
  static nlohmann::json report;
  // A tap on Play at a given moment, as a player would, with nothing after.
  static int playTap = 2;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  if (!options.screenshot.empty() && options.headless) {
    std::fprintf(stderr, "--screenshot needs the window, not --headless\n");
    return 2;
  }
#ifndef HOP_DESKTOP
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "--screenshot needs the desktop window, which this build has not\n");
    return 3;
  }
#endif
#ifdef __EMSCRIPTEN__
  // A page gives no command line: the seed is the page's, and ?dev=1 is
  // developer mode.
  if (const auto seed = WebPlatform::PageSeed(); seed && !options.headless) {
    options.seed = *seed;
    options.dev = WebPlatform::PageParameter("dev") == "1";
  }
#endif

  // The bot plays in the window too, so a screenshot can show a race.
  App app;
  app.name = "Hop Race";
  app.dataFolder = options.dataDir;
  app.start = [&] {
    DevMode::SetEnabled(options.dev);
    StartGame(options.seed);
    if (options.autoplay) bot.emplace(options.name);
  };
  playTap = options.pressPlay >= 0 ? 0 : 2;
  app.beforeFrame = [&] {
    if (bot && bot->racesDone() < options.races) bot->BeforeFrame();
    if (playTap < 2 && Engine::Get().time() >= options.pressPlay) PressPlay(playTap);
  };
  app.afterFrame = [&] {
    if (bot) bot->AfterFrame();
  };
  // What the game shows at the end, for the headless report.
  app.stop = [&] {
    report = GameProbe::Report();
    if (bot) report["races"] = bot->RacesJson();
  };
  app.drawStyle = [] { return std::make_unique<SceneLook>(); };
  app.web.query = GameProbe::Answer;
  app.desktop.width = options.windowWidth;
  app.desktop.height = options.windowHeight;
  app.desktop.screenshot = options.screenshot;
  app.desktop.seconds = options.seconds;
  app.desktop.shotsAt = options.shots;
  // Each picture gets a report of what is on it, beside it (FILE.json).
  app.desktop.onShot = [](const std::string& png) {
    const std::size_t dot = png.rfind('.');
    std::ofstream out(png.substr(0, dot) + ".json", std::ios::binary);
    out << DescribeScreen().dump(1) << "\n";
  };
  if (options.autoplay) {
    // Races until N have ended; each is cut off by the bot's time limit, so
    // the run always ends. After the last race the game runs on for a
    // moment, so the report shows the result panel the player would be
    // looking at.
    app.headless.maxFrames = static_cast<long long>((options.races + 1) * (AutoplayBot::kRaceTimeLimit + 20) /
                                                    HeadlessPlatform::kFrame);
    constexpr long long kAfterLastRace = 180;
    app.headless.keepGoing = [&, endedAt = -1LL](long long frame) mutable {
      if (bot->racesDone() < options.races) return true;
      if (endedAt < 0) endedAt = frame;
      return frame - endedAt < kAfterLastRace;
    };
  } else {
    app.headless.maxFrames = static_cast<long long>(options.seconds / HeadlessPlatform::kFrame + 0.5);
  }

#ifdef __EMSCRIPTEN__
  // In a page the page drives the game from here on; under Node it plays
  // headless.
  if (!options.headless) WebPlatform::Run(app);
#endif
#ifdef HOP_DESKTOP
  if (!options.headless) {
    const RunResult window = DesktopPlatform::Run(app);
    if (window.status == RunStatus::Ran) return 0;
    if (window.status == RunStatus::ScreenshotFailed) return 1;
    if (!options.screenshot.empty()) return 3;
    // No window here: the game plays headless instead.
    std::fprintf(stderr, "no window: playing headless instead\n");
  }
#endif
  const RunResult run = HeadlessPlatform::Run(app);
  report["frames"] = run.frames;
  report["game_seconds"] = run.gameSeconds;
  report["cpu_ms_per_frame"] = run.cpuMsPerFrame;
  return WriteReport(report, options.report) ? 0 : 1;
}
