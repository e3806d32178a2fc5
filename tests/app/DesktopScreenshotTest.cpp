// The desktop window as a player sees it: the real binary draws three
// seconds of the game and writes its last frame; the menu must be on it.
// Without a display it runs under a virtual one (xvfb-run); with neither, or
// in a build without the desktop window, it is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
#include "tests/app/WindowPictures.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using WindowPictures::DisplayPrefix;
using WindowPictures::WithDisplay;

constexpr double kSeconds = 3;

class DesktopScreenshotTest : public ::testing::Test {
 protected:
  DesktopScreenshotTest()
      : dir_(fs::temp_directory_path() / ("hop-desktop-" + std::to_string(::getpid()))),
        width_(Screen::width()),
        height_(Screen::height()) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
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

using Rgb = std::tuple<int, int, int>;

Rgb At(const Texture& image, int x, int y) {
  const Color c = image.GetPixel(x, y);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
          static_cast<int>(c.b * 255 + 0.5f)};
}

int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(std::get<0>(a) - std::get<0>(b)) + std::abs(std::get<1>(a) - std::get<1>(b)) +
         std::abs(std::get<2>(a) - std::get<2>(b));
}

TEST_F(DesktopScreenshotTest, TheMenuIsDrawnWithItsPlayButton) {
#ifndef HOP_DESKTOP
  GTEST_SKIP() << "this build has no desktop window";
#else
  bool available = false;
  const std::string prefix = DisplayPrefix(available);
  if (!available) GTEST_SKIP() << "no DISPLAY and no xvfb-run";
  const fs::path png = dir_ / "menu.png";
  const std::string command = WithDisplay(
      "'" HOP_BINARY "' --screenshot '" + png.string() + "' --seconds " + std::to_string(kSeconds) +
          " --seed 1 --data-dir '" + (dir_ / "data").string() + "' 2>" + (dir_ / "stderr.txt").string(),
      prefix);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  Texture image;
  ASSERT_TRUE(WindowPictures::Load(png, image)) << png;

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
#endif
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
#ifndef HOP_DESKTOP
  GTEST_SKIP() << "this build has no desktop window";
#else
  bool available = false;
  const std::string prefix = DisplayPrefix(available);
  if (!available) GTEST_SKIP() << "no DISPLAY and no xvfb-run";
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
  EXPECT_GT(std::get<0>(middle), std::get<1>(middle) + 80) << "not the notice's red";

  const Texture saved = Screenshot(prefix, dir_ / "data");
  ASSERT_GT(saved.Width(), 0);
  EXPECT_LT(Standing(saved, notice), 0.05) << "a notice where every save worked";
#endif
}

TEST_F(DesktopScreenshotTest, BrokenContentShowsTheErrorScreenInTheWindow) {
#ifndef HOP_DESKTOP
  GTEST_SKIP() << "this build has no desktop window";
#else
  bool available = false;
  const std::string prefix = DisplayPrefix(available);
  if (!available) GTEST_SKIP() << "no DISPLAY and no xvfb-run";
  // The content without its tuning, which the game cannot run without.
  const fs::path content = dir_ / "content";
  fs::copy(HOP_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  fs::remove(content / "GameParameters.json");
  const fs::path png = dir_ / "error.png";
  const std::string command = WithDisplay(
      "'" HOP_BINARY "' --screenshot '" + png.string() + "' --seconds 2 --content '" + content.string() +
          "' --data-dir '" + (dir_ / "data").string() + "' 2>" + (dir_ / "stderr.txt").string(),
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
#endif
}

}  // namespace
}  // namespace hop
