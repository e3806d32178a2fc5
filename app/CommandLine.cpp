/*
 * Walks the arguments once from left to right, storing each accepted option in the caller's
 * CommandLine and stopping at the first one refused, whose message is the return value. Numbers
 * pass through two strict helpers that check the shape of the text and give nothing on failure;
 * each option then applies its own range. Once every token is read, a last group of checks refuses
 * options that contradict or lack each other, so their order on the line doesn't matter. The usage
 * text is a separate literal that repeats the ranges and defaults by hand, so a change to an
 * option has to be made in both places.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "game/flow/PlayerProgress.h"
#include "platform/text/Unicode.h"

namespace hop {
namespace {

// A whole-token decimal integer in [0, max]: digits only, no sign, no spaces.
std::optional<unsigned long long> ParseCount(const std::string& text, unsigned long long max) {
  // The largest 64-bit count, 18446744073709551615, has 20 digits. Longer text is refused even
  // when the extra digits are leading zeros.
  if (text.empty() || text.size() > 20) return std::nullopt;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = static_cast<unsigned>(c - '0');
    // Tests before multiplying, because unsigned arithmetic would wrap round silently. With value
    // at 1844674407370955161, a next digit of 5 gives a limit of 1844674407370955161 and passes,
    // while a 6 lowers the limit to 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<unsigned long long>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  // The caller's limit is applied to the finished number, so 10001 is read in full and then
  // refused when max is 10000.
  if (value > max) return std::nullopt;
  return value;
}

// A whole-token decimal number: digits with an optional fraction and
// exponent (no hexadecimal, no "inf" or "nan", no spaces), finite.
std::optional<double> ParseDecimal(const std::string& text) {
  // The scan only checks the form and strtod does the conversion afterwards. strtod alone would
  // also take leading spaces, hexadecimal and "inf", and would ignore trailing text.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // Digits are counted on both sides of the point together, so "5." and ".5" pass while ".", "-"
  // and empty text don't.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
    // An exponent mark needs digits after it. strtod would read "1e" as 1 and leave the "e"
    // behind.
    if (exponent == 0) return std::nullopt;
  }
  // Anything left over, as in "10s", means the token is not purely a number.
  if (i != text.size()) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  // Well-formed text can still be too large for a double: "1e999" converts to infinity and is
  // refused here. Callers can therefore compare ranges without thinking about infinity or NaN, but
  // a negative number does reach them.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

const char* CommandLine::Usage() {
  // One string literal joined from adjacent pieces, so the pointer stays valid for the whole run
  // and must not be freed. The limits and defaults in it are plain text, not built from kMaxRaces,
  // kMaxSeconds or the fields' initial values.
  return "usage: hoprace [--window WxH] [--seed N] [--data-dir DIR] [--content DIR]   (the desktop window)\n"
         "       hoprace --headless --seconds S [--seed N] [--data-dir DIR] [--content DIR] [--report "
         "FILE|-]\n"
         "       hoprace --headless --autoplay --races N [--bot NAME] [--name TEXT] [--buy] [--daily] "
         "[--date YYYY-MM-DD] [--seed N]\n"
         "               [--data-dir DIR] [--content DIR] [--report FILE|-]\n"
         "       hoprace --screenshot FILE.png --seconds S [--window WxH] [--autoplay] [--seed N]\n"
         "               [--data-dir DIR] [--content DIR] [--shots T1,T2,...] [--press-play S]\n"
         "               [--press-gear S] [--tap NAME@S] [--pause S,N] [--scene-on-screen FILE.json]\n"
         "               [--boxes] [--no-particles]\n"
         "       hoprace --headless --replay FILE [--report FILE|-] [--record DIR]\n"
         "       any of them with --dev: the developers' tuning controls on screen, --course NAME\n"
         "       or --uniform-draw: which courses are raced, --challenge LINK: a friend's race to\n"
         "       race, --challenge-page URL: the page the links to challenge a friend open\n"
         "\n"
         "  --headless         play without a window and write a JSON report\n"
         "  --autoplay         a bot plays the races through the touch screen\n"
         "  --races N          races the bot plays, 0 to 10000 (default 1)\n"
         "  --bot NAME         the bot: human (default), hold (never steers), late (reacts after 1 s),\n"
         "                     expert (every pad, never rests), careful (lifts at random moments) or\n"
         "                     watch (leaves the opponents to race alone)\n"
         "  --frame-rate F     headless frames per second of game time, 3 to 1000 (default 60)\n"
         "  --name TEXT        nickname the bot types into the menu\n"
         "  --daily            the bot's first race is the day's daily race (from the menu's DAILY button)\n"
         "  --date YYYY-MM-DD  the day the game takes for today (default: the device's date)\n"
         "  --buy              after each race but the last the bot opens the wardrobe on the result panel\n"
         "                     and buys the cheapest item it can by taps, which it then wears\n"
         "  --seconds S        game time to run, 0 to 86400 (default 10)\n"
         "  --seed N           seed of the shared random source, 0 to 18446744073709551615 (default 1)\n"
         "  --data-dir DIR     where the profile and analytics are kept\n"
         "  --content DIR      load the game's content from DIR (an existing folder)\n"
         "  --report FILE|-    where the headless report goes; - is standard output (default)\n"
         "  --screenshot FILE  draw --seconds of game time in the window and write the last frame\n"
         "  --window WxH       the window's size in pixels, 64 to 8192 each (default 720x1280)\n"
         "  --shots T1,T2,...  with --screenshot: also a picture at each of these seconds (in order)\n"
         "  --press-play S     tap the menu's Play button after S seconds\n"
         "  --press-gear S     with --dev: tap the menu's tuning gear after S seconds\n"
         "  --tap NAME@S       tap the button of that object name after S seconds (repeatable)\n"
         "  --pause S,N        tap the race's pause button after S seconds, carry on after N frames paused\n"
         "  --scene-on-screen FILE\n"
         "                     with --screenshot: where the racer, coins, trampolines, obstacles and exit\n"
         "                     are on the last picture, as JSON\n"
         "  --boxes            draw every mesh as its bounding box (the debug view)\n"
         "  --no-particles     draw no particle effects (to tell them from the rest of a picture)\n"
         "  --course NAME      every race on this course (a name listed in content/Levels.json)\n"
         "  --uniform-draw     each race's course drawn uniformly from all courses, whatever the level\n"
         "  --challenge LINK   race the challenge this link carries as a named ghost, on its course\n"
         "                     and seed (a damaged or foreign link is told on the menu)\n"
         "  --challenge-page URL  links to challenge a friend start with this page's address; each\n"
         "                     headless race entry then carries its challenge_link\n"
         "  --record DIR       write the record of every race run into DIR (an existing folder)\n"
         "  --replay FILE      with --headless: play that race record again and report its race\n"
         "  --dev              the developers' tuning controls on screen\n"
         "  --help             print this text and exit\n";
}

std::optional<std::string> CommandLine::Parse(int argc, char** argv, CommandLine& out) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is by convention the program's name, not an option.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args, out);
}

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
  // The index also moves inside value(), so an option with a value uses up two tokens. Fields are
  // written as the loop goes: after a refusal, out keeps what the earlier options set. A repeated
  // option overwrites its earlier value, except --tap, which adds to a list.
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A reference to the element itself, not to position i, so messages still name the option
    // after value() has moved i on to its value.
    const std::string& option = args[i];
    // Takes the next token whatever it looks like: in "--name --dev" the name is "--dev" and
    // developer mode stays off. Null means the option was the last token.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    auto needs = [&](const char* what) { return option + " needs " + what; };
    auto bad = [&](const std::string& text, const char* what) {
      return option + ": '" + text + "' is not " + what;
    };

    if (option == "--help" || option == "-h") {
      // Reading goes on after this, so a bad option later on the line is still reported instead of
      // the help.
      out.help = true;
    } else if (option == "--headless") {
      out.headless = true;
    } else if (option == "--autoplay") {
      out.autoplay = true;
    } else if (option == "--races") {
      const std::string* v = value();
      if (!v) return needs("a number of races");
      const auto races = ParseCount(*v, kMaxRaces);
      if (!races) return bad(*v, "a whole number from 0 to 10000");
      // The cast can't lose anything, since ParseCount has already held the number to kMaxRaces.
      out.races = static_cast<int>(*races);
    } else if (option == "--seconds") {
      const std::string* v = value();
      if (!v) return needs("a number of seconds");
      const auto seconds = ParseDecimal(*v);
      if (!seconds || *seconds < 0 || *seconds > kMaxSeconds)
        return bad(*v, "a number of seconds from 0 to 86400");
      out.seconds = *seconds;
    } else if (option == "--seed") {
      const std::string* v = value();
      if (!v) return needs("a number");
      // The limit is the type's own maximum, so only the overflow test inside ParseCount can
      // refuse a number for its size.
      const auto seed = ParseCount(*v, std::numeric_limits<unsigned long long>::max());
      if (!seed) return bad(*v, "a whole number from 0 to 18446744073709551615");
      out.seed = *seed;
    } else if (option == "--bot") {
      const std::string* v = value();
      if (!v) return needs("a bot's name");
      // The accepted names stand here, in the message below and in the usage text; a new bot needs
      // all three.
      if (*v != "human" && *v != "hold" && *v != "late" && *v != "expert" && *v != "careful" && *v != "watch")
        return bad(*v, "human, hold, late, expert, careful or watch");
      out.bot = *v;
    } else if (option == "--frame-rate") {
      const std::string* v = value();
      if (!v) return needs("a number of frames per second");
      // Below 3 fps the engine caps the frame time, so game time would lag.
      const auto rate = ParseDecimal(*v);
      if (!rate || *rate < 3 || *rate > 1000) return bad(*v, "a number of frames per second from 3 to 1000");
      out.frameRate = *rate;
    } else if (option == "--name") {
      const std::string* v = value();
      // Only a missing token is refused. Empty text goes on to Unicode::FromOutside, unlike the
      // options that also test for an empty value.
      if (!v) return needs("a name");
      out.name = Unicode::FromOutside(*v, "The --name argument");
    } else if (option == "--data-dir" || option == "--report" || option == "--screenshot" ||
               option == "--scene-on-screen") {
      const std::string* v = value();
      // Four options share this branch, and the last arm of each conditional chain stands for
      // whichever option is left: --data-dir in the message, --scene-on-screen in the assignment.
      // Another option added here needs its own arm in both. Empty text is refused because an
      // empty screenshot or sceneOnScreen counts as not given in the checks after the loop.
      if (!v || v->empty())
        return needs(option == "--report"            ? "a file or -"
                     : option == "--screenshot"      ? "a PNG file"
                     : option == "--scene-on-screen" ? "a JSON file"
                                                     : "a folder");
      (option == "--data-dir"     ? out.dataDir
       : option == "--report"     ? out.report
       : option == "--screenshot" ? out.screenshot
                                  : out.sceneOnScreen) = *v;
    } else if (option == "--window") {
      const std::string* v = value();
      if (!v) return needs("a size WIDTHxHEIGHT");
      // Splits at the first "x": "720x1280" gives 720 and 1280, while "720x1280x2" leaves "1280x2"
      // for the height, which ParseCount refuses.
      const std::size_t x = v->find('x');
      // Without an "x" the whole text is tried as the width, and the missing height then causes
      // the refusal.
      const auto width = ParseCount(v->substr(0, x), 8192);
      const auto height = x == std::string::npos ? std::nullopt : ParseCount(v->substr(x + 1), 8192);
      // ParseCount knows only an upper limit, so the lower one of 64 is tested here.
      if (!width || !height || *width < 64 || *height < 64)
        return bad(*v, "a size WIDTHxHEIGHT, each 64 to 8192");
      out.windowWidth = static_cast<int>(*width);
      out.windowHeight = static_cast<int>(*height);
    } else if (option == "--shots") {
      const std::string* v = value();
      if (!v) return needs("a list of seconds T1,T2,...");
      // A second --shots replaces the first list. Without this, its times would also have to
      // follow on from the earlier ones.
      out.shots.clear();
      // The test is <= so that the empty piece after a trailing comma is still read and refused:
      // for "1," start becomes 2, equal to the size. For "1,2" start goes 0, 2, 4 and the loop
      // ends.
      for (std::size_t start = 0; start <= v->size();) {
        const std::size_t comma = std::min(v->find(',', start), v->size());
        const auto t = ParseDecimal(v->substr(start, comma - start));
        // Each time is compared with the one stored before it. Equal times pass; only a step
        // backwards is refused.
        if (!t || *t < 0 || *t > kMaxSeconds || (!out.shots.empty() && *t < out.shots.back()))
          return bad(*v, "a list of seconds from 0 to 86400 in order");
        out.shots.push_back(*t);
        start = comma + 1;
      }
    } else if (option == "--press-play" || option == "--press-gear") {
      const std::string* v = value();
      if (!v) return needs("a number of seconds");
      const auto t = ParseDecimal(*v);
      // Refusing negative times keeps the fields' initial -1 distinct from any time given, and 0
      // remains a valid time.
      if (!t || *t < 0 || *t > kMaxSeconds) return bad(*v, "a number of seconds from 0 to 86400");
      (option == "--press-play" ? out.pressPlay : out.pressGear) = *t;
    } else if (option == "--course") {
      const std::string* v = value();
      if (!v || v->empty()) return needs("a course's name");
      out.course = *v;
    } else if (option == "--challenge" || option == "--challenge-page") {
      const std::string* v = value();
      if (!v || v->empty()) return needs(option == "--challenge" ? "a challenge link" : "a page address");
      (option == "--challenge" ? out.challenge : out.challengePage) = *v;
    } else if (option == "--uniform-draw") {
      out.uniformDraw = true;
    } else if (option == "--tap") {
      // NAME@S: taps the button of that object name at S seconds.
      const std::string* v = value();
      if (!v) return needs("a button's name and a time, NAME@S");
      // Splits at the last "@", so the name may contain one itself: "A@B@2" is the button "A@B" at
      // 2 seconds.
      const std::size_t at = v->rfind('@');
      const auto t = at == std::string::npos ? std::nullopt : ParseDecimal(v->substr(at + 1));
      // A position of 0 means there is no name before the "@". A missing "@" leaves t empty and is
      // refused by the same test.
      if (at == 0 || !t || *t < 0 || *t > kMaxSeconds) return bad(*v, "NAME@S with S from 0 to 86400");
      // Taps are kept in the order given and are not sorted by time.
      out.taps.push_back({v->substr(0, at), *t});
    } else if (option == "--pause") {
      // S,N: pauses at S seconds for N frames.
      const std::string* v = value();
      if (!v) return needs("a time and a number of frames, S,N");
      const std::size_t comma = v->find(',');
      const auto t = comma == std::string::npos ? std::nullopt : ParseDecimal(v->substr(0, comma));
      const auto n = comma == std::string::npos ? std::nullopt : ParseDecimal(v->substr(comma + 1));
      // The frame count is read as a decimal, so "1e3" is accepted as 1000, and the comparison
      // with floor turns away 2.5. The limit of 1000000 also keeps the later cast to long long
      // exact.
      if (!t || *t < 0 || *t > kMaxSeconds || !n || *n < 1 || *n > 1e6 || *n != std::floor(*n))
        return bad(*v, "S,N with S from 0 to 86400 and N whole frames from 1 to 1000000");
      out.pauseAt = *t;
      out.pauseFrames = static_cast<long long>(*n);
    } else if (option == "--daily") {
      out.daily = true;
    } else if (option == "--date") {
      const std::string* v = value();
      if (!v) return needs("a date, YYYY-MM-DD");
      // Stored before it is tested, so a refused date also clears one accepted earlier on the
      // line.
      out.date = DayFromDate(*v);
      if (!out.date) return bad(*v, "a date YYYY-MM-DD from 1970-01-01 to 9999-12-31");
    } else if (option == "--buy") {
      out.buy = true;
    } else if (option == "--dev") {
      out.dev = true;
    } else if (option == "--boxes") {
      out.boxes = true;
    } else if (option == "--no-particles") {
      out.particles = false;
    } else if (option == "--record") {
      const std::string* v = value();
      if (!v || v->empty()) return needs("a folder");
#ifndef __EMSCRIPTEN__
      // (Under Node the folder is the host's, which the build's own files do not show.)
      std::error_code error;
      // The overload with an error code returns false instead of throwing, so a path that can't be
      // examined gets the same message as one that is missing. The folder is not created here.
      if (!std::filesystem::is_directory(*v, error)) return option + ": '" + *v + "' is not a folder";
#endif
      out.recordDir = *v;
    } else if (option == "--replay") {
      const std::string* v = value();
      if (!v || v->empty()) return needs("a race record file");
      // Only the name is kept; whether the file exists or can be read is not tested at this point.
      out.replay = *v;
    } else if (option == "--content") {
      const std::string* v = value();
      if (!v || v->empty()) return needs("a folder");
      std::error_code error;
      // Unlike the check for --record, this one is compiled into Emscripten builds too.
      if (!std::filesystem::is_directory(*v, error)) return option + ": '" + *v + "' is not a folder";
      out.contentDir = *v;
    } else {
      // Stray words end up here as well, and so does "--seed=5", because options are matched as
      // whole tokens and take their value from the next one.
      return "unknown option " + option;
    }
  }
  // Help passes over the combination checks below, so "--help --replay FILE" is fine without
  // --headless.
  if (out.help) return std::nullopt;
  if (!out.screenshot.empty() && out.headless)
    return std::string("--screenshot needs the window, not --headless");
  if (!out.sceneOnScreen.empty() && out.screenshot.empty())
    return std::string("--scene-on-screen needs --screenshot");
  // Tested before the --autoplay clash, so a replay with --autoplay but no --headless is told
  // about --headless first.
  if (!out.replay.empty() && !out.headless) return std::string("--replay needs --headless");
  if (!out.replay.empty() && out.autoplay) return std::string("--replay plays the record, not --autoplay");
  return std::nullopt;
}

}  // namespace hop
