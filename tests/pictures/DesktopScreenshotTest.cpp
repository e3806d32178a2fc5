// The desktop window as a player sees it: the real binary draws three
// seconds of the game and writes its last frame; the menu must be on it.
// Without a display it runs under a virtual one (Xvfb); with neither, or
// in a build without the desktop window, it is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/scenes/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/render/Texture.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "tests/pictures/WindowPictures.h"
#include "tests/support/PictureCourses.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using WindowPictures::DisplayPrefix;
using WindowPictures::WithDisplay;

constexpr double kSeconds = 3;
// Two moments of an autoplayed race (seed 7) with the racer in the air over
// the floor, clear of the other racers.
constexpr double kShadowFirst = 6.3, kShadowSecond = 8.3;
// A moment when the racer runs up to a trampoline (seeds 2 and 5).
constexpr double kTrampolineSeconds = 10.8;
// A moment when an obstacle stands ahead of the racer.
constexpr int kObstacleSeed = 4;
constexpr double kObstacleSeconds = 13.8;

class DesktopScreenshotTest : public ::testing::Test {
 protected:
  DesktopScreenshotTest()
      : dir_(WindowPictures::FreshFolder("desktop")), width_(Screen::width()), height_(Screen::height()) {}
  ~DesktopScreenshotTest() override {
    Engine::Get().Reset();
    Screen::SetSize(width_, height_);
    fs::remove_all(dir_);
  }

  // The Play button's rectangle after the same seconds, from the game run
  // here headless on a screen of the screenshot's size.
  static Rect PlayButton(int width, int height) {
    Engine& engine = Engine::Get();
    engine.Reset();
    Log::Clear();
    Log::SetEcho(false);
    Screen::SetSize(width, height);
    Random::Seed(1);
    RegisterGameContent();
    engine.LoadSceneNow("0-Splash");
    for (int i = 0; i < static_cast<int>(kSeconds * 60); ++i) engine.Frame(1 / 60.0f);
    for (auto& button : engine.FindAll<Button>())
      if (button->object().name.find("Play") != std::string::npos)
        if (auto rect = button->GetComponent<UiRect>()) return rect->screenRect();
    return {};
  }

  // The rectangle of the object named `name` after the same seconds, as above;
  // `failingStore` makes every save fail.
  static Rect Element(int width, int height, const std::string& name, bool failingStore) {
    Engine& engine = Engine::Get();
    engine.Reset();
    Log::Clear();
    Log::SetEcho(false);
    auto store = std::make_unique<MemorySettings>();
    store->failing = failingStore;
    Settings::Use(std::move(store));
    Screen::SetSize(width, height);
    Random::Seed(1);
    RegisterGameContent();
    engine.LoadSceneNow("0-Splash");
    for (int i = 0; i < static_cast<int>(kSeconds * 60); ++i) engine.Frame(1 / 60.0f);
    Rect found{};
    for (auto& rect : engine.FindAll<UiRect>())
      if (rect->object().name == name && rect->object().activeInHierarchy()) found = rect->screenRect();
    Settings::Use(std::make_unique<MemorySettings>());
    return found;
  }

  // Runs the window for kSeconds on `data` and loads its last frame.
  Texture Screenshot(const std::string& prefix, const fs::path& data) {
    const fs::path png = dir_ / "shot.png";
    const std::string command = WithDisplay(
        "'" HOP_BINARY "' --screenshot '" + png.string() + "' --seconds " + std::to_string(kSeconds) +
            " --seed 1 --data-dir '" + data.string() + "' 2>" + (dir_ / "stderr.txt").string(),
        prefix);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Texture image;
    EXPECT_TRUE(WindowPictures::Load(png, image)) << png;
    return image;
  }

  fs::path dir_;
  int width_, height_;
};

using WindowPictures::At;
using WindowPictures::Clamp;
using WindowPictures::Distance;
using WindowPictures::PixelRect;
using WindowPictures::Rgb;

// A race frame of the real binary: its picture and where things are on it.
struct RaceShot {
  Texture image;
  nlohmann::json scene;  // where things of the scene are on it (--scene-on-screen)
};

