// The texts of the desktop window as a player sees them: glyphs drawn whole
// where the font's metrics put them, and the words of the menu and of the
// finish panel read back from the picture by OCR (tesseract). Skipped in a
// build without the desktop window, without a display to reach, or (the OCR
// test) without tesseract.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/scenes/GameContent.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelMenu.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRect.h"
#include "tests/pictures/WindowPictures.h"
#include "tests/programs/TextPicture.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using namespace WindowPictures;

class DrawnTextTest : public ::testing::Test {
 protected:
  DrawnTextTest() : dir_(FreshFolder("drawn-text")), width_(Screen::width()), height_(Screen::height()) {}
  ~DrawnTextTest() override {
    Engine::Get().Reset();
    Screen::SetSize(width_, height_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  int width_, height_;
};

// Connected groups of bright pixels, as rectangles (pixels, y up).
std::vector<Rect> BrightShapes(const Texture& image) {
  const int w = image.Width(), h = image.Height();
  std::vector<char> bright(static_cast<std::size_t>(w) * h), seen(bright.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = image.GetPixel(x, y);
      bright[static_cast<std::size_t>(y) * w + x] = (c.r + c.g + c.b) / 3 > 0.55f;
    }
  std::vector<Rect> out;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!bright[start] || seen[start]) continue;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    stack.push_back(start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % w, y = p / w;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int q = ny * w + nx;
          if (bright[q] && !seen[q]) seen[q] = 1, stack.push_back(q);
        }
    }
    out.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                   static_cast<float>(y1 - y0 + 1)});
  }
  std::sort(out.begin(), out.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
  return out;
}

TEST_F(DrawnTextTest, EveryDigitAndTheLettersOfNextAreDrawnWholeWhereTheFontPutsThem) {
  DISPLAY_OR_SKIP(prefix);
  const std::string text = "0123456789NEXT";
  constexpr float kPixels = 110;
  const fs::path png = dir_ / "text.png";
  ASSERT_TRUE(RunWithDisplay("'" HOP_TEXT_PICTURE "' '" + png.string() + "' " + std::to_string(kPixels) +
                                 " '" + text + "' 2>" + (dir_ / "stderr.txt").string(),
                             prefix));
  Texture image;
  ASSERT_TRUE(Load(png, image));
  ASSERT_EQ(image.Width(), TextPicture::kWidth);

  Font& font = Font::Default();
  const Font::Layout layout = font.Place(text, {TextPicture::kBox, TextAlignment::Left, kPixels, false});
  const std::vector<Rect> shapes = BrightShapes(image);
  ASSERT_EQ(shapes.size(), text.size()) << "one drawn shape per glyph";
  // Drawn edges lie within a pixel and a half of the outline's, plus the
  // weight the renderer adds to every stroke.
  const float tolerance = 1.5f + Font::kWeight * 255 / Font::kPerPixel * layout.scale;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Font::Quad& q = layout.quads[i];
    const Rect ink = font.InkBox(q.code);
    const float s = layout.scale;
    const Rect expected{q.origin.x + ink.x * s, q.origin.y + ink.y * s, ink.width * s, ink.height * s};
    const Rect& drawn = shapes[i];
    const char c = text[i];
    EXPECT_NEAR(drawn.x, expected.x, tolerance) << c;
    EXPECT_NEAR(drawn.xMax(), expected.xMax(), tolerance) << c;
    EXPECT_NEAR(drawn.y, expected.y, tolerance) << c;
    EXPECT_NEAR(drawn.yMax(), expected.yMax(), tolerance) << c;
  }
}

// Where the menu's and the finish panel's texts are, on a window of that size.
struct PanelRects {
  Rect play, level, name, position, next;
  Color win, place;  // the position's colour for a win and for any other place
};

Rect RectOf(const Component& c) {
  const auto rect = c.GetComponent<UiRect>();
  return rect ? rect->screenRect() : Rect{};
}

PanelRects LayoutRects(int width, int height) {
  Engine& engine = Engine::Get();
  engine.Reset();
  Log::Clear();
  Log::SetEcho(false);
  Screen::SetSize(width, height);
  Random::Seed(1);
  RegisterGameContent();
  engine.LoadSceneNow("0-Splash");
  for (int i = 0; i < 3 * 60; ++i) engine.Frame(1 / 60.0f);
  PanelRects out;
  for (auto& button : engine.FindAll<Button>())
    if (button->object().name == "ButtonPlay") out.play = RectOf(*button);
  for (auto& menu : engine.FindAll<PanelMenu>(true)) {
    out.level = RectOf(*menu->textLevel);
    out.name = RectOf(*menu->inputName);
  }
  for (auto& finish : engine.FindAll<PanelGameOver>(true)) {
    out.position = RectOf(*finish->textPosition);
    out.win = finish->winColor;
    out.place = finish->placeColor;
    if (const auto rect = finish->buttonNext->GetComponent<UiRect>()) out.next = rect->screenRect();
  }
  return out;
}

