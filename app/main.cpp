// Entry point of every build. `--headless` plays without a window and
// writes a JSON report; in a browser page the game runs in the page
// (app/BrowserGame); otherwise the desktop window plays (when it is built
// and a window opens), or else the headless run. `--screenshot FILE` runs
// `--seconds` of game time in the window and writes its last frame.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "game/flow/ContentFailure.h"
#include "game/flow/DevMode.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/look/SceneLook.h"
#include "game/scenes/GameContent.h"
#include "game/ui/PanelTransitions.h"
#include "game/ui/ScreenReport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/haptics/Haptics.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "platform/storage/Serialise.h"
#include "platform/storage/Settings.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#ifdef HOP_DESKTOP
#include "platform/desktop/DesktopPlatform.h"
#endif
#ifdef HOP_OPENAL
#include "platform/audio/openal/OpenAlAudio.h"
#endif

#ifdef __EMSCRIPTEN__
#include "app/BrowserGame.h"
#include "platform/web/WebPlatform.h"
#endif

namespace {

using Options = hop::CommandLine;

// Storage, randomness and the first scene, the same in every run.
void StartGame(const Options& o) {
  using namespace hop;
  HeadlessPlatform::UseDataFolder(o.dataDir);
  if (!o.contentDir.empty()) Resources::SetContentDir(o.contentDir);
  DevMode::SetEnabled(o.dev);
  Random::Seed(o.seed);
  RegisterGameContent();
  Engine::Get().LoadSceneNow("0-Splash");
}

// Writes the report to a file or, for "-", to standard output. A write that
// fails, even only when flushed or closed (a full disk), is an error.
bool WriteReport(const std::string& where, const std::string& text) {
  const bool toOutput = where == "-";
  std::FILE* out = toOutput ? stdout : std::fopen(where.c_str(), "wb");
  if (!out) {
    const std::string why = std::strerror(errno);
    std::fprintf(stderr, "cannot write the report to %s: %s\n", hop::Unicode::ToValidUtf8(where).c_str(),
                 why.c_str());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fflush(out) == 0 && ok;
  int error = ok ? 0 : errno;
  if (!toOutput && std::fclose(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    std::fprintf(stderr, "cannot write the report to %s: %s\n",
                 toOutput ? "standard output" : hop::Unicode::ToValidUtf8(where).c_str(),
                 std::strerror(error));
  }
  return ok;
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
  // Headless, sounds and pulses are recorded for the report.
  auto recorder = std::make_unique<RecordingAudio>();
  const RecordingAudio& sounds = *recorder;
  Audio::Use(std::move(recorder));
  auto pulses = std::make_unique<HapticDevice>();
  const HapticDevice& haptics = *pulses;
  Haptics::Use(std::move(pulses));
  StartGame(o);
  Engine& engine = Engine::Get();

  HeadlessPlatform platform(static_cast<float>(1.0 / o.frameRate));
  HeadlessStats stats;
  std::optional<AutoplayBot> bot;
  if (o.autoplay) {
    // Races until N have ended; each is cut off by the bot's time limit,
    // so the run always ends.
    bot.emplace(o.name, BotKindFromName(o.bot).value_or(BotKind::Human));
    const long long limit =
        static_cast<long long>((o.races + 1) * (AutoplayBot::kRaceTimeLimit + 20) * o.frameRate);
    // After the last race the game runs on for a moment, so the report
    // shows the result panel the player would be looking at.
    long long endedAt = -1;
    const long long afterLastRace = static_cast<long long>(3 * o.frameRate);
    stats = platform.Run(
        limit,
        [&](long long frame) {
          if (!ContentFailure().empty()) return false;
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
    stats = platform.Run(frames, [](long long) { return ContentFailure().empty(); });
  }

  nlohmann::json report;
  report["frames"] = stats.frames;
  report["game_seconds"] = stats.gameSeconds;
  report["state"] = GameManager::instance ? ToString(GameManager::instance->gameState) : "none";
  report["scenes"] = engine.LoadedSceneNames();
  report["errors"] = Log::LinesOf(LogLevel::Error);
  if (!ContentFailure().empty()) report["content_error"] = ContentFailure();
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
  report["cues"] = sounds.Counts();
  report["haptics"] = haptics.Counts();
  if (PlayerDirector::instance) {
    // The profile as it is on disk (read back from the settings store), and
    // whether the game's own profile got there.
    PlayerDirector saved;
    try {
      FromJson(Settings::StoredString(PlayerDirector::kRecordKey).value_or("null"), saved);
      report["profile"] = {{"nickname", saved.nickname}, {"coins", saved.coins}, {"level", saved.level}};
      report["nickname"] = saved.nickname;
    } catch (const std::exception& e) {
      report["profile"] = nullptr;
    }
    report["saved"] = Settings::saved();
  }
  engine.Quit();

  // Every text in the report is valid UTF-8 already; replacing keeps the dump from ever throwing.
  const std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!WriteReport(o.report, text)) return 1;
  // Content the game cannot run without was broken: the run failed.
  return ContentFailure().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const auto problem = Options::Parse(argc, argv, options)) {
    std::fprintf(stderr, "hoprace: %s\n\n%s", problem->c_str(), Options::Usage());
    return Options::kBadUsage;
  }
  if (options.help) {
    std::fputs(Options::Usage(), stdout);
    return 0;
  }
  if (options.contentDir.empty())
    options.contentDir = hop::Resources::InstalledContentDir(argc > 0 ? argv[0] : "");
#ifdef __EMSCRIPTEN__
  // In a page the browser drives the game; under Node it plays headless.
  if (!options.headless && hop::WebPlatform::InBrowser()) hop::RunBrowserGame();
#endif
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
      out << hop::DescribeScreen().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    };
#ifdef HOP_OPENAL
    // The window plays sound when the machine has a device; without one it stays silent.
    if (auto speakers = hop::OpenAlAudio::Open()) hop::Audio::Use(std::move(speakers));
#endif
    StartGame(options);
    // The bot plays in the window too, so a screenshot can show a race.
    std::optional<hop::AutoplayBot> bot;
    if (options.autoplay)
      bot.emplace(options.name, hop::BotKindFromName(options.bot).value_or(hop::BotKind::Human));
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
    // The window showed the content error screen: the run failed.
    if (result == 0 && !hop::ContentFailure().empty()) return 1;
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