// Runs the window for `seconds` of an autoplayed race and reads its last
// frame and where things are on it; `boxes` draws every mesh as its bounding box instead.
RaceShot ShootRace(const fs::path& dir, const std::string& prefix, int seed, double seconds, bool boxes) {
  const std::string tag = std::to_string(seed) + "-" + std::to_string(seconds) + (boxes ? "-boxes" : "");
  const fs::path png = dir / ("race-" + tag + ".png"), json = dir / ("race-" + tag + "-scene.json");
  const std::string command = "'" HOP_BINARY "' --screenshot '" + png.string() + "' --scene-on-screen '" +
                              json.string() + "' --seconds " + std::to_string(seconds) +
                              " --autoplay --seed " + std::to_string(seed) + PictureCourseOption(seed) +
                              (boxes ? " --boxes" : "") + " --data-dir '" + (dir / ("data-" + tag)).string() +
                              "' 2>" + (dir / "stderr.txt").string();
  RaceShot shot;
  EXPECT_TRUE(WindowPictures::RunWithDisplay(command, prefix)) << command;
  EXPECT_TRUE(WindowPictures::Load(png, shot.image)) << png;
  std::ifstream scene(json);
  if (scene) shot.scene = nlohmann::json::parse(scene, nullptr, false);
  return shot;
}

// The largest object of a kind on the picture, as --scene-on-screen lists them (all
// zero when there is none).
PixelRect LargestOnPicture(const RaceShot& shot, const std::string& kind) {
  PixelRect box{0, 0, 0, 0};
  for (const auto& object : shot.scene["objects"])
    if (object["kind"] == kind) {
      const PixelRect r = Clamp(object["rect"], shot.image);
      if (r.area() > box.area()) box = r;
    }
  return box;
}

TEST_F(DesktopScreenshotTest, TheMenuIsDrawnWithItsPlayButton) {
  DISPLAY_OR_SKIP(prefix);
  const Texture image = Screenshot(prefix, dir_ / "data");
  ASSERT_GT(image.Width(), 0);

  std::set<Rgb> colours;
  for (int y = 0; y < image.Height(); y += 4)
    for (int x = 0; x < image.Width(); x += 4) colours.insert(At(image, x, y));
  EXPECT_GT(colours.size(), 8u) << "the frame is (nearly) a single colour";

  // Inside the button, most pixels differ from the background beside it on
  // the same row.
  const Rect play = PlayButton(image.Width(), image.Height());
  ASSERT_GT(play.width, 0) << "no Play button in the menu";
  ASSERT_GE(play.x, 8) << "the button leaves no background beside it";
  int inside = 0, differing = 0;
  for (int y = static_cast<int>(play.y) + 2; y < static_cast<int>(play.yMax()) - 2; y += 2) {
    const Rgb background = At(image, static_cast<int>(play.x) - 4, y);
    for (int x = static_cast<int>(play.x) + 2; x < static_cast<int>(play.xMax()) - 2; x += 2, ++inside)
      if (Distance(At(image, x, y), background) > 30) ++differing;
  }
  ASSERT_GT(inside, 0);
  EXPECT_GT(differing, inside * 8 / 10) << differing << " of " << inside << " pixels differ";
}

// The share of pixels inside `box` (a margin in) that differ from the
// background just left of it on the same row.
double Standing(const Texture& image, const Rect& box) {
  int inside = 0, differing = 0;
  for (int y = static_cast<int>(box.y) + 4; y < static_cast<int>(box.yMax()) - 4; y += 2) {
    const Rgb background = At(image, static_cast<int>(box.x) - 6, y);
    for (int x = static_cast<int>(box.x) + 4; x < static_cast<int>(box.xMax()) - 4; x += 2, ++inside)
      if (Distance(At(image, x, y), background) > 60) ++differing;
  }
  return inside ? static_cast<double>(differing) / inside : 0;
}

