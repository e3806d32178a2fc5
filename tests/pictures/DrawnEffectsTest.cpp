// The particle effects as the desktop window draws them. One autoplayed race
// is drawn twice, with its effects and without (--no-particles); the game
// runs the same both times, so the pixels that differ are the effects'. The
// report beside each picture says where the main racer's hop and trampoline
// particles are and what colours the finish confetti and the palette have.
// Measured: the hop puff is a round pale blob that grows and fades; the
// trampoline burst shows in gold and a palette colour; the finish confetti
// shows at least three of the palette's colours. Without a display it runs
// under a virtual one (Xvfb); with neither, or in a build without the
// window, it is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "tests/pictures/WindowPictures.h"
#include "tests/support/PictureCourses.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 360, kHeight = 640;
constexpr int kSeed = 7;
// Moments of that race: a stretch of hops early on, the trampoline jump and
// the finish panel's confetti.
constexpr double kHopsFrom = 8.8, kHopsTo = 9.3;
constexpr double kJumpFrom = 38.3, kJumpTo = 39.0;
constexpr double kFinishFrom = 48.3, kFinishTo = 49.8;

using WindowPictures::At;
using WindowPictures::Distance;
using WindowPictures::Rgb;

Rgb RgbOf(const json& c) { return {c[0].get<int>(), c[1].get<int>(), c[2].get<int>()}; }

int Key(const Rgb& c) { return c.r << 16 | c.g << 8 | c.b; }

double Luminance(const Rgb& c) { return (0.3 * c.r + 0.59 * c.g + 0.11 * c.b) / 255; }

// A moment drawn with its effects and without them, and its report.
struct Moment {
  Texture with, without;
  json report;
  double time() const { return report["time"]; }
};

// Whole pixels from the bottom-left, ends excluded.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// The pixels in `box` the effects changed clearly.
struct Drawn {
  int count = 0;
  Box bounds{kWidth, kHeight, 0, 0};
  double change = 0;   // mean change of a drawn pixel (0 to 765)
  double lighter = 0;  // mean luminance gained by a drawn pixel
  std::vector<Rgb> colours;
  double fill() const { return bounds.area() ? static_cast<double>(count) / bounds.area() : 0; }
};

Drawn DrawnIn(const Moment& m, Box box) {
  box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, kWidth), std::min(box.y1, kHeight)};
  Drawn d;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const Rgb a = At(m.with, x, y), b = At(m.without, x, y);
      const int change = Distance(a, b);
      if (change <= 40) continue;
      ++d.count;
      d.change += change;
      d.lighter += Luminance(a) - Luminance(b);
      d.colours.push_back(a);
      d.bounds = {std::min(d.bounds.x0, x), std::min(d.bounds.y0, y), std::max(d.bounds.x1, x + 1),
                  std::max(d.bounds.y1, y + 1)};
    }
  if (d.count) d.change /= d.count, d.lighter /= d.count;
  return d;
}

// The square round every particle's drawn circle, grown by `margin` of the
// largest radius.
Box AroundParticles(const json& particles, double margin) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9, largest = 0;
  for (const auto& p : particles) {
    const double x = p["centre"][0], y = p["centre"][1], r = p["radius"];
    x0 = std::min(x0, x - r), y0 = std::min(y0, y - r), x1 = std::max(x1, x + r), y1 = std::max(y1, y + r);
    largest = std::max(largest, r);
  }
  const double grow = margin * largest;
  return {static_cast<int>(std::floor(x0 - grow)), static_cast<int>(std::floor(y0 - grow)),
          static_cast<int>(std::ceil(x1 + grow)), static_cast<int>(std::ceil(y1 + grow))};
}

// Drawn pixels within `near` of `colour`, or of its shaded back.
int Matching(const Drawn& d, const Rgb& colour, int near) {
  const Rgb back{colour.r * 72 / 100, colour.g * 72 / 100, colour.b * 72 / 100};
  return static_cast<int>(std::count_if(d.colours.begin(), d.colours.end(), [&](const Rgb& c) {
    return Distance(c, colour) < near || Distance(c, back) < near;
  }));
}

class DrawnEffectsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = WindowPictures::FreshFolder("effects"); }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // Every moment of the race, drawn both ways once for the whole suite;
  // false with `why` when the window cannot run here.
  static bool Race(std::string& why) {
    static int state = 0;  // 0 not run, 1 run, 2 failed
    static std::string failure;
    if (state == 0) {
      bool available = false;
      const std::string prefix = WindowPictures::DisplayPrefix(available);
      state = 2;
      if (!available) {
        failure = "no DISPLAY and no Xvfb";
      } else if (DrawBoth(prefix)) {
        state = 1;
        Load();
      } else {
        failure = "the window did not run";
      }
    }
    why = failure;
    return state == 1;
  }

  static std::string Times(double from, double to, double step) {
    std::ostringstream out;
    for (int i = 0; from + i * step <= to + 1e-9; ++i) out << (i ? "," : "") << from + i * step;
    return out.str();
  }

  // The race drawn with its effects and without, side by side under one
  // display.
  static bool DrawBoth(const std::string& prefix) {
    const std::string shots = Times(kHopsFrom, kHopsTo, 1 / 30.0) + "," +
                              Times(kJumpFrom, kJumpTo, 1 / 60.0) + "," + Times(kFinishFrom, kFinishTo, 0.5);
    auto run = [&](const std::string& name, const std::string& extra) {
      return "'" HOP_BINARY "' --screenshot '" + (dir_ / (name + ".png")).string() + "' --shots " + shots +
             " --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
             " --autoplay --races 1 --seed " + std::to_string(kSeed) + PictureCourseOption(kSeed) + extra +
             " --data-dir '" + (dir_ / (name + "-data")).string() + "' 2>'" +
             (dir_ / (name + "-stderr.txt")).string() + "'";
    };
    const fs::path script = dir_ / "draw.sh";
    std::ofstream(script) << run("with", "") << " & with=$!\n"
                          << run("without", " --no-particles") << "; without=$?\n"
                          << "wait $with && test $without -eq 0\n";
    return WindowPictures::RunWithDisplay("sh '" + script.string() + "'", prefix);
  }

  static void Load() {
    for (int i = 0;; ++i) {
      const std::string n = std::to_string(i);
      Moment m;
      if (!WindowPictures::Load(dir_ / ("with-" + n + ".png"), m.with) ||
          !WindowPictures::Load(dir_ / ("without-" + n + ".png"), m.without))
        break;
      std::ifstream report(dir_ / ("with-" + n + ".json"));
      m.report = json::parse(report, nullptr, false);
      if (m.report.is_discarded()) break;
      moments_.push_back(std::move(m));
    }
  }

  // The main racer's particles of one effect ("hop" or "trampoline") at a
  // moment; empty when there are none.
  static json Particles(const Moment& m, const char* effect) {
    if (!m.report.contains("racer")) return json::array();
    return m.report["racer"][effect]["particles"];
  }

  static inline fs::path dir_;
  static inline std::vector<Moment> moments_;
};

// Just after a hop lands its puffs overlap as one blob: round (it fills
// about pi/4 of its bounding box, where a square fills all of it), as wide
// as the report says, pale and lighter than what it covers. Later in its
// life the puff covers more of the picture, and more faintly.
TEST_F(DrawnEffectsTest, TheHopPuffIsARoundPaleBlobThatGrowsAndFades) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Race(why)) GTEST_SKIP() << why;
  ASSERT_FALSE(moments_.empty());
  // A puff just after its hop, and the same puff later on.
  const Moment *fresh = nullptr, *later = nullptr;
  for (const Moment& m : moments_) {
    const json puff = Particles(m, "hop");
    if (fresh && m.time() > fresh->time() + 0.4) break;
    if (puff.empty()) continue;
    const double life = puff[0]["life"];
    // At the landing itself the racer still stands on its puff and hides it.
    if (!fresh && life > 0.1 && life < 0.2) fresh = &m;
    if (fresh && m.time() > fresh->time() + 0.15 && life > 0.6 && life < 0.85) {
      later = &m;
      break;
    }
  }
  ASSERT_TRUE(fresh) << "no moment just after a hop between " << kHopsFrom << " and " << kHopsTo
                     << " s; pick another stretch";
  ASSERT_TRUE(later) << "the puff of " << fresh->time() << " s was not seen later in its life";
  SCOPED_TRACE(testing::Message() << "the puff at " << fresh->time() << " s");

  const json puff = Particles(*fresh, "hop");
  const Drawn blob = DrawnIn(*fresh, AroundParticles(puff, 0.4));
  double radius = 0;
  for (const auto& p : puff) radius = std::max(radius, p["radius"].get<double>());
  ASSERT_GT(radius, 6) << "too small on the picture to measure";
  ASSERT_GT(blob.count, 50) << "the puff is not drawn";
  const double width = blob.bounds.x1 - blob.bounds.x0, height = blob.bounds.y1 - blob.bounds.y0;
  EXPECT_NEAR(width / (2 * radius), 1, 0.3) << "drawn " << width << " px wide for a radius of " << radius;
  EXPECT_NEAR(height / width, 1, 0.3) << width << " x " << height;
  // Its area against that of the reported discs together (the pixels
  // whose centres one of them covers): a square of that width would cover
  // 4/pi of it.
  double disc = 0;
  const Box around = AroundParticles(puff, 0);
  for (int y = around.y0; y < around.y1; ++y)
    for (int x = around.x0; x < around.x1; ++x)
      disc += std::any_of(puff.begin(), puff.end(), [&](const json& p) {
        return std::hypot(x + 0.5 - p["centre"][0].get<double>(), y + 0.5 - p["centre"][1].get<double>()) <
               p["radius"].get<double>();
      });
  EXPECT_NEAR(blob.count / disc, 1, 0.25) << blob.count << " pixels drawn";
  EXPECT_GT(blob.fill(), 0.66) << "ragged or hollow";
  EXPECT_LT(blob.fill(), 0.87) << "fills " << blob.fill() << " of its box: drawn square?";
  EXPECT_GT(blob.lighter, 0.08) << "the puff does not lighten what it covers";
  const Rgb light = RgbOf(fresh->report["palette"]["_EdgeColor"]);
  EXPECT_GT(Matching(blob, light, 90), blob.count / 2) << "the puff is not the palette's light colour";

  const Drawn spread = DrawnIn(*later, AroundParticles(Particles(*later, "hop"), 0.4));
  EXPECT_GT(spread.count, blob.count * 1.3) << "at " << later->time() << " s the puff has not grown";
  EXPECT_LT(spread.change, blob.change * 0.8) << "at " << later->time() << " s the puff has not faded";
}