TEST_F(DrawnTextTest, OcrReadsTheMenuTheTypedNameAndTheFinishPanel) {
  DISPLAY_OR_SKIP(prefix);
  if (!HaveTesseract()) GTEST_SKIP() << "no tesseract";
  // The bot types the name into the menu's field, plays one race and rests
  // on the finish panel; the game is relaunched on the same data to its menu.
  constexpr int kSeed = 2;
  const std::string name = "Zo\u00eb";
  const std::string data = (dir_ / "data").string();
  const std::string headless = (dir_ / "headless").string();
  const fs::path report = dir_ / "report.json";
  const std::string play = " --autoplay --races 1 --name '" + name + "' --seed " + std::to_string(kSeed);
  ASSERT_EQ(std::system(("'" HOP_BINARY "' --headless --seconds 120" + play + " --data-dir '" + headless +
                         "' --report '" + report.string() + "' 2>/dev/null")
                            .c_str()),
            0);
  const nlohmann::json result = nlohmann::json::parse(std::ifstream(report));
  ASSERT_EQ(result["races"].size(), 1u);
  ASSERT_EQ(result["races"][0]["outcome"], "finished") << "the seed's race must end at the finish";
  const int position = result["races"][0]["position"].get<int>();
  const double raceEnd = result["game_seconds"].get<double>();

  const fs::path finishPng = dir_ / "finish.png", menuPng = dir_ / "menu.png";
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --screenshot '" + finishPng.string() + "' --seconds " +
                                 std::to_string(raceEnd + 2) + play + " --data-dir '" + data + "' 2>" +
                                 (dir_ / "race.txt").string(),
                             prefix));
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --screenshot '" + menuPng.string() + "' --seconds 3 --seed 1" +
                                 " --data-dir '" + data + "' 2>" + (dir_ / "menu.txt").string(),
                             prefix));
  Texture finish, menu;
  ASSERT_TRUE(Load(finishPng, finish));
  ASSERT_TRUE(Load(menuPng, menu));
  const PanelRects rects = LayoutRects(menu.Width(), menu.Height());

  constexpr Vector2 kButtonInset{0.12f, 0.2f};
  EXPECT_EQ(Read(menu, rects.play, dir_, "play", kButtonInset), "PLAY");
  // The level after one finished race, on the line under "Level".
  const Rect level = rects.level;
  EXPECT_EQ(Read(menu, {level.x, level.y, level.width, level.height / 2}, dir_, "level", {0, 0}, "eng", true),
            "2");
  EXPECT_EQ(Read(menu, rects.name, dir_, "name", {0.05f, 0.1f}, "nld"), name);
  // The position in its own colour alone: its outline on the bright card
  // would read as hollow letters.
  EXPECT_EQ(Read(InkOnly(finish, position == 1 ? rects.win : rects.place), rects.position, dir_, "position",
                 {0, 0}, "eng", false, true),
            "#" + std::to_string(position));
  EXPECT_EQ(Read(finish, rects.next, dir_, "next", kButtonInset), "NEXT");
}

// The menu's words read back on portrait phones and landscape windows: the
// Play caption, both lines of the level text (aligned together over their
// box), the name in its field and the game's title; and the racer above the
// title drawn whole on the screen.
struct WindowSize {
  int width, height;
};
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