TEST_F(DesktopScreenshotTest, AFailedSaveShowsItsNoticeOnTheMenuAndASuccessfulOneDoesNot) {
  DISPLAY_OR_SKIP(prefix);
  // A data folder that refuses every write: a read-only tmpfs.
  const fs::path readOnly = dir_ / "read-only";
  fs::create_directories(readOnly);
  if (::mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=12k") != 0)
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{readOnly};

  const Texture failed = Screenshot(prefix, readOnly);
  ASSERT_GT(failed.Width(), 0);
  const Rect notice = Element(failed.Width(), failed.Height(), "SaveNotice", true);
  ASSERT_GT(notice.width, 0) << "no notice after a failed save";
  ASSERT_GE(notice.x, 8) << "the notice leaves no background beside it";
  EXPECT_GT(Standing(failed, notice), 0.8) << "the notice is drawn";
  // Reddish, as the pill is.
  const Rgb middle =
      At(failed, static_cast<int>(notice.x + 12), static_cast<int>(notice.y + notice.height / 2));
  EXPECT_GT(middle.r, middle.g + 80) << "not the notice's red";

  const Texture saved = Screenshot(prefix, dir_ / "data");
  ASSERT_GT(saved.Width(), 0);
  EXPECT_LT(Standing(saved, notice), 0.05) << "a notice where every save worked";
}

TEST_F(DesktopScreenshotTest, BrokenContentShowsTheErrorScreenInTheWindow) {
  DISPLAY_OR_SKIP(prefix);
  // The content without its tuning, which the game cannot run without.
  const fs::path content = dir_ / "content";
  fs::copy(HOP_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  fs::remove(content / "GameParameters.json");
  // A portrait phone's window and a landscape one.
  for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const fs::path png = dir_ / ("error-" + size + ".png");
    const std::string command =
        WithDisplay("'" HOP_BINARY "' --screenshot '" + png.string() + "' --seconds 2 --window " + size +
                        " --content '" + content.string() + "' --data-dir '" + (dir_ / "data").string() +
                        "' 2>" + (dir_ / "stderr.txt").string(),
                    prefix);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the run failed: " << command;

    Texture image;
    ASSERT_TRUE(WindowPictures::Load(png, image)) << png;
    const int w = image.Width(), h = image.Height();
    // Above and below the card: the error screen's red backdrop.
    const Rgb backdrop{140, 31, 51};
    int border = 0, red = 0;
    for (int y = 0; y < h; y += 4)
      for (int x = 0; x < w; x += 4)
        if (y < h * 0.26 || y > h * 0.78) ++border, red += Distance(At(image, x, y), backdrop) < 40;
    EXPECT_GT(red, border / 2) << red << " of " << border << " pixels around the card are the backdrop";
    // The card: light, with dark lines of text on it.
    int card = 0, light = 0, ink = 0;
    for (int y = static_cast<int>(h * 0.3); y < static_cast<int>(h * 0.74); y += 2)
      for (int x = static_cast<int>(w * 0.08); x < static_cast<int>(w * 0.92); x += 2, ++card) {
        const auto [r, g, b] = At(image, x, y);
        light += r + g + b > 600;
        ink += r + g + b < 200;
      }
    EXPECT_GT(light, card / 2) << light << " of " << card;
    EXPECT_GT(ink, card / 200) << "no text on the card: " << ink << " of " << card;
    // Every text fits its box inside the screen (the problem inside its
    // card), and none crosses another.
    std::ifstream in(dir_ / ("error-" + size + ".json"));
    const nlohmann::json report = nlohmann::json::parse(in);
    std::vector<std::pair<std::string, Rect> > texts;
    Rect cardRect{};
    for (const auto& e : report["elements"]) {
      const Rect r{e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]};
      const std::string path = e["path"];
      if (path.ends_with("/Card")) cardRect = r;
      if (e["kind"] != "text") continue;
      const std::string text = e["text"];
      const float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
      EXPECT_LE(e["pixels"].get<float>() * lines, r.height * 1.05f + 1) << path << " is taller than its box";
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= w + 0.5f && r.yMax() <= h + 0.5f) << path << " is cut";
      if (path.ends_with("/Problem")) {
        EXPECT_TRUE(r.x >= cardRect.x && r.y >= cardRect.y && r.xMax() <= cardRect.xMax() &&
                    r.yMax() <= cardRect.yMax())
            << "the problem lies outside its card";
      }
      for (const auto& [other, o] : texts)
        EXPECT_FALSE(r.x < o.xMax() && o.x < r.xMax() && r.y < o.yMax() && o.y < r.yMax())
            << path << " and " << other << " cross";
      texts.emplace_back(path, r);
    }
    EXPECT_EQ(texts.size(), 3u) << "the title, the problem and the hint";
  }
}