// At the trampoline jump the burst is drawn round the racer, in gold and in
// at least one more of its colours.
TEST_F(DrawnEffectsTest, TheTrampolineBurstIsDrawnInItsColours) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Race(why)) GTEST_SKIP() << why;
  bool seen = false;
  for (const Moment& m : moments_) {
    json shown = json::array();
    for (const auto& p : Particles(m, "trampoline"))
      if (p["opacity"] > 0.6 && p["shape"] == "spark") shown.push_back(p);
    if (shown.size() < 10) continue;
    SCOPED_TRACE(testing::Message() << "the burst at " << m.time() << " s");
    const Drawn burst = DrawnIn(m, AroundParticles(shown, 0.2));
    EXPECT_GT(burst.count, 400) << "the burst is barely drawn";
    std::set<int> colours;
    for (const auto& p : shown) colours.insert(Key(RgbOf(p["color"])));
    int drawnColours = 0;
    for (const int c : colours) drawnColours += Matching(burst, {c >> 16, (c >> 8) & 255, c & 255}, 60) > 40;
    EXPECT_GE(drawnColours, 2) << "of " << colours.size() << " colours";
    const Rgb gold{255, 199, 38};
    EXPECT_GT(Matching(burst, gold, 60), 40) << "no gold star";
    seen = true;
    break;
  }
  EXPECT_TRUE(seen) << "no trampoline burst between " << kJumpFrom << " and " << kJumpTo << " s";
}

// The finish confetti shows at least three of the palette's colours, each
// on many pixels.
TEST_F(DrawnEffectsTest, TheFinishConfettiShowsThreePaletteColours) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Race(why)) GTEST_SKIP() << why;
  bool seen = false;
  for (const Moment& m : moments_) {
    const json& confetti = m.report["confetti"];
    if (!m.report.contains("confetti") || !confetti["showing"] || confetti["particles"] < 40) continue;
    SCOPED_TRACE(testing::Message() << "the confetti at " << m.time() << " s");
    const Drawn pieces = DrawnIn(m, {0, 0, kWidth, kHeight});
    std::set<int> pieceColours;
    for (const auto& c : confetti["colors"]) pieceColours.insert(Key(RgbOf(c)));
    std::set<std::string> shown;
    for (const auto& [name, value] : m.report["palette"].items()) {
      const Rgb colour = RgbOf(value);
      if (!pieceColours.count(Key(colour))) continue;
      if (Matching(pieces, colour, 45) > 30) shown.insert(name);
    }
    EXPECT_GE(shown.size(), 3u) << "palette colours on the confetti: " << json(shown).dump();
    seen = true;
    break;
  }
  EXPECT_TRUE(seen) << "no finish confetti between " << kFinishFrom << " and " << kFinishTo << " s";
}

}  // namespace
}  // namespace hop
