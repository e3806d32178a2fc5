// The race as it is drawn in the desktop window: one autoplayed race, with
// pictures at moments of it and, beside each, the report of what the game
// put on screen. The pictures are measured: the progress fill is drawn as
// far along its track as the race has come, and the finish confetti shows
// inside the finish panel, beside its face for the place; the splash, the
// menu, a race and the finish panel each look different from the others; on
// a first race the tutorial hand is drawn well after the loading veil has
// cleared, and between two races the next is set up wholly under the veil;
// in developer mode the menu's gear is plainly drawn and the tuning
// panel's close button stands out from its panel. Without a
// display it runs under a virtual one (Xvfb); with neither, or in a build
// without the window, it is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/render/Texture.h"
#include "tests/pictures/WindowPictures.h"
#include "tests/support/PictureCourses.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A small window keeps software rendering quick.
constexpr int kWidth = 360, kHeight = 640;

struct Shot {
  Texture image;
  json report;
};

class DrawnScreensTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = WindowPictures::FreshFolder("drawn"); }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // Runs the window once per run name for the whole suite, with pictures at
  // `shots` (game seconds) named after the run.
  static bool Play(const std::string& name, const std::string& arguments, const std::string& shots,
                   std::string& why) {
    static std::map<std::string, int> results;
    if (const auto done = results.find(name); done != results.end()) return done->second == 0;
    int& result = results[name];
    bool available = false;
    const std::string prefix = WindowPictures::DisplayPrefix(available);
    if (!available) {
      why = "no DISPLAY and no Xvfb";
      result = 1;
      return false;
    }
    const std::string command = "'" HOP_BINARY "' --screenshot '" + (dir_ / (name + ".png")).string() +
                                "' --shots " + shots + " --window " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --seed 1 " + arguments + " --data-dir '" +
                                (dir_ / (name + "-data")).string() + "' 2>" +
                                (dir_ / (name + "-stderr.txt")).string();
    result = WindowPictures::RunWithDisplay(command, prefix) ? 0 : 2;
    why = "the window did not run: " + command;
    return result == 0;
  }
  // Shots from `from` to `to` seconds, `step` apart, as --shots takes them.
  static std::string Times(double from, double to, double step) {
    std::ostringstream out;
    for (int i = 0; from + i * step <= to + 1e-9; ++i) out << (i ? "," : "") << from + i * step;
    return out.str();
  }
  static std::vector<Shot> Shots(const std::string& name) {
    std::vector<Shot> out;
    for (int i = 0;; ++i) {
      Shot shot;
      if (!WindowPictures::Load(dir_ / (name + "-" + std::to_string(i) + ".png"), shot.image)) break;
      std::ifstream report(dir_ / (name + "-" + std::to_string(i) + ".json"));
      shot.report = json::parse(report);
      out.push_back(std::move(shot));
    }
    return out;
  }
  static inline fs::path dir_;
};

int Distance(const Color& c, int r, int g, int b) {
  return std::abs(static_cast<int>(std::lround(c.r * 255)) - r) +
         std::abs(static_cast<int>(std::lround(c.g * 255)) - g) +
         std::abs(static_cast<int>(std::lround(c.b * 255)) - b);
}

// The progress fill is drawn as far along its track as the race has come.
void CheckProgress(const std::vector<Shot>& shots) {
  int measured = 0;
  float lastSize = -1;
  for (const Shot& shot : shots) {
    if (shot.report["state"] != "Game" || !shot.report.contains("progress")) continue;
    const float size = shot.report["progress"]["size"];
    // Three moments of the race, each further on than the last.
    if (size < 0.05f || size > 0.95f || size < lastSize + 0.15f) continue;
    const auto& t = shot.report["progress"]["track"];
    const float x0 = t[0], y0 = t[1], width = t[2], height = t[3];
    const int row = static_cast<int>(y0 + height / 2);
    // The racers' marks stand on the bar: their columns are left out.
    std::vector<std::pair<float, float>> marks;
    for (const auto& e : shot.report["elements"])
      if (e["path"].get<std::string>().find("TopBar/Progress/Mark") != std::string::npos)
        marks.emplace_back(e["rect"][0].get<float>(), e["rect"][0].get<float>() + e["rect"][2].get<float>());
    // The fill is gold; the track beside it is a faint white over the sky.
    int gold = 0, expected = 0, seen = 0;
    for (int x = static_cast<int>(std::ceil(x0)); x < static_cast<int>(x0 + width); ++x) {
      const auto under = [x](const std::pair<float, float>& m) {
        return x >= m.first - 1 && x <= m.second + 1;
      };
      if (std::any_of(marks.begin(), marks.end(), under)) continue;
      ++seen;
      expected += x < x0 + size * width;
      if (Distance(shot.image.GetPixel(x, row), 250, 194, 46) < 60) ++gold;
    }
    EXPECT_GT(seen, width / 2) << "the marks hide the bar";
    EXPECT_NEAR(gold, expected, 0.03f * width) << "at " << shot.report["time"] << " s: " << gold << " of "
                                               << seen << " pixels drawn gold for a progress of " << size;
    lastSize = size;
    ++measured;
  }
  EXPECT_GE(measured, 3) << "the race gave fewer than three moments to measure";
}