// The race as drawn from the models: the racer is round, not a box; coins,
// trampolines and the exit differ from boxes of the same bounds.
TEST_F(DesktopScreenshotTest, RacersCoinsTrampolinesAndTheExitAreDrawnFromTheirModels) {
  DISPLAY_OR_SKIP(prefix);
  const RaceShot models = ShootRace(dir_, prefix, 7, 6, false);
  const RaceShot boxes = ShootRace(dir_, prefix, 7, 6, true);
  ASSERT_TRUE(models.scene.contains("racer")) << models.scene.dump();
  ASSERT_EQ(models.image.Width(), boxes.image.Width());

  // The main racer's red pixels fill well under 85 % of the box around them.
  const PixelRect around = Clamp(models.scene["racer"], models.image);
  int red = 0, x0 = around.x1, y0 = around.y1, x1 = around.x0, y1 = around.y0;
  for (int y = around.y0; y < around.y1; ++y)
    for (int x = around.x0; x < around.x1; ++x) {
      const Color c = models.image.GetPixel(x, y);
      // The racer's own red, not a coral floor (whose green is half its red).
      if (c.r > 0.55f && c.g < 0.4f * c.r && c.r - c.b > 0.25f) {
        ++red;
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
    }
  ASSERT_GT(red, 500) << "the racer is not on the picture";
  const double fill = static_cast<double>(red) / ((x1 - x0) * (y1 - y0));
  EXPECT_LT(fill, 0.85) << "the racer fills " << fill << " of its screen box: drawn as a box?";
  EXPECT_GT(fill, 0.3) << "the racer is too thin to be its body";

  // Each kind of object differs from a box render in much of its rectangle.
  std::set<std::string> kinds;
  for (const auto& object : models.scene["objects"]) {
    const PixelRect r = Clamp(object["rect"], models.image);
    if (r.area() < 150) continue;
    int differing = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (Distance(At(models.image, x, y), At(boxes.image, x, y)) > 60) ++differing;
    if (differing > r.area() / 4) kinds.insert(object["kind"].get<std::string>());
  }
  for (const char* kind : {"coin", "trampoline", "exit"})
    EXPECT_TRUE(kinds.count(kind)) << "no " << kind << " on the picture differs from its box";
}

// The racer's shadow: darker than the floor beside it, under the racer,
// wherever the racer is on the course.
TEST_F(DesktopScreenshotTest, AShadowDarkerThanTheFloorLiesUnderTheRacerAndMovesWithIt) {
  DISPLAY_OR_SKIP(prefix);
  auto luminance = [](const Texture& image, float fx, float fy) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(fy) - 3; y <= static_cast<int>(fy) + 3; ++y)
      for (int x = static_cast<int>(fx) - 3; x <= static_cast<int>(fx) + 3; ++x)
        if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height()) {
          const Color c = image.GetPixel(x, y);
          sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
          ++n;
        }
    return n ? sum / n : 0.0;
  };
  double lastZ = -1e9;
  for (const double seconds : {kShadowFirst, kShadowSecond}) {
    const RaceShot shot = ShootRace(dir_, prefix, 7, seconds, false);
    ASSERT_TRUE(shot.scene.contains("ground")) << shot.scene.dump();
    EXPECT_TRUE(shot.scene["onFloor"].get<bool>()) << seconds << " s: the racer is not over the floor";
    const float gx = shot.scene["ground"]["x"], gy = shot.scene["ground"]["y"];
    const float bx = shot.scene["groundBeside"]["x"], by = shot.scene["groundBeside"]["y"];
    // What is measured is the floor, not another racer in front of it.
    for (const auto& other : shot.scene["opponents"]) {
      if (other.is_null()) continue;
      const float ox = other["x"], oy = other["y"], ow = other["width"], oh = other["height"];
      ASSERT_FALSE(gx >= ox && gx <= ox + ow && gy >= oy && gy <= oy + oh)
          << seconds << " s: an opponent covers the floor under the racer; pick another moment";
    }
    // The floor beside: the same row, half-way out to the side.
    const double under = luminance(shot.image, gx, gy), beside = luminance(shot.image, (gx + bx) / 2, by);
    EXPECT_LT(under, beside * 0.85) << seconds << " s: under the racer " << under << ", beside " << beside;
    const double z = shot.scene["worldZ"];
    EXPECT_GT(z, lastZ + 2) << "the racer did not move on between the pictures";
    lastZ = z;
  }
}

