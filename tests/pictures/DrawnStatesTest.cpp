// Each state of the race's things as the desktop window draws it: a
// trampoline squashes as a racer leaves it and springs up past its height; a
// one-use obstacle that fired lies flat and loses its warning yellow; the
// exit's banner is chequered in two clear colours; a trampoline's pad is
// bright and colourful in every palette. Autoplayed races are drawn at
// moments found with --scene-on-screen (which also says how far into its bounce a
// trampoline is and whether an obstacle fired, so a moment that drifts fails
// loudly instead of measuring the wrong thing). Without a display it runs
// under a virtual one (Xvfb); with neither, or in a build without the
// window, it is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "tests/pictures/WindowPictures.h"
#include "tests/support/PictureCourses.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A race (seed 3) where the racer leaves a trampoline near the camera: it is
// drawn at every frame of a stretch round that moment, where it is at rest,
// squashed and sprung up.
constexpr int kBounceSeed = 3;
constexpr double kBounceFrom = 10.3, kBounceTo = 11.0;
// A race (seed 9, on a course with an obstacle in the middle of the way)
// where a racer that never steers fires a one-use obstacle near the camera:
// it is drawn at every other frame of a stretch round that moment.
constexpr int kObstacleSeed = 9;
constexpr const char* kObstacleCourse = "PuddleJump";
constexpr double kObstacleFrom = 28.3, kObstacleTo = 29.3;
// With one palette only, a race (seed 1) with a trampoline and then the exit
// large on the picture.
constexpr int kPaletteSeed = 1;
constexpr double kPaletteTrampoline = 24.6, kPaletteExit = 29.6;
const char* const kPalettes[] = {"Arctic", "Candy", "Desert", "Dusk", "Lagoon", "Lava", "Meadow", "Sunset"};

// One picture and where things are on it.
struct Shot {
  Texture image;
  json scene;  // where things of the scene are on it (--scene-on-screen)
};

using WindowPictures::Clamp;
using WindowPictures::PixelRect;

// The largest object of a kind --scene-on-screen lists, and its entry.
std::pair<PixelRect, json> Largest(const Shot& shot, const std::string& kind) {
  std::pair<PixelRect, json> best;
  for (const auto& object : shot.scene["objects"])
    if (object["kind"] == kind) {
      const PixelRect r = Clamp(object["rect"], shot.image);
      if (r.width() * r.height() > best.first.width() * best.first.height()) best = {r, object};
    }
  return best;
}

// The racers on the picture (the main one and the opponents), and the coins:
// what may stand in front of what is measured.
std::vector<PixelRect> InFront(const Shot& shot) {
  std::vector<PixelRect> out{Clamp(shot.scene["racer"], shot.image)};
  for (const auto& other : shot.scene["opponents"]) out.push_back(Clamp(other, shot.image));
  for (const auto& object : shot.scene["objects"])
    if (object["kind"] == "coin") out.push_back(Clamp(object["rect"], shot.image));
  return out;
}

bool Covered(const std::vector<PixelRect>& covers, int x, int y) {
  return std::any_of(covers.begin(), covers.end(), [&](const PixelRect& r) { return r.Contains(x, y); });
}