// The confetti is drawn inside the finish panel, and nowhere else.
void CheckConfetti(const std::vector<Shot>& shots) {
  bool seen = false;
  for (const Shot& shot : shots) {
    if (!shot.report.contains("confetti") || !shot.report["confetti"]["showing"]) continue;
    if (shot.report["confetti"]["particles"] == 0) continue;
    const auto& p = shot.report["confetti"]["panel"];
    const int x0 = std::max(0, static_cast<int>(p[0].get<float>()));
    const int y0 = std::max(0, static_cast<int>(p[1].get<float>()));
    const int x1 = std::min(kWidth, static_cast<int>(p[0].get<float>() + p[2].get<float>()));
    const int y1 = std::min(kHeight, static_cast<int>(p[1].get<float>() + p[3].get<float>()));
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Distance(shot.image.GetPixel(x, y), 77, 217, 255) < 45)
          ++(x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside);
    EXPECT_GT(inside, 40) << "confetti pixels in the finish panel at " << shot.report["time"] << " s";
    EXPECT_EQ(outside, 0);
    seen = true;
    break;
  }
  EXPECT_TRUE(seen) << "the race never reached the finish panel with its confetti";
}

Rect RectOf(const json& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The share of `box`'s pixels (from the bottom-left) that differ clearly
// between two pictures.
double Changed(const Texture& a, const Texture& b, const Rect& box) {
  int inside = 0, changed = 0;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(kHeight, static_cast<int>(box.yMax()));
       y += 2)
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(kWidth, static_cast<int>(box.xMax()));
         x += 2, ++inside) {
      const Color p = a.GetPixel(x, y);
      if (Distance(b.GetPixel(x, y), static_cast<int>(std::lround(p.r * 255)),
                   static_cast<int>(std::lround(p.g * 255)), static_cast<int>(std::lround(p.b * 255))) > 60)
        ++changed;
    }
  return inside ? static_cast<double>(changed) / inside : 0;
}

// The share of a picture element's pixels (from a shot's report) that are
// near a colour.
double ShareNear(const Shot& shot, const std::string& pathEnd, int r, int g, int b) {
  for (const auto& e : shot.report["elements"]) {
    if (!e["path"].get<std::string>().ends_with(pathEnd)) continue;
    const Rect box = RectOf(e["rect"]);
    int near = 0, inside = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x, ++inside)
        near += Distance(shot.image.GetPixel(x, y), r, g, b) < 120;
    return inside ? static_cast<double>(near) / inside : 0;
  }
  ADD_FAILURE() << "no " << pathEnd << " on the picture at " << shot.report["time"] << " s";
  return 0;
}

