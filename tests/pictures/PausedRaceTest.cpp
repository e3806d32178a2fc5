// A paused race as the desktop window draws it, at a fixed step (1/60 s) and
// window size: the autoplayed race is paused by its pause button at 12 s of
// game time and carried on 300 frames later. Two pictures a second apart
// while it is paused are the same to the pixel (nothing of the race moves),
// their game time is the pause's moment, and they read "Paused", "tap to
// continue", the sound and music switches and "MENU" (no vibration switch:
// the desktop cannot vibrate); a picture after it carries on shows the race
// again, a moment later in game time. Without a display it runs under a
// virtual one (Xvfb); with neither, or in a build without the window, or
// without tesseract, it is skipped.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/Texture.h"
#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using namespace WindowPictures;

constexpr double kPauseAt = 12;

// The letters and spaces of what tesseract read: a stray mark it takes from
// a rounded corner or an outline's edge ("-Paused >") is no letter.
std::string Letters(const std::string& read) {
  std::string out;
  for (const char c : read)
    if (std::isalpha(static_cast<unsigned char>(c)) || c == ' ') out += c;
  const auto first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
  return first == std::string::npos ? "" : out.substr(first, last - first + 1);
}
constexpr int kPausedFrames = 300;

TEST(PausedRaceTest, ThePausedRaceStandsStillUnderItsOverlay) {
  DISPLAY_OR_SKIP(prefix);
  if (!HaveTesseract()) GTEST_SKIP() << "no tesseract";
  const fs::path dir = FreshFolder("paused-race");
  const fs::path png = dir / "race.png";
  // Frames 840 and 900 fall in the pause (from about frame 720 to 1020),
  // frame 1080 after it.
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --window 720x1280 --screenshot '" + png.string() +
                                 "' --seconds 18 --shots 14,15,18 --autoplay --seed 1 --pause " +
                                 std::to_string(kPauseAt) + "," + std::to_string(kPausedFrames) +
                                 " --data-dir '" + (dir / "data").string() + "' 2>'" +
                                 (dir / "log.txt").string() + "'",
                             prefix));
  Texture shot[3];
  nlohmann::json report[3];
  for (int i = 0; i < 3; ++i) {
    const fs::path file = dir / ("race-" + std::to_string(i) + ".png");
    ASSERT_TRUE(Load(file, shot[i])) << file;
    std::ifstream in(fs::path(file).replace_extension(".json"));
    report[i] = nlohmann::json::parse(in);
  }

  // Paused: the game's clock stood at the pause, and not a pixel moved.
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(report[i]["time"].get<double>(), kPauseAt);
    EXPECT_LT(report[i]["time"].get<double>(), kPauseAt + 0.1);
  }
  EXPECT_EQ(report[0]["time"], report[1]["time"]);
  int differing = 0;
  for (int y = 0; y < shot[0].Height(); ++y)
    for (int x = 0; x < shot[0].Width(); ++x) differing += Distance(At(shot[0], x, y), At(shot[1], x, y)) > 0;
  EXPECT_EQ(differing, 0) << "pixels that changed while paused";

  const Texture& paused = shot[0];
  const Rect title = ElementRect(report[0], "PanelPause/Title");
  ASSERT_GT(title.width, 0) << "the overlay is drawn";
  EXPECT_EQ(Letters(Read(paused, title, dir, "title", {0.02f, 0.02f}, "eng", true, true)), "Paused");
  EXPECT_EQ(
      Letters(Read(paused, ElementRect(report[0], "PanelPause/Hint"), dir, "hint", {0, 0}, "eng", true)),
      "tap to continue");
  constexpr Vector2 kButtonInset{0.12f, 0.2f};
  EXPECT_EQ(Read(paused, ElementRect(report[0], "PanelPause/ButtonMenu"), dir, "menu", kButtonInset), "MENU");
  for (const char* name : {"SOUND", "MUSIC"}) {
    const Rect r = ElementRect(report[0], std::string("Switches/Switch") + name);
    ASSERT_GT(r.width, 0) << name;
    // The caption's first line, in the top half of the switch.
    EXPECT_EQ(
        Letters(Read(paused, {r.x, r.y + r.height / 2, r.width, r.height / 2}, dir, name, {0.1f, 0.1f})),
        name);
  }
  EXPECT_EQ(ElementRect(report[0], "Switches/SwitchBUZZ").width, 0) << "no vibration switch on the desktop";
  EXPECT_EQ(ElementRect(report[0], "ButtonPause").width, 0) << "the pause button hides while paused";

  // Carried on: the overlay is gone, the pause button is back and the race
  // has moved on by the frames run since.
  EXPECT_EQ(ElementRect(report[2], "PanelPause/Title").width, 0);
  EXPECT_GT(ElementRect(report[2], "ButtonPause").width, 0);
  EXPECT_GT(report[2]["time"].get<double>(), report[0]["time"].get<double>() + 0.5);
  EXPECT_LT(report[2]["time"].get<double>(), report[0]["time"].get<double>() + 1.5);
}

}  // namespace
}  // namespace hop