float Chroma(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
float Luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
// How much of its colour a colour keeps (0 grey, 1 pure), lightness apart.
float Saturation(const Color& c) {
  const float top = std::max({c.r, c.g, c.b});
  return top > 0 ? Chroma(c) / top : 0.0f;
}
bool Yellow(const Color& c) { return c.r > 0.55f && c.g > 0.45f && c.b < 0.5f * c.r; }

class DrawnStatesTest : public ::testing::Test {
 protected:
  DrawnStatesTest() : dir_(WindowPictures::FreshFolder("states")) {}
  ~DrawnStatesTest() override { fs::remove_all(dir_); }

  // The command that draws an autoplayed race of `seed` from `content` (the
  // game's own when empty) with a picture and where things are at each of `seconds`.
  std::string Command(const std::string& name, int seed, const std::vector<double>& seconds,
                      const fs::path& content = {}, const std::string& play = {}) const {
    std::string shots;
    for (const double s : seconds) shots += (shots.empty() ? "" : ",") + std::to_string(s);
    const fs::path data = dir_ / ("data-" + name);
    return "'" HOP_BINARY "' --screenshot '" + (dir_ / (name + ".png")).string() + "' --scene-on-screen '" +
           (dir_ / (name + "-scene.json")).string() + "' --shots " + shots +
           " --autoplay --no-particles --seed " + std::to_string(seed) +
           (play.empty() ? PictureCourseOption(seed) : play) + " --data-dir '" + data.string() + "'" +
           (content.empty() ? "" : " --content '" + content.string() + "'") + " 2>'" +
           (dir_ / (name + ".err")).string() + "'";
  }

  // Runs the commands side by side (they share the display); a run that
  // fails leaves pictures missing, which Load reports.
  void Draw(const std::vector<std::string>& commands, const std::string& prefix) const {
    std::string all;
    for (const auto& c : commands) all += "(" + WindowPictures::WithDisplay(c, prefix) + ") & ";
    EXPECT_EQ(std::system((all + "wait").c_str()), 0);
  }

  Shot Load(const std::string& name, std::size_t index) const {
    Shot shot;
    const std::string n = std::to_string(index);
    EXPECT_TRUE(WindowPictures::Load(dir_ / (name + "-" + n + ".png"), shot.image)) << name << " " << n;
    std::ifstream scene(dir_ / (name + "-scene-" + n + ".json"));
    if (scene) shot.scene = json::parse(scene, nullptr, false);
    return shot;
  }

  // A copy of the game's content whose only palette is `palette`.
  fs::path ContentWith(const std::string& palette) const {
    const fs::path out = dir_ / ("content-" + palette);
    fs::create_directories(out);
    for (const auto& entry : fs::directory_iterator(HOP_SOURCE_DIR "/content"))
      if (entry.path().filename() != "Palettes.json")
        fs::create_directory_symlink(entry.path(), out / entry.path().filename());
    std::ofstream(out / "Palettes.json") << json{{"palettes", {palette}}}.dump();
    return out;
  }

  fs::path dir_;
};

// How tall the trampoline's blue parts show, as a share of its rectangle's
// height (the bounds it stands in as authored), leaving out what stands in
// front of it. A pixel is the trampoline's when it is clearly blue (the
// race's palette, Arctic, has a pale blue-white floor and blue water).
double BlueHeightShare(const Shot& shot, const PixelRect& box) {
  const auto covers = InFront(shot);
  int lowest = box.y1, highest = box.y0;
  // Up to half as high again above the box: a stretched pad rises past it.
  const int top = std::min(shot.image.Height(), box.y1 + box.height() / 2);
  for (int y = box.y0; y < top; ++y) {
    int blue = 0, seen = 0;
    for (int x = box.x0; x < box.x1; ++x) {
      if (Covered(covers, x, y)) continue;
      ++seen;
      const Color c = shot.image.GetPixel(x, y);
      blue += c.b - c.r > 0.3f;
    }
    if (seen > 10 && blue * 20 > seen) lowest = std::min(lowest, y), highest = std::max(highest, y + 1);
  }
  return highest > lowest ? static_cast<double>(highest - lowest) / box.height() : 0.0;
}

TEST_F(DrawnStatesTest, ATrampolineSquashesAsARacerLeavesItAndSpringsUpPastItsHeight) {
  DISPLAY_OR_SKIP(prefix);
  std::vector<double> seconds;
  for (int i = 0; kBounceFrom + i / 60.0 <= kBounceTo + 1e-9; ++i) seconds.push_back(kBounceFrom + i / 60.0);
  Draw({Command("bounce", kBounceSeed, seconds)}, prefix);
  struct Moment {
    const char* what;
    double phaseFrom, phaseTo;  // how far into its bounce; -1: at rest
  } moments[] = {{"at rest", -1, -1}, {"squashed", 0.1, 0.35}, {"sprung up", 0.4, 0.6}};
  // Of the pictures where a trampoline is near: the last at rest before its
  // bounce, and in each stretch of the bounce the one nearest its middle.
  Shot shots[3];
  bool found[3] = {false, false, false};
  double off[3] = {1, 1, 1};
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    Shot shot = Load("bounce", i);
    const auto [box, entry] = Largest(shot, "trampoline");
    if (box.width() <= 300) continue;
    if (entry["bounce"].is_null()) {
      if (!found[1] && !found[2]) shots[0] = shot, found[0] = true;
      continue;
    }
    const double phase = entry["bounce"];
    for (std::size_t m = 1; m < 3; ++m) {
      const double middle = (moments[m].phaseFrom + moments[m].phaseTo) / 2;
      if (phase > moments[m].phaseFrom && phase < moments[m].phaseTo && std::abs(phase - middle) < off[m])
        shots[m] = shot, found[m] = true, off[m] = std::abs(phase - middle);
    }
  }
  double share[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(found[i]) << moments[i].what << ": no such moment with a trampoline near between "
                          << kBounceFrom << " and " << kBounceTo << " s; pick another stretch";
    share[i] = BlueHeightShare(shots[i], Largest(shots[i], "trampoline").first);
  }
  EXPECT_GT(share[0], 0.6) << "at rest the trampoline fills its box's height";
  EXPECT_LT(share[1], share[0] * 0.85) << "squashed: " << share[1] << " of its box against " << share[0];
  EXPECT_GT(share[2], share[1] * 1.25) << "sprung up: " << share[2] << " against squashed " << share[1];
  EXPECT_GT(share[2], share[0] * 1.03)
      << "sprung up past its height: " << share[2] << " against " << share[0];
}

