// Entry point of every build: reads the command line (app/CommandLine),
// describes the game as an app and picks the backend that runs it.
// `--headless` plays without a window and writes a JSON report; in a browser
// page the page runs the game; otherwise the desktop window plays (when it is
// built and a window opens), or else the headless run. `--screenshot FILE`
// runs `--seconds` of game time in the window and writes its last frame.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/GameQuery.h"
#include "app/RunReport.h"
#include "app/SceneOnScreen.h"
#include "app/TestTaps.h"
#include "game/common/Strings.h"
#include "game/flow/ChallengeLink.h"
#include "game/flow/ChallengeRace.h"
#include "game/flow/ContentFailure.h"
#include "game/flow/DailyRace.h"
#include "game/flow/DevMode.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/HostEvents.h"
#include "game/flow/PauseDirector.h"
#include "game/flow/PlayerDirector.h"
#include "game/flow/RaceRecord.h"
#include "game/flow/RaceReplay.h"
#include "game/look/SceneLook.h"
#include "game/scenes/GameContent.h"
#include "game/ui/MenuDirector.h"
#include "platform/core/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/input/Screen.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/text/Unicode.h"
#ifdef HOP_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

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

// The language the device is set to: the browser's in a page, LANG (or
// LC_ALL, LC_MESSAGES) on the desktop; none headless, whose report is the
// same whatever the machine's locale.
std::string DeviceLocale(bool headless) {
#ifdef __EMSCRIPTEN__
  if (const auto language = hop::WebPlatform::PageLanguage()) return *language;
#endif
  if (headless) return "";
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "";
}

#ifdef __EMSCRIPTEN__
// Under Node the build's files are its own (in memory): race records come
// from and go to the host's files through Node's own file module. In a page
// there is none (-1, 0).
EM_JS(int, HostRead, (const char* path, char* out, int max), {
  if (typeof process == "undefined" || !process.versions || !process.versions.node) return -1;
  try {
    const data = require("fs").readFileSync(UTF8ToString(path));
    if (data.length > max) return max + 1;
    HEAPU8.set(data, out);
    return data.length;
  } catch (e) {
    return -1;
  }
});
EM_JS(int, HostWrite, (const char* path, const char* data, int size), {
  if (typeof process == "undefined" || !process.versions || !process.versions.node) return 0;
  try {
    require("fs").writeFileSync(UTF8ToString(path), HEAPU8.subarray(data, data + size));
    return 1;
  } catch (e) {
    return 0;
  }
});
#endif

// The bytes of a race record file, at most RaceRecord::kMaxBytes (a larger
// or unreadable file is refused with why).
std::optional<std::string> ReadRecordFile(const std::string& path, std::string& why) {
#ifdef __EMSCRIPTEN__
  std::string host(hop::RaceRecord::kMaxBytes + 1, '\0');
  const int size = HostRead(path.c_str(), host.data(), static_cast<int>(host.size()) - 1);
  if (size > static_cast<int>(hop::RaceRecord::kMaxBytes)) {
    why = "it is too large to be a race record";
    return std::nullopt;
  }
  if (size >= 0) {
    host.resize(static_cast<std::size_t>(size));
    return host;
  }
#endif
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return std::nullopt;
  }
  std::string bytes(hop::RaceRecord::kMaxBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > hop::RaceRecord::kMaxBytes) {
    why = "it is too large to be a race record";
    return std::nullopt;
  }
  return bytes;
}

// Writes the `index`-th record of the run (from 1) into `folder`, under a
// name the game makes: race-0001.hoprec, race-0002.hoprec, ...
std::string RecordFileName(std::size_t index) {
  char name[48];
  std::snprintf(name, sizeof name, "race-%04zu.hoprec", index);
  return name;
}

void WriteRecordFile(const std::string& folder, std::size_t index, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::path(folder) / RecordFileName(index);
#ifdef __EMSCRIPTEN__
  if (HostWrite(path.c_str(), bytes.data(), static_cast<int>(bytes.size()))) return;
#endif
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out)
    std::fprintf(stderr, "cannot write the race record %s\n",
                 hop::Unicode::ToValidUtf8(path.string()).c_str());
}

