// Entry point of every build: reads the command line (app/CommandLine),
// describes the game as an app and picks the backend that runs it.
// `--headless` plays without a window and writes a JSON report; in a browser
// page the page runs the game; otherwise the desktop window plays (when it is
// built and a window opens), or else the headless run. `--screenshot FILE`
// runs `--seconds` of game time in the window and writes its last frame.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/GameProbe.h"
#include "app/RunReport.h"
#include "app/ScreenProbe.h"
#include "app/TestTaps.h"
#include "game/flow/ChallengeLink.h"
#include "game/flow/ChallengeRace.h"
#include "game/flow/ContentFailure.h"
#include "game/flow/DailyRace.h"
#include "game/flow/DevMode.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/look/SceneLook.h"
#include "game/scenes/GameContent.h"
#include "platform/core/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/storage/Settings.h"
#include "platform/text/Unicode.h"
#ifdef HOP_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPlatform.h"
#endif

namespace {

using Options = hop::CommandLine;

// The resident memory of this process in KiB (0 where it cannot be read).
long long ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Whether the report would go over one of the game's own files in the data
// folder (the settings record, its temporary and kept-aside copies, the
// analytics): the report must never replace the player's profile.
std::optional<std::string> OverwritesOwnFile(const std::string& report, const std::string& dataDir) {
  namespace fs = std::filesystem;
  if (report == "-") return std::nullopt;
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(hop::DataFolder(dataDir), ec);
  if (ec) return std::nullopt;
  const fs::path target = fs::weakly_canonical(report, ec);
  if (ec) return std::nullopt;
  const std::string name = target.filename().string();
  const bool ours = name.rfind("settings.json", 0) == 0 || name.rfind("analytics.jsonl", 0) == 0;
  if (target.parent_path() == folder && ours) return target.string();
  // The same file under another name (a link).
  for (const char* own : {"settings.json", "analytics.jsonl"})
    if (fs::exists(target, ec) && fs::equivalent(target, folder / own, ec)) return target.string();
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hop;
  // Everything the app's hooks use lives as long as the program: in a page
  // the game goes on after main has handed the frame to the browser.
  static Options options;
  static std::optional<AutoplayBot> bot;
  static nlohmann::json report;
  // Race frames, and those with the main racer wholly on the screen.
  static struct { long long frames = 0, inside = 0; } racerView;
  // A tap on Play (and on the tuning gear) at a given moment, as a player
  // would, with nothing after.
  static TestTap playTap, gearTap;
  // The --tap list, one tap at a time: the next waits for the one before to lift.
  static std::vector<TestTap> taps;
  if (const auto problem = Options::Parse(argc, argv, options)) {
    std::fprintf(stderr, "hoprace: %s\n\n%s", problem->c_str(), Options::Usage());
    return Options::kBadUsage;
  }
  if (options.help) {
    std::fputs(Options::Usage(), stdout);
    return 0;
  }
  if (const auto own = OverwritesOwnFile(options.report, options.dataDir)) {
    std::fprintf(stderr, "hoprace: --report %s would replace the game's own data; choose another file\n\n%s",
                 Unicode::ToValidUtf8(*own).c_str(), Options::Usage());
    return Options::kBadUsage;
  }
#ifndef HOP_DESKTOP
  if (!options.screenshot.empty()) {
    std::fprintf(stderr, "--screenshot needs the desktop window, which this build has not\n");
    return 3;
  }
#endif
  if (options.contentDir.empty())
    options.contentDir = Resources::InstalledContentDir(argc > 0 ? argv[0] : "");
  // Set before any platform starts: the window's renderer loads the font
  // before the game starts.
  Resources::SetContentDir(options.contentDir);
#ifdef __EMSCRIPTEN__
  // A page gives no command line: the seed is the page's, and ?dev=1 is
  // developer mode.
  if (const auto seed = WebPlatform::PageSeed(); seed && !options.headless) {
    options.seed = *seed;
    options.dev = WebPlatform::PageParameter("dev") == "1";
    // Links to challenge a friend open this page; a page opened from one
    // races its challenge.
    const std::string address = WebPlatform::PageAddress().value_or("");
    options.challengePage = address;
    if (ChallengeLink::Asks(address)) options.challenge = address;
  }
#endif

  App app;
  app.name = "Hop Race";
  app.dataFolder = options.dataDir;
  app.start = [] {
    Resources::SetContentDir(options.contentDir);
    DevMode::SetEnabled(options.dev);
    GameDirector::onlyCourse = options.course;
    GameDirector::uniformDraw = options.uniformDraw;
    DailyRace::SetToday(options.date);
    ChallengeRace::SetPage(options.challengePage);
    if (!options.challenge.empty()) ChallengeRace::Open(options.challenge);
    StartGame(options.seed);
    // The bot plays in the window too, so a screenshot can show a race.
    if (options.autoplay) {
      bot.emplace(options.name, BotKindFromName(options.bot).value_or(BotKind::Human));
      bot->buys = options.buy;
      bot->daily = options.daily;
    }
  };
  playTap = TestTap("ButtonPlay", options.pressPlay);
  gearTap = TestTap("ButtonDebug", options.pressGear);
  for (const auto& tap : options.taps) taps.emplace_back(tap.button, tap.seconds);
  app.beforeFrame = [] {
    if (bot && bot->racesDone() < options.races) bot->BeforeFrame();
    playTap.BeforeFrame();
    gearTap.BeforeFrame();
    for (TestTap& tap : taps) {
      if (tap.done()) continue;
      tap.BeforeFrame();
      break;
    }
  };
  app.afterFrame = [] {
    if (bot) bot->AfterFrame();
    // How much of the race the camera keeps the main racer wholly in view.
    if (bot && GameManager::instance && GameManager::instance->gameState == GameState::Game) {
      ++racerView.frames;
      racerView.inside += RacerWhollyInView();
    }
    // The memory the game holds once it has settled (after race 10) and at
    // the end, for long runs: it must stay flat however many races follow.
    if (bot && bot->racesDone() == 10 && !report.contains("rss_kib_after_race_10"))
      report["rss_kib_after_race_10"] = ResidentKib();
  };
  // What the game shows at the end, for the headless report.
  app.stop = [] {
    const nlohmann::json settled =
        report.is_object() ? report.value("rss_kib_after_race_10", nlohmann::json()) : nlohmann::json();
    report = GameProbe::Report();
    if (!settled.is_null()) {
      report["rss_kib_after_race_10"] = settled;
      report["rss_kib_at_end"] = ResidentKib();
    }
    if (bot) {
      report["bot"] = ToString(bot->kind());
      report["races"] = bot->RacesJson();
      report["racer_in_view"] = {{"race_frames", racerView.frames},
                                 {"wholly_in_view", racerView.inside},
                                 {"share", racerView.frames ? static_cast<double>(racerView.inside) /
                                                                  static_cast<double>(racerView.frames)
                                                            : 0.0}};
    }
  };
  app.drawStyle = [] { return std::make_unique<SceneLook>(); };
  app.web.query = GameProbe::Answer;
  app.desktop.width = options.windowWidth;
  app.desktop.height = options.windowHeight;
  app.desktop.screenshot = options.screenshot;
  app.desktop.seconds = options.seconds;
  app.desktop.shotsAt = options.shots;
  app.desktop.boxes = options.boxes;
  app.desktop.particles = options.particles;
  // Each picture gets a report of what is on it beside it (FILE.json) and,
  // with --probe, one of where things are (one per picture with --shots).
  app.desktop.onShot = [](const std::string& png, int shot) {
    WritePictureReports(png, shot, options.probe);
  };
  app.headless.frameSeconds = static_cast<float>(1.0 / options.frameRate);
  if (options.autoplay) {
    // Races until N have ended; each is cut off by the bot's time limit, so
    // the run always ends. After the last race the game runs on for a
    // moment, so the report shows the result panel the player would be
    // looking at. Broken content the game cannot run without stops it.
    app.headless.maxFrames =
        static_cast<long long>((options.races + 1) * (AutoplayBot::kRaceTimeLimit + 20) * options.frameRate);
    const long long afterLastRace = static_cast<long long>(3 * options.frameRate);
    app.headless.keepGoing = [afterLastRace, endedAt = -1LL](long long frame) mutable {
      if (!ContentFailure().empty()) return false;
      if (bot->racesDone() < options.races) return true;
      if (endedAt < 0) endedAt = frame;
      return frame - endedAt < afterLastRace;
    };
  } else {
    app.headless.maxFrames = static_cast<long long>(options.seconds * options.frameRate + 0.5);
    app.headless.keepGoing = [](long long) { return ContentFailure().empty(); };
  }

#ifdef __EMSCRIPTEN__
  // In a page the page drives the game from here on; under Node it plays
  // headless.
  if (!options.headless) WebPlatform::Run(app);
#endif
#ifdef HOP_DESKTOP
  if (!options.headless) {
    const RunResult window = DesktopPlatform::Run(app);
    // The window showed the content error screen: the run failed.
    if (window.status == RunStatus::Ran) return ContentFailure().empty() ? 0 : 1;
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
  report["frame_rate"] = options.frameRate;
  if (!WriteReport(options.report, DumpJson(report, 2))) return 1;
  // Content the game cannot run without was broken: the run failed.
  return ContentFailure().empty() ? 0 : 1;
}
