// The splash's title art as the desktop window draws it on its first frames,
// measured on the picture against the report written beside it: the hop's
// dots are discs (they fill about pi/4 of their box, not all of it) growing
// towards the racer, the racer is round (its box's corners show the sky
// behind it), in its own colours and crisp (drawn no larger than its
// picture), the name reads "HOP" and "RACE", and in
// a portrait phone and a landscape window alike every piece of the art lies
// inside the screen with no two crossing; a picture drawn well under its
// size is averaged, not sampled. Without a display it runs under a
// virtual one (Xvfb); with neither, or in a build without the window, it
// is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Window {
  int width, height;
};

void PrintTo(const Window& w, std::ostream* out) { *out << w.width << "x" << w.height; }

using WindowPictures::Distance;

Rect RectOf(const json& e) {
  const auto& r = e["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// The pixels in `box` (and the one-pixel ring around it) that differ from
// `background` by more than `threshold`, over the box's own area: a disc's is
// pi/4 whatever its size and where it falls between pixels. A soft edge's
// pixel counts when it is more shape than not.
double Fill(const Texture& image, const Rect& box, const Color& background, int threshold = 90) {
  int covered = 0;
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 1),
            x1 = std::min(image.Width() - 1, static_cast<int>(std::ceil(box.xMax())));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 1),
            y1 = std::min(image.Height() - 1, static_cast<int>(std::ceil(box.yMax())));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (Distance(image.GetPixel(x, y), background) > threshold) ++covered;
  return box.width * box.height > 0 ? covered / (box.width * box.height) : 0;
}