// The menu's racer as the picture shows it around the rectangle it was
// drawn in: the bounds of its dark outline, and the share of the rectangle
// its red body covers (red with more blue than green, which the warm sky
// behind it never has).
struct RacerOnPicture {
  Rect outline;
  float body = 0;
};
RacerOnPicture MeasureRacer(const Texture& image, const Rect& r) {
  constexpr int kMargin = 6;  // looks a little beyond the rectangle, to see anything drawn outside it
  const int x0 = std::max(0, static_cast<int>(r.x) - kMargin),
            y0 = std::max(0, static_cast<int>(r.y) - kMargin);
  const int x1 = std::min(image.Width(), static_cast<int>(r.xMax()) + kMargin),
            y1 = std::min(image.Height(), static_cast<int>(r.yMax()) + kMargin);
  int ox0 = x1, oy0 = y1, ox1 = x0 - 1, oy1 = y0 - 1, red = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color c = image.GetPixel(x, y);
      if (c.r < 0.3f && c.g < 0.3f && c.b < 0.3f)
        ox0 = std::min(ox0, x), ox1 = std::max(ox1, x), oy0 = std::min(oy0, y), oy1 = std::max(oy1, y);
      red += c.r > 0.7f && c.g < 0.5f && c.b > c.g + 0.02f;
    }
  RacerOnPicture out;
  if (ox1 >= ox0)
    out.outline = {static_cast<float>(ox0), static_cast<float>(oy0), static_cast<float>(ox1 - ox0 + 1),
                   static_cast<float>(oy1 - oy0 + 1)};
  out.body = static_cast<float>(red) / std::max(1.0f, r.width * r.height);
  return out;
}

class DrawnMenuTest : public DrawnTextTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(DrawnMenuTest, OcrReadsTheMenusWords) {
  DISPLAY_OR_SKIP(prefix);
  if (!HaveTesseract()) GTEST_SKIP() << "no tesseract";
  const WindowSize size = GetParam();
  const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
  const fs::path png = dir_ / "menu.png";
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --window " + window + " --screenshot '" + png.string() +
                                 "' --seconds 3 --seed 1 --data-dir '" + (dir_ / "data").string() + "' 2>" +
                                 (dir_ / "menu.txt").string(),
                             prefix));
  Texture menu;
  ASSERT_TRUE(Load(png, menu));
  ASSERT_EQ(menu.Width(), size.width);
  ASSERT_EQ(menu.Height(), size.height);
  const PanelRects rects = LayoutRects(size.width, size.height);
  const Rect level = rects.level;
  EXPECT_EQ(Read(menu, rects.play, dir_, "play", {0.12f, 0.2f}), "PLAY") << window;
  EXPECT_EQ(Read(menu, {level.x, level.y + level.height / 2, level.width, level.height / 2}, dir_, "word",
                 {0, 0}, "eng", true),
            "Level")
      << window;
  EXPECT_EQ(
      Read(menu, {level.x, level.y, level.width, level.height / 2}, dir_, "number", {0, 0}, "eng", true), "1")
      << window;
  EXPECT_EQ(Read(menu, rects.name, dir_, "name", {0.05f, 0.1f}), "You") << window;

  // The game's name over the menu, in its white letters alone, and its racer
  // above it, where the report beside the picture says they were drawn.
  const nlohmann::json report = nlohmann::json::parse(std::ifstream(dir_ / "menu.json"));
  Rect title{}, racer{};
  for (const auto& e : report["elements"]) {
    const std::string path = e["path"];
    const Rect r{e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]};
    if (path.ends_with("PanelMenu/Title/Face")) title = r;
    if (path.ends_with("PanelMenu/RacerStage/Racer")) racer = r;
  }
  ASSERT_GT(title.width, 0) << window << ": no title";
  EXPECT_EQ(Read(menu, title, dir_, "title", {0, 0}, "eng", true), "HOP RACE") << window;
  ASSERT_GT(racer.width, 0) << window << ": no racer";
  EXPECT_TRUE(racer.x >= 0 && racer.y >= 0 && racer.xMax() <= size.width && racer.yMax() <= size.height)
      << window << ": the racer's rectangle leaves the screen";
  const RacerOnPicture drawn = MeasureRacer(menu, racer);
  // Its dark outline reaches all four sides of its picture (the sprite's ink
  // comes within 2.5 % of each edge): nothing of it is cut or left out.
  const float slackX = 0.04f * racer.width + 2, slackY = 0.04f * racer.height + 2;
  EXPECT_NEAR(drawn.outline.x, racer.x, slackX) << window << ": left";
  EXPECT_NEAR(drawn.outline.xMax(), racer.xMax(), slackX) << window << ": right";
  EXPECT_NEAR(drawn.outline.y, racer.y, slackY) << window << ": bottom";
  EXPECT_NEAR(drawn.outline.yMax(), racer.yMax(), slackY) << window << ": top";
  // And it is filled with its red body, not a hollow shape or another picture.
  EXPECT_GT(drawn.body, 0.2f) << window;
}

INSTANTIATE_TEST_SUITE_P(Windows, DrawnMenuTest,
                         ::testing::Values(WindowSize{720, 1280}, WindowSize{1440, 3200},
                                           WindowSize{1170, 2532}, WindowSize{1280, 720},
                                           WindowSize{2532, 1170}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace hop