TEST_F(DrawnStatesTest, AFiredObstacleLiesFlatAndLosesItsWarningYellow) {
  DISPLAY_OR_SKIP(prefix);
  std::vector<double> seconds;
  for (int i = 0; kObstacleFrom + i / 30.0 <= kObstacleTo + 1e-9; ++i)
    seconds.push_back(kObstacleFrom + i / 30.0);
  Draw({Command("obstacle", kObstacleSeed, seconds, {},
                std::string(" --bot hold --course ") + kObstacleCourse)},
       prefix);
  // Of the pictures where an obstacle is near: the last before it fired,
  // and the last after (where it has lain down the longest).
  Shot moments[2];
  bool found[2] = {false, false};
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    Shot shot = Load("obstacle", i);
    const auto [box, entry] = Largest(shot, "obstacle");
    if (box.width() <= 250) continue;
    const bool fired = entry["fired"].get<bool>();
    if (!fired && found[1]) continue;
    moments[fired] = shot, found[fired] = true;
  }
  for (const bool fired : {false, true}) {
    SCOPED_TRACE(fired ? "fired" : "armed");
    ASSERT_TRUE(found[fired]) << "no such moment with an obstacle near between " << kObstacleFrom << " and "
                              << kObstacleTo << " s; pick another stretch";
    const Shot& shot = moments[fired];
    const auto [box, entry] = Largest(shot, "obstacle");
    // Yellow anywhere in its box; and how unlike the floor beyond it the
    // upper half of its box is (there stands an armed block, a flat one
    // shows the floor behind it).
    const auto covers = InFront(shot);
    int yellow = 0, all = 0, unlike = 0, upper = 0;
    std::vector<Color> beyond;
    for (int x = box.x0; x < box.x1; ++x)
      if (box.y1 + 4 < shot.image.Height()) beyond.push_back(shot.image.GetPixel(x, box.y1 + 4));
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        if (Covered(covers, x, y)) continue;
        const Color c = shot.image.GetPixel(x, y);
        ++all;
        yellow += Yellow(c);
        if (y < box.y0 + box.height() * 6 / 10) continue;
        ++upper;
        const Color& floor = beyond[static_cast<std::size_t>(x - box.x0)];
        unlike += std::abs(c.r - floor.r) + std::abs(c.g - floor.g) + std::abs(c.b - floor.b) > 0.35f;
      }
    ASSERT_GT(upper, box.width() * 10) << "the racers hide the obstacle";
    if (fired) {
      EXPECT_LT(yellow, all / 50) << yellow << " yellow pixels of " << all << ": still warning yellow";
      EXPECT_LT(unlike, upper * 35 / 100) << unlike << " of " << upper << " in its upper part: not flat";
    } else {
      EXPECT_GT(yellow, all * 35 / 100) << yellow << " yellow pixels of " << all;
      EXPECT_GT(unlike, upper * 6 / 10) << unlike << " of " << upper << " in its upper part";
    }
  }
}