bool Crosses(const Rect& a, const Rect& b) {
  return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

class SplashArtTest : public ::testing::TestWithParam<Window> {
 protected:
  void SetUp() override { dir_ = WindowPictures::FreshFolder("splash"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(SplashArtTest, TheHopAndTheRacerAreRoundAndTheArtFitsTheScreen) {
  DISPLAY_OR_SKIP(prefix);
  const Window w = GetParam();
  const fs::path png = dir_ / "splash.png";
  const std::string command = "'" HOP_BINARY "' --screenshot '" + png.string() +
                              "' --seconds 0.05 --window " + std::to_string(w.width) + "x" +
                              std::to_string(w.height) + " --data-dir '" + (dir_ / "data").string() + "' 2>" +
                              (dir_ / "stderr.txt").string();
  ASSERT_TRUE(WindowPictures::RunWithDisplay(command, prefix)) << command;
  Texture image;
  ASSERT_TRUE(WindowPictures::Load(png, image)) << png;
  ASSERT_EQ(image.Width(), w.width);
  std::ifstream in(dir_ / "splash.json");
  const json report = json::parse(in);

  std::vector<Rect> dots, art;
  Rect racer{}, shadow{};
  std::vector<std::pair<std::string, Rect> > words;
  for (const auto& e : report["elements"]) {
    const std::string path = e["path"];
    if (path.find("PanelSplash/Art/") == std::string::npos) continue;
    const Rect r = RectOf(e);
    if (path.ends_with("/HopDot")) dots.push_back(r);
    if (path.ends_with("/Racer")) racer = r;
    if (path.ends_with("/RacerShadow")) shadow = r;
    if (path.find("/Title") != std::string::npos) words.emplace_back(e["text"], r);
    // The name's shadow lies under it, the racer's under the racer.
    if (path.find("Shadow") == std::string::npos) art.push_back(r);
  }
  ASSERT_GE(dots.size(), 5u) << "the hop's dots are not on the splash";
  ASSERT_GT(racer.width, 0) << "no racer on the splash";
  ASSERT_EQ(words.size(), 2u);

  // The sky, from the top-left corner of the screen.
  const Color sky = image.GetPixel(2, w.height - 3);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (i > 0) {
      EXPECT_GT(dots[i].width, dots[i - 1].width) << "dot " << i << " is no larger than the one before it";
    }
    if (dots[i].width < 12) continue;  // too few pixels to tell a disc's share of its box
    EXPECT_NEAR(Fill(image, dots[i], sky, Distance({1, 1, 1, 1}, sky) / 2), std::numbers::pi / 4, 0.08)
        << "dot " << i << " at " << dots[i].x << "," << dots[i].y << " (" << dots[i].width << " px)";
  }

  // Round: the racer covers well under its whole box, and neither corner
  // above its ears (its feet and shadow reach the bottom ones).
  const double fill = Fill(image, racer, sky);
  EXPECT_GT(fill, 0.5) << "the racer is hardly drawn";
  EXPECT_LT(fill, 0.85) << "the racer fills its box like a block";
  const float c = racer.width * 0.1f;
  for (const int side : {0, 1}) {
    const Rect corner{racer.x + side * (racer.width - c), racer.yMax() - c, c, c};
    EXPECT_LT(Fill(image, corner, sky), 0.05) << "the racer's top corner " << side << " is filled";
  }
  // Its own colours: the racers' red body and a dark outline around it.
  int red = 0, dark = 0;
  for (int y = static_cast<int>(racer.y); y < static_cast<int>(racer.yMax()); ++y)
    for (int x = static_cast<int>(racer.x); x < static_cast<int>(racer.xMax()); ++x) {
      const Color p = image.GetPixel(x, y);
      red += Distance(p, {0.94f, 0.29f, 0.35f, 1}) < 90;
      dark += p.r + p.g + p.b < 0.45f;
    }
  const double area = racer.width * racer.height;
  EXPECT_GT(red, area * 0.12) << "the racer's body is not in the racers' red";
  EXPECT_GT(dark, area * 0.04) << "the racer has no dark outline";
  // Crisp at this size: where a row of its middle crosses from the sky into
  // its dark outline, half the change or more is made from one pixel to the
  // next (about a third when the picture is drawn at twice its own pixels,
  // its one-pixel soft edge spread over two or three).
  double steepest = 0;
  int edges = 0;
  for (int y = static_cast<int>(racer.y + racer.height * 0.3f); y < racer.y + racer.height * 0.6f; ++y)
    for (const int inward : {1, -1}) {
      int x = inward > 0 ? static_cast<int>(racer.x) - 2 : static_cast<int>(racer.xMax()) + 2;
      const Color rowSky = image.GetPixel(x, y);  // the sky's gradient runs down the screen
      const auto off = [&](int at) { return Distance(image.GetPixel(at, y), rowSky); };
      const int inside = x + inward * static_cast<int>(racer.width / 2);
      while (x != inside && off(x + inward) < 40) x += inward;
      if (x == inside || off(x + 6 * inward) < 300) continue;  // no dark outline met
      int step = 0;
      for (int i = 0; i < 5; ++i) step = std::max(step, off(x + (i + 1) * inward) - off(x + i * inward));
      steepest += static_cast<double>(step) / off(x + 6 * inward);
      ++edges;
    }
  ASSERT_GT(edges, racer.height * 0.3) << "the racer's outline is not met across its middle";
  EXPECT_GT(steepest / edges, 0.5) << "the racer's edge is soft: drawn larger than its picture";
  // It stands on its shadow, at the end of the hop.
  EXPECT_LT(std::abs(racer.y - (shadow.y + shadow.height / 2)), racer.height * 0.12f);
  EXPECT_GT(racer.x, dots.back().xMax()) << "the racer is not where the hop ends";

  // Inside the screen, and no two pieces crossing.
  for (std::size_t i = 0; i < art.size(); ++i) {
    EXPECT_TRUE(art[i].x >= -0.5f && art[i].y >= -0.5f && art[i].xMax() <= w.width + 0.5f &&
                art[i].yMax() <= w.height + 0.5f)
        << "piece " << i << " is cut by the screen";
    for (std::size_t j = i + 1; j < art.size(); ++j)
      EXPECT_FALSE(Crosses(art[i], art[j])) << "pieces " << i << " and " << j << " of the art cross";
  }

  // The name reads back from the picture (white letters over the sky).
  if (!WindowPictures::HaveTesseract()) GTEST_SKIP() << "no tesseract to read the name";
  for (const auto& [text, box] : words)
    EXPECT_EQ(WindowPictures::Read(image, box, dir_, text, {0, 0}, "eng", true), text);
}

// A picture drawn well under its own size is averaged, not sampled: with the
// splash racer's picture swapped for a chequer of one-pixel black and white
// squares and drawn at about a third and a sixth of its size, its middle is
// an even mid grey. Read from its full-size pixels alone it shows bands of
// black, white and grey (moiré), as the racer's own edge shows stair steps.
TEST(SplashArtMinifiedTest, AFineChequerDrawnSmallIsAnEvenGrey) {
  DISPLAY_OR_SKIP(prefix);
  const fs::path dir = WindowPictures::FreshFolder("minified");
  // The game's content with the chequer in place of the racer's picture.
  const fs::path content = dir / "content";
  fs::create_directories(content / "UI");
  for (const auto& entry : fs::directory_iterator(HOP_SOURCE_DIR "/content"))
    if (entry.path().filename() != "UI")
      fs::create_directory_symlink(entry.path(), content / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(HOP_SOURCE_DIR "/content/UI"))
    if (entry.path().filename() != "Racer.png")
      fs::create_symlink(entry.path(), content / "UI" / entry.path().filename());
  constexpr int kSize = 400;  // the racer's picture's size
  Texture chequer(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float v = static_cast<float>((x + y) % 2);
      chequer.SetPixel(x, y, {v, v, v, 1});
    }
  const std::vector<std::uint8_t> bytes = chequer.EncodeToPNG();
  std::ofstream(content / "UI" / "Racer.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  for (const Window w : {Window{500, 889}, Window{250, 444}}) {
    SCOPED_TRACE(testing::PrintToString(w));
    const std::string name = std::to_string(w.width);
    const fs::path png = dir / (name + ".png");
    const std::string command =
        "'" HOP_BINARY "' --screenshot '" + png.string() + "' --seconds 0.05 --window " +
        std::to_string(w.width) + "x" + std::to_string(w.height) + " --content '" + content.string() +
        "' --data-dir '" + (dir / "data").string() + "' 2>" + (dir / (name + ".txt")).string();
    ASSERT_TRUE(WindowPictures::RunWithDisplay(command, prefix)) << command;
    Texture image;
    ASSERT_TRUE(WindowPictures::Load(png, image)) << png;
    std::ifstream in(dir / (name + ".json"));
    const json report = json::parse(in);
    Rect racer{};
    for (const auto& e : report["elements"])
      if (e["path"].get<std::string>().ends_with("PanelSplash/Art/Racer")) racer = RectOf(e);
    ASSERT_GT(racer.width, 30) << "no racer on the splash";
    ASSERT_LT(racer.width, kSize / 2.5f) << "drawn too large to tell";
    // Its middle, clear of its edges and its shadow.
    std::vector<float> grey;
    for (int y = static_cast<int>(racer.y + racer.height * 0.2f); y < racer.y + racer.height * 0.8f; ++y)
      for (int x = static_cast<int>(racer.x + racer.width * 0.2f); x < racer.x + racer.width * 0.8f; ++x) {
        const Color c = image.GetPixel(x, y);
        grey.push_back((c.r + c.g + c.b) / 3);
      }
    double mean = 0, spread = 0;
    for (const float g : grey) mean += g;
    mean /= static_cast<double>(grey.size());
    for (const float g : grey) spread += (g - mean) * (g - mean);
    spread = std::sqrt(spread / static_cast<double>(grey.size()));
    EXPECT_NEAR(mean, 0.5, 0.06) << "the chequer's average is lost at " << racer.width << " px";
    EXPECT_LT(spread, 0.05) << "the chequer shimmers at " << racer.width << " px: a spread of " << spread;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Windows, SplashArtTest,
                         ::testing::Values(Window{720, 1280}, Window{1170, 2532}, Window{1440, 3200},
                                           Window{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace hop