// The states a player goes through look different from each other: the
// splash, the menu, the loading veil, a race (`early`, at those moments) and
// the finish panel (from `race`) each differ from every other in much of the
// picture; the veil shows the game's racer and the finish card its face for
// the place, drawn.
void CheckStatesDiffer(const std::vector<Shot>& early, const std::vector<Shot>& race) {
  ASSERT_EQ(early.size(), 4u);
  const auto showing = [](const Shot& shot, const char* panel) {
    for (const auto& p : shot.report["panels"])
      if (p == panel) return true;
    return false;
  };
  ASSERT_TRUE(showing(early[0], "PanelSplash")) << early[0].report["panels"];
  ASSERT_TRUE(showing(early[1], "PanelMenu") && !showing(early[1], "PanelSplash"))
      << early[1].report["panels"];
  ASSERT_EQ(early[2].report["veil"], 1.0) << "the veil is not up";
  ASSERT_EQ(early[3].report["state"], "Game");
  ASSERT_EQ(early[3].report["veil"], 0.0) << "the veil has not cleared";
  const Shot* finish = nullptr;
  for (const Shot& shot : race)
    if (showing(shot, "PanelGameOver")) finish = &shot;  // the last: the panel settled
  ASSERT_NE(finish, nullptr) << "the race never showed its finish panel";

  const std::pair<const char*, const Shot*> states[] = {{"splash", &early[0]},
                                                        {"menu", &early[1]},
                                                        {"veil", &early[2]},
                                                        {"race", &early[3]},
                                                        {"finish", finish}};
  const Rect whole{0, 0, kWidth, kHeight};
  for (std::size_t i = 0; i < std::size(states); ++i)
    for (std::size_t j = i + 1; j < std::size(states); ++j)
      EXPECT_GT(Changed(states[i].second->image, states[j].second->image, whole), 0.25)
          << states[i].first << " and " << states[j].first << " look alike";

  // The racer on the veil, in the racers' red; the face beside the place,
  // mostly an emoji's yellow.
  EXPECT_GT(ShareNear(early[2], "PanelLoading/Racer", 240, 75, 90), 0.15);
  EXPECT_GT(ShareNear(*finish, "PanelGameOver/Window/Card/Face", 255, 204, 51), 0.4);
}

// A new player's first race with no finger down: from the moment the loading
// veil has cleared, the tutorial hand is drawn for at least 1.5 s, and it
// swipes across at least a third of the screen. Nothing else moves while the
// race waits for its first press, so where the hand is in one picture and
// not in another, its rectangle differs between the two.
TEST_F(DrawnScreensTest, TheFirstRaceShowsTheHandAfterTheVeilHasCleared) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Play("first", "--press-play 3", Times(3, 8.5, 0.1), why)) GTEST_SKIP() << why;
  const std::vector<Shot> shots = Shots("first");
  ASSERT_GE(shots.size(), 30u);
  double cleared = -1;
  for (const Shot& shot : shots)
    if (shot.report["state"] == "Game" && shot.report["veil"] == 0) {
      cleared = shot.report["time"];
      break;
    }
  ASSERT_GE(cleared, 0) << "the loading veil never cleared";
  std::vector<const Shot*> window;
  for (const Shot& shot : shots)
    if (shot.report["time"] >= cleared - 1e-3 && shot.report["time"] <= cleared + 1.5 + 1e-3)
      window.push_back(&shot);
  ASSERT_GE(window.size(), 14u);
  float lowest = kWidth, highest = 0;
  for (const Shot* shot : window) {
    SCOPED_TRACE(testing::Message() << "at " << shot->report["time"] << " s, the veil cleared at "
                                    << cleared);
    ASSERT_TRUE(shot->report["hand"]["shown"]) << "the hand went too soon";
    const Rect hand = RectOf(shot->report["hand"]["rect"]);
    const Shot* elsewhere = nullptr;
    for (const Shot* other : window)
      if (!Overlap(hand, RectOf(other->report["hand"]["rect"]))) elsewhere = other;
    ASSERT_TRUE(elsewhere) << "the hand stayed in one place";
    EXPECT_GT(Changed(shot->image, elsewhere->image, hand), 0.2) << "the hand is not drawn at its place";
    lowest = std::min(lowest, hand.x);
    highest = std::max(highest, hand.x);
  }
  EXPECT_GE(highest - lowest, kWidth / 3.0f) << "the drawn hand swipes across a third of the screen";
}

// In developer mode the menu's tuning gear is plainly drawn, white in a dark
// outline over the sky, and smaller than the coin icon beside the count, as
// a secondary control.
TEST_F(DrawnScreensTest, TheDevGearIsPlainButSmallerThanTheCoins) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Play("dev", "--dev", "3", why)) GTEST_SKIP() << why;
  const std::vector<Shot> shots = Shots("dev");
  ASSERT_EQ(shots.size(), 1u);
  const Shot& menu = shots[0];
  EXPECT_GT(ShareNear(menu, "PanelMenu/TopBar/ButtonDebug", 255, 255, 255), 0.25) << "the gear is faint";
  EXPECT_GT(ShareNear(menu, "PanelMenu/TopBar/ButtonDebug", 43, 34, 56), 0.08) << "the gear has no outline";
  Rect gear{}, coin{};
  for (const auto& e : menu.report["elements"]) {
    const std::string path = e["path"];
    if (path.ends_with("PanelMenu/TopBar/ButtonDebug")) gear = RectOf(e["rect"]);
    if (path.ends_with("PanelMenu/TopBar/CoinIcon")) coin = RectOf(e["rect"]);
  }
  EXPECT_GT(gear.width, 0);
  EXPECT_LT(gear.width, coin.width) << "the gear is as large as the coin icon";
}

