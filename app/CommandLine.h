// The game's command line: every option, its range, and the usage text that
// --help prints. Parsing is strict: a number must be the whole token and in
// its range, a folder must exist, and anything else is refused with one
// message (the caller then exits with kBadUsage).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hop {

struct CommandLine {
  static constexpr int kBadUsage = 2;

  // Ranges. A race ends within its time limit, so the races bound a run's
  // length; a day of game time is far beyond any test or demo.
  static constexpr long long kMaxRaces = 10000;
  static constexpr double kMaxSeconds = 86400;

  bool help = false;
  bool headless = false;
  bool autoplay = false;
  int races = 1;
  std::optional<std::string> name;
  // The autoplay bot: "human", "hold", "late" or "watch".
  std::string bot = "human";
  // --buy: after each race but the last the bot buys, through the finish
  // panel's wardrobe, the cheapest item it can, which it then wears.
  bool buy = false;
  bool daily = false;                // --daily: the bot's first race is the day's daily race
  std::optional<std::int32_t> date;  // --date YYYY-MM-DD: the day the game takes for today
  // Frames per second of game time of a headless run, 3 to 1000.
  double frameRate = 60;
  double seconds = 10;
  unsigned long long seed = 1;
  std::string dataDir;
  std::string contentDir;
  std::string report = "-";
  std::string screenshot;
  std::string sceneOnScreen;  // with --screenshot: where things of the scene are on the picture, as JSON
  bool boxes = false;         // every mesh drawn as its bounding box (the debug view)
  bool particles = true;      // --no-particles: effects left out of the picture
  // The desktop window's size in pixels, 64 to 8192 each way.
  int windowWidth = 720, windowHeight = 1280;
  bool dev = false;           // the developers' tuning controls on screen
  std::vector<double> shots;  // --shots: several pictures in one run, in order
  double pressPlay = -1;      // --press-play: when to tap the menu's Play button
  double pressGear = -1;      // --press-gear: when to tap the menu's tuning gear (with --dev)
  std::string course;         // --course: every race on this course (its level file's name)
  bool uniformDraw = false;   // --uniform-draw: every level drawn uniformly, tiers aside
  struct Tap {
    std::string button;  // the button's object name
    double seconds = 0;
  };
  std::vector<Tap> taps;      // --tap NAME@S, in the order given
  std::string challenge;      // --challenge LINK: the next race is that challenge
  std::string challengePage;  // --challenge-page URL: the page address the game's links start with
  std::string recordDir;      // --record DIR: every race's record is written there
  std::string replay;         // --replay FILE: replays that race record (headless)
  // --pause S,N: the race's pause button tapped at S seconds (once a race can
  // pause), and the overlay tapped to carry on after N frames paused.
  double pauseAt = -1;
  long long pauseFrames = 0;

  // Empty when the arguments are fine; otherwise what is wrong with them.
  static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
  static std::optional<std::string> Parse(int argc, char** argv, CommandLine& out);
  static const char* Usage();
};

}  // namespace hop