// A trampoline reads as a bright springy pad, not a dark bar: the top of its
// box on the picture (its rim and pad) is about as light as the floor in
// front of it or lighter, and its brightest pixels are lighter than the
// floor. Two palettes with light floors, where a pale pad would be lost.
TEST_F(DesktopScreenshotTest, ATrampolinesRimAndPadAreAsLightAsTheFloorInFrontOfIt) {
  DISPLAY_OR_SKIP(prefix);
  auto luminance = [](const Color& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
  for (const int seed : {2, 5}) {
    const RaceShot shot = ShootRace(dir_, prefix, seed, kTrampolineSeconds, false);
    const PixelRect box = LargestOnPicture(shot, "trampoline");
    ASSERT_GT(box.x1 - box.x0, 100) << "seed " << seed << ": no trampoline near enough on the picture";
    ASSERT_GE(box.y0, 14) << "seed " << seed << ": no floor in front of the trampoline";
    std::vector<double> top;
    for (int y = box.y1 - (box.y1 - box.y0) * 35 / 100; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) top.push_back(luminance(shot.image.GetPixel(x, y)));
    // The floor just in front of (below) the trampoline, clear of the racer.
    const PixelRect racer = Clamp(shot.scene["racer"], shot.image);
    double floor = 0;
    int n = 0;
    for (int y = box.y0 - 12; y < box.y0 - 2; ++y)
      for (int x = box.x0; x < box.x1; ++x)
        if (x < racer.x0 || x >= racer.x1 || y < racer.y0 || y >= racer.y1) {
          floor += luminance(shot.image.GetPixel(x, y));
          ++n;
        }
    ASSERT_GT(n, (box.x1 - box.x0) * 5) << "seed " << seed << ": the racer covers the floor in front";
    floor /= n;
    std::sort(top.begin(), top.end());
    const double median = top[top.size() / 2], bright = top[top.size() * 9 / 10];
    EXPECT_GT(median, floor * 0.8) << "seed " << seed << ": the trampoline's top is dark against the floor";
    EXPECT_GT(bright, floor + 0.03) << "seed " << seed
                                    << ": nothing on the trampoline is lighter than the floor";
  }
}

// The one-use obstacle reads as a warning block from the racer's side: much
// of it is warning yellow, crossed by dark stripes (it was a dark block with
// thin bands).
TEST_F(DesktopScreenshotTest, TheObstacleFacingTheRacerIsAYellowBlockWithDarkStripes) {
  DISPLAY_OR_SKIP(prefix);
  const RaceShot shot = ShootRace(dir_, prefix, kObstacleSeed, kObstacleSeconds, false);
  const PixelRect box = LargestOnPicture(shot, "obstacle");
  ASSERT_GT(box.x1 - box.x0, 40) << "no obstacle near enough on the picture: " << shot.scene.dump();
  int yellow = 0, dark = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const Color c = shot.image.GetPixel(x, y);
      yellow += c.r > 0.55f && c.g > 0.45f && c.b < 0.5f * c.r;
      dark += (c.r + c.g + c.b) / 3 < 0.3f;
    }
  EXPECT_GT(yellow, box.area() * 35 / 100) << yellow << " yellow of " << box.area();
  EXPECT_GT(dark, box.area() / 10) << dark << " dark of " << box.area() << ": no stripes";
}

}  // namespace
}  // namespace hop