// The menu is up and waiting for the player.
bool MenuReady() {
  return hop::MenuDirector::instance && hop::GameManager::instance &&
         hop::GameManager::instance->gameState == hop::GameState::Menu &&
         !hop::Engine::Get().FindScene("0-Splash");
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
  // Every race's record as it is done (its bytes, its race's digest), and
  // the record being replayed.
  static std::vector<RaceReplay::Recorded> recorded;
  static std::optional<RaceRecord> replay;
  static std::string replayBytes;
  static bool replaySetUp = false;
  // A pause of the race for some frames (--pause), which changes nothing of the race.
  static TestPause pause;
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
  if (!options.replay.empty()) {
    std::string why;
    const auto bytes = ReadRecordFile(options.replay, why);
    if (bytes) replay = DecodeRaceRecord(*bytes, &why);
    if (!replay) {
      std::fprintf(stderr, "hoprace: %s is not replayed: %s\n", Unicode::ToValidUtf8(options.replay).c_str(),
                   why.c_str());
      return 1;
    }
    replayBytes = *bytes;
    // The bot starts the race and watches it; the record plays it.
    options.autoplay = true;
    options.races = 1;
    options.name.reset();
    options.buy = options.daily = false;
    options.bot = BotKindFromName(replay->start.player) ? replay->start.player : "human";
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
    Strings::UseChoice(DeviceLocale(options.headless));
    if (replay) {
      // A replay keeps nothing: the player's profile and analytics stay as they are.
      Settings::Use(std::make_unique<MemorySettings>());
      Analytics::Use(std::make_unique<MemoryAnalytics>());
      Screen::SetSize(replay->start.screenWidth, replay->start.screenHeight);
      RaceReplay::Play(*replay);
    }
    RaceReplay::SetPlayer(options.autoplay ? options.bot : "");
    RaceReplay::OnRecorded([](const RaceReplay::Recorded& done) {
      recorded.push_back(done);
      // The race a friend is challenged to from the finish panel.
      ChallengeRace::SetLastRecord(done.bytes);
      if (!options.recordDir.empty()) WriteRecordFile(options.recordDir, recorded.size(), done.bytes);
    });
    ChallengeRace::SetPage(options.challengePage);
    if (!options.challenge.empty()) ChallengeRace::Open(options.challenge);
    StartGame(options.seed);
    // The bot plays in the window too, so a screenshot can show a race.
    if (options.autoplay) {
      bot.emplace(options.name, BotKindFromName(options.bot).value_or(BotKind::Human));
      bot->buys = options.buy;
      bot->daily = options.daily;
      bot->replaying = replay.has_value();
      if (replay && replay->start.setUpBetweenFrames) bot->ExpectRace();
    }
  };
  playTap = TestTap("ButtonPlay", options.pressPlay);
  gearTap = TestTap("ButtonDebug", options.pressGear);
  for (const auto& tap : options.taps) taps.emplace_back(tap.button, tap.seconds);
  pause = TestPause(options.pauseAt, options.pauseFrames);
  app.beforeFrame = [] {
    pause.BeforeFrame();
    // A paused player does nothing until the race carries on.
    if (Engine::Get().timeHeld()) return;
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
    if (Engine::Get().timeHeld()) return;
    if (bot) bot->AfterFrame();
    // A race its record says was set up between frames is set up so again.
    if (replay && replay->start.setUpBetweenFrames && !replaySetUp && MenuReady()) {
      replaySetUp = true;
      GameDirector::instance->Setup();
    }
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
    report = GameQuery::Report();
    if (!settled.is_null()) {
      report["rss_kib_after_race_10"] = settled;
      report["rss_kib_at_end"] = ResidentKib();
    }
    RaceReplay::Flush();
    if (options.pauseAt >= 0) report["paused_frames"] = pause.heldFrames();
    if (bot) {
      for (std::size_t i = 0; i < recorded.size(); ++i)
        bot->SetRecordBytes(i, static_cast<long long>(recorded[i].bytes.size()));
      if (!options.challengePage.empty())
        for (std::size_t i = 0; i < recorded.size(); ++i)
          bot->SetChallengeLink(
              i, ChallengeLink::Make(options.challengePage, {recorded[i].start.nickname,
                                                             bot->FinishSecondsOf(i), recorded[i].bytes}));
      report["bot"] = ToString(bot->kind());
      report["races"] = bot->RacesJson();
      report["racer_in_view"] = {{"race_frames", racerView.frames},
                                 {"wholly_in_view", racerView.inside},
                                 {"share", racerView.frames ? static_cast<double>(racerView.inside) /
                                                                  static_cast<double>(racerView.frames)
                                                            : 0.0}};
    }
    // What a replay is checked against: each record's race digest and frames.
    const std::vector<RaceEntry> entries = bot ? bot->races() : std::vector<RaceEntry>{};
    auto digestOf = [&](std::size_t i) {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(entries[i].digest));
      return std::string(hex);
    };
    if (replay) {
      report["replay"] = {{"record_bytes", replayBytes.size()},
                          {"frames", replay->frames.size()},
                          {"seconds", replay->Seconds()},
                          {"same_record", !recorded.empty() && recorded.front().bytes == replayBytes},
                          {"race_frames", entries.empty() ? 0 : entries.front().frames},
                          {"digest", entries.empty() ? "" : digestOf(0)}};
    } else if (!options.recordDir.empty()) {
      nlohmann::json list = nlohmann::json::array();
      for (std::size_t i = 0; i < recorded.size(); ++i) {
        list.push_back({{"file", RecordFileName(i + 1)},
                        {"bytes", recorded[i].bytes.size()},
                        {"frames", recorded[i].frames},
                        {"seconds", recorded[i].seconds},
                        {"race_frames", i < entries.size() ? entries[i].frames : 0},
                        {"digest", i < entries.size() ? digestOf(i) : ""}});
      }
      report["race_records"] = list;
    }
  };
  app.drawStyle = [] { return std::make_unique<SceneLook>(); };
  app.web.query = GameQuery::Answer;
  app.desktop.width = options.windowWidth;
  app.desktop.height = options.windowHeight;
  app.desktop.screenshot = options.screenshot;
  app.desktop.seconds = options.seconds;
  app.desktop.shotsAt = options.shots;
  app.desktop.boxes = options.boxes;
  app.desktop.particles = options.particles;
  // Each picture gets a report of what is on it beside it (FILE.json) and,
  // with --scene-on-screen, one of where things are (one per picture with --shots).
  app.desktop.onShot = [](const std::string& png, int shot) {
    WritePictureReports(png, shot, options.sceneOnScreen);
  };
  app.headless.frameSeconds = static_cast<float>(1.0 / options.frameRate);
  if (replay)
    app.headless.frameSecondsNow = [](float otherwise) { return RaceReplay::FrameSeconds(otherwise); };
  if (options.autoplay) {
    // Races until N have ended; each is cut off by the bot's time limit, so
    // the run always ends. After the last race the game runs on for a
    // moment, so the report shows the result panel the player would be
    // looking at. Broken content the game cannot run without stops it.
    app.headless.maxFrames =
        static_cast<long long>((options.races + 1) * (AutoplayBot::kRaceTimeLimit + 20) * options.frameRate);
    const long long afterLastRace = static_cast<long long>(3 * options.frameRate);
    if (replay) {
      // To the menu at the set-up frame's rate, then the record's frames.
      const double setup = std::max(1e-3, static_cast<double>(replay->start.setupFrameSeconds));
      app.headless.maxFrames = static_cast<long long>(replay->frames.size() + 60 / setup);
    }
    app.headless.keepGoing = [afterLastRace, endedAt = -1LL](long long frame) mutable {
      if (!ContentFailure().empty()) return false;
      // A replay ends with its race.
      if (replay) return bot->racesDone() < 1 && !RaceReplay::played();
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
  if (!options.headless) {
    app.afterFrame = [gameAfterFrame = app.afterFrame] {
      gameAfterFrame();
      // The hosting page hears the game's moments; a phone's Safari in a tab
      // hears once, at the first menu, how to keep the game on its home
      // screen.
      static HostEvents host([](const std::string& name, const nlohmann::json& detail) {
        WebPlatform::RaiseHostEvent(name, detail);
        if (name == "ready") WebPlatform::OfferHomeScreenHint(Strings::Get("hint.homeScreen"));
      });
      host.Watch();
      // Once there is a profile, the browser is asked to keep it.
      static bool keepAsked = false;
      if (!keepAsked && Settings::HasKey(PlayerDirector::kRecordKey)) {
        keepAsked = true;
        WebPlatform::AskToKeepStorage();
      }
    };
    // The host's pause is the player's pause too: a race on shows the pause
    // overlay, and carries on when the host resumes it.
    app.web.hostPause = [](bool paused) {
      if (paused)
        PauseDirector::Pause(PauseDirector::Reason::Host);
      else if (PauseDirector::reason() == PauseDirector::Reason::Host)
        PauseDirector::Resume();
    };
    WebPlatform::Run(app);
  }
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