// The drag tuning panel, opened from the gear in developer mode: its close
// button stands out from the dark panel (its face, most of the button, in
// strong contrast with the panel) and carries a bold mark of its own (a
// middle in strong contrast with its face).
TEST_F(DrawnScreensTest, TheTuningPanelsCloseButtonStandsOutFromItsPanel) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Play("tuning", "--dev --press-gear 2.5", "3", why)) GTEST_SKIP() << why;
  const std::vector<Shot> shots = Shots("tuning");
  ASSERT_EQ(shots.size(), 1u);
  const Shot& shot = shots[0];
  Rect close{}, panel{};
  for (const auto& e : shot.report["elements"]) {
    const std::string path = e["path"];
    if (path.ends_with("PanelDebug/ButtonClose") && e["kind"] == "image") close = RectOf(e["rect"]);
    if (path.ends_with("DebugMenu/PanelDebug")) panel = RectOf(e["rect"]);
  }
  ASSERT_GT(close.width, 20) << "the tuning panel is not open: " << shot.report.dump();
  ASSERT_GT(panel.width, close.width * 4);
  // The panel beside the button, clear of the title.
  const Color around = shot.image.GetPixel(static_cast<int>(close.x - close.width * 0.15f),
                                           static_cast<int>(close.y + close.height / 2));
  // The button's pixels within its round face, the middle ones apart.
  std::vector<Color> face, middle;
  const float cx = close.x + close.width / 2, cy = close.y + close.height / 2;
  for (int y = static_cast<int>(close.y); y < static_cast<int>(close.yMax()); ++y)
    for (int x = static_cast<int>(close.x); x < static_cast<int>(close.xMax()); ++x) {
      const float off = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / close.width;
      if (off < 0.38f) face.push_back(shot.image.GetPixel(x, y));
      if (off < 0.08f) middle.push_back(shot.image.GetPixel(x, y));
    }
  ASSERT_GT(middle.size(), 4u);
  auto byLight = [&](const Color& a, const Color& b) {
    return WindowPictures::Contrast(a, {0, 0, 0, 1}) < WindowPictures::Contrast(b, {0, 0, 0, 1});
  };
  std::sort(face.begin(), face.end(), byLight);
  std::sort(middle.begin(), middle.end(), byLight);
  // The face's lighter half is the face itself, whatever its mark covers.
  const Color lit = face[face.size() * 3 / 4], mark = middle[middle.size() / 2];
  EXPECT_GT(WindowPictures::Contrast(lit, around), 4.5)
      << "the button's face hardly stands out from the panel";
  EXPECT_GT(WindowPictures::Contrast(face[face.size() / 2], around), 3.0)
      << "most of the button is like the panel";
  EXPECT_GT(WindowPictures::Contrast(lit, mark), 4.5) << "the button's mark hardly stands out from its face";
}

// One window run serves both (software rendering makes it the slow part).
TEST_F(DrawnScreensTest, TheRaceIsDrawnFromWhatItsPanelsHold) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  // A race the bot wins, with a picture every second from 6 s to 44 s (the
  // race ends at about 37 s).
  if (!Play("race", "--autoplay --races 1", Times(6, 44, 1), why)) GTEST_SKIP() << why;
  const std::vector<Shot> shots = Shots("race");
  ASSERT_GE(shots.size(), 30u);
  {
    SCOPED_TRACE("progress fill");
    CheckProgress(shots);
  }
  {
    SCOPED_TRACE("confetti");
    CheckConfetti(shots);
  }
  // The splash, the menu, the veil and a race's start, for the states to differ from
  // the finish panel and from each other.
  if (!Play("states", "--press-play 3", "0.05,2.8,3.5,7", why)) GTEST_SKIP() << why;
  {
    SCOPED_TRACE("every state");
    CheckStatesDiffer(Shots("states"), shots);
  }
}