// Per palette, a race with that palette only: the exit's banner shows two
// chequer colours that differ clearly and are both plainly coloured, and a
// trampoline's pad is bright, not dusky.
TEST_F(DrawnStatesTest, InEveryPaletteTheBannerHasTwoClearChequerColoursAndTheTrampolineIsBright) {
  DISPLAY_OR_SKIP(prefix);
  // Four races at a time: the machine's other work goes on.
  for (std::size_t first = 0; first < std::size(kPalettes); first += 4) {
    std::vector<std::string> commands;
    for (std::size_t i = first; i < first + 4 && i < std::size(kPalettes); ++i)
      commands.push_back(
          Command(kPalettes[i], kPaletteSeed, {kPaletteTrampoline, kPaletteExit}, ContentWith(kPalettes[i])));
    Draw(commands, prefix);
  }
  for (const char* palette : kPalettes) {
    SCOPED_TRACE(palette);
    // The trampoline: its upper part (rim and pad) is mostly bright.
    const Shot near = Load(palette, 0);
    const auto [box, entry] = Largest(near, "trampoline");
    ASSERT_GT(box.width(), 250) << "no trampoline near on the picture";
    ASSERT_TRUE(entry["bounce"].is_null()) << "the trampoline bounces: pick another moment";
    // What is not floor: unlike every colour of the floor just in front.
    const auto covers = InFront(near);
    std::vector<Color> floor;
    for (int y = std::max(0, box.y0 - 12); y < box.y0 - 2; y += 2)
      for (int x = box.x0; x < box.x1; x += 3)
        if (!Covered(covers, x, y)) floor.push_back(near.image.GetPixel(x, y));
    ASSERT_GT(floor.size(), 100u) << "no floor in front of the trampoline";
    auto isFloor = [&](const Color& c) {
      return std::any_of(floor.begin(), floor.end(), [&](const Color& f) {
        return std::abs(c.r - f.r) + std::abs(c.g - f.g) + std::abs(c.b - f.b) < 0.15f;
      });
    };
    std::vector<float> value;
    for (int y = box.y1 - box.height() * 45 / 100; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const Color c = near.image.GetPixel(x, y);
        if (!Covered(covers, x, y) && !isFloor(c)) value.push_back(std::max({c.r, c.g, c.b}));
      }
    ASSERT_GT(value.size(), static_cast<std::size_t>(box.width() * 10)) << "the racers hide the trampoline";
    std::sort(value.begin(), value.end());
    EXPECT_GT(value[value.size() / 2], 0.72f) << "the pad is dusky";

    // The banner: the middle of its two rows of squares, parted into its
    // lighter and darker half.
    const Shot far = Load(palette, 1);
    const auto [exit, exitEntry] = Largest(far, "exit");
    ASSERT_GT(exit.width(), 500) << "the exit is not near on the picture";
    const auto exitCovers = InFront(far);
    std::vector<Color> banner;
    for (int y = exit.y0 + exit.height() * 58 / 100; y < exit.y0 + exit.height() * 80 / 100; ++y)
      for (int x = exit.x0 + exit.width() * 2 / 10; x < exit.x0 + exit.width() * 8 / 10; ++x)
        if (!Covered(exitCovers, x, y)) banner.push_back(far.image.GetPixel(x, y));
    ASSERT_GT(banner.size(), 2000u) << "the racers hide the banner";
    std::sort(banner.begin(), banner.end(),
              [](const Color& a, const Color& b) { return Luminance(a) < Luminance(b); });
    auto mean = [&](std::size_t from, std::size_t to) {
      Color m{0, 0, 0, 1};
      for (std::size_t i = from; i < to; ++i) m.r += banner[i].r, m.g += banner[i].g, m.b += banner[i].b;
      const float n = static_cast<float>(to - from);
      return Color{m.r / n, m.g / n, m.b / n, 1};
    };
    // The darkest and lightest third: the squares' own colours, not their edges.
    const Color dark = mean(0, banner.size() / 3), light = mean(banner.size() * 2 / 3, banner.size());
    // (White and near-black squares, lit grey, measured 0.03 each; a pale
    // blue-white, lit pink, a saturation of 0.13.)
    EXPECT_GT(Luminance(light) - Luminance(dark), 0.25f) << "the chequers hardly differ";
    EXPECT_GT(WindowPictures::Contrast(light, dark), 3.0) << "the chequers hardly differ";
    EXPECT_GT(Chroma(dark), 0.12f) << "the dark chequers are grey";
    EXPECT_GT(Chroma(light), 0.2f) << "the light chequers are grey";
    EXPECT_GT(Saturation(dark), 0.35f) << "the dark chequers are greyish";
    EXPECT_GT(Saturation(light), 0.35f) << "the light chequers are pale";
  }
}

}  // namespace
}  // namespace hop