// How much of the picture `shot` is the blend `veil` of `over` and `under`
// (drawn pictures, the veil's share on top): the share of pixels within a
// small colour difference of it. Whatever else shows, from a panel left
// behind to a camera still moving, falls outside.
double ShareBlended(const Texture& shot, const Texture& over, const Texture& under, double veil) {
  int inside = 0, blended = 0;
  for (int y = 0; y < kHeight; y += 2)
    for (int x = 0; x < kWidth; x += 2, ++inside) {
      const Color a = over.GetPixel(x, y), b = under.GetPixel(x, y);
      const auto mix = [veil](float top, float bottom) {
        return static_cast<int>(std::lround((veil * top + (1 - veil) * bottom) * 255));
      };
      blended += Distance(shot.GetPixel(x, y), mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)) < 45;
    }
  return inside ? static_cast<double>(blended) / inside : 0;
}

// Between two races the change is made wholly under the loading veil, seen on
// a picture of every frame through it: the veil comes up over several frames
// (never opaque at once) over the last race's finish, holds while the next
// race is set up, and as it clears shows the next race standing still under
// it, with nothing of the last race (its panel, hand or badges, a camera
// still gliding from the finish line) showing through.
TEST_F(DrawnScreensTest, TheNextRaceIsSetUpWhollyUnderTheVeil) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  // Where the change comes, from pictures half a second apart.
  const std::string race = "--autoplay --races 2" + PictureCourseOption(1);
  if (!Play("change-find", race, Times(10, 90, 0.5), why)) GTEST_SKIP() << why;
  double finished = -1, next = -1;
  for (const Shot& shot : Shots("change-find")) {
    if (shot.report["state"] == "GameOver") finished = shot.report["time"];
    if (finished >= 0 && shot.report["state"] != "GameOver") {
      next = shot.report["time"];
      break;
    }
  }
  ASSERT_GE(finished, 0) << "the first race did not finish in 90 s";
  ASSERT_GE(next, 0) << "the next race did not come";
  if (!Play("change", race, Times(finished, next + 1.2, 1.0 / 60), why)) GTEST_SKIP() << why;
  const std::vector<Shot> shots = Shots("change");
  ASSERT_GE(shots.size(), 60u);
  const auto veil = [&shots](std::size_t i) { return shots[i].report["veil"].get<double>(); };
  std::size_t rise = 0;
  while (rise < shots.size() && veil(rise) == 0) ++rise;
  std::size_t up = rise;
  while (up < shots.size() && veil(up) < 0.999) ++up;
  std::size_t clear = up;
  while (clear < shots.size() && veil(clear) >= 0.999) ++clear;
  std::size_t gone = clear;
  while (gone < shots.size() && veil(gone) > 0) ++gone;
  ASSERT_GT(rise, 0u) << "the veil was up before the first race's finish";
  ASSERT_LT(gone, shots.size()) << "the veil did not clear in the pictures taken";
  EXPECT_GE(up - rise, 6u) << "the veil came up in under a tenth of a second";
  ASSERT_GT(clear, up);

  const Texture& before = shots[rise - 1].image;
  const Texture& veiled = shots[clear - 1].image;
  const Texture& after = shots[gone].image;
  EXPECT_GT(ShareBlended(shots[up].image, veiled, before, 1), 0.97) << "the veil changed while it was up";
  // The cleared picture is the next race's: where the finish panel stood,
  // the picture is another.
  const Rect panel = WindowPictures::ElementRect(shots[rise - 1].report, "PanelGameOver/Window/Card");
  ASSERT_GT(panel.width, 0) << "no finish panel before the veil";
  EXPECT_GT(Changed(after, before, panel), 0.5) << "the finish panel is still drawn after the veil";
  for (std::size_t i = rise; i < gone; ++i) {
    SCOPED_TRACE(testing::Message() << "at " << shots[i].report["time"] << " s, the veil at " << veil(i));
    if (i >= clear) {
      for (const auto& e : shots[i].report["elements"])
        EXPECT_EQ(e["path"].get<std::string>().find("PanelGameOver"), std::string::npos) << e["path"];
      EXPECT_LT(shots[i].report["progress"]["size"].get<double>(), 0.05) << "the last race's progress shows";
    }
    // Coming up, the veil covers the last race's finish; clearing, it
    // uncovers the next race as it will stand once it has cleared.
    EXPECT_GT(ShareBlended(shots[i].image, veiled, i < clear ? before : after, veil(i)), 0.9);
  }
}

}  // namespace
}  // namespace hop
