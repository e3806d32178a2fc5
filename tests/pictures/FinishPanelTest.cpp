// The finish panel as the desktop window draws it, in every palette: one
// autoplayed race per palette (a content folder whose palette list names only
// that one), and the first of them drawn a second time without its effects
// (--no-particles) so the confetti's pixels are the ones that differ.
// Measured while the confetti falls: the place reads back from the picture
// at every moment and the card under it is bright in every palette; no piece
// is drawn over the title, the card or the next-race button; the pieces'
// edges are soft (many of their pixels are a blend of the piece and what lies
// behind it). Without a display it runs under a virtual one (Xvfb); with
// neither, or in a build without the window, it is skipped.
#include <gtest/gtest.h>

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

#include "platform/maths/Math.h"
#include "platform/render/Texture.h"
#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 360, kHeight = 640;
// Moments from before the race ends to after the shower has fallen: each
// palette's race ends at its own time.
constexpr double kFrom = 28, kTo = 40, kStep = 0.5;
// The palette drawn a second time without effects.
constexpr const char* kPlain = "Dusk";

struct Moment {
  Texture image;
  json report;
  double time() const { return report["time"]; }
  bool confettiFalling() const {
    const json& c = report["confetti"];
    return report.contains("confetti") && c["showing"] && c["particles"].get<int>() >= 40;
  }
  // An element by the end of its path; null when absent.
  json ElementOf(const std::string& pathEnd) const {
    for (const auto& e : report["elements"])
      if (e["path"].get<std::string>().ends_with(pathEnd)) return e;
    return nullptr;
  }
  // Its rectangle; width 0 when absent.
  Rect Of(const std::string& pathEnd) const {
    const json e = ElementOf(pathEnd);
    if (e.is_null()) return {0, 0, 0, 0};
    const auto& r = e["rect"];
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
  std::string TextOf(const std::string& pathEnd) const {
    const json e = ElementOf(pathEnd);
    return e.is_object() && e.contains("text") ? e["text"].get<std::string>() : "";
  }
};

Rect Inset(const Rect& r, float share) {
  return {r.x + r.width * share, r.y + r.height * share, r.width * (1 - 2 * share),
          r.height * (1 - 2 * share)};
}

// Calls `each(x, y)` for the whole pixels inside `r`.
template <class F>
void ForPixels(const Rect& r, F each) {
  for (int y = std::max(0, static_cast<int>(std::ceil(r.y)));
       y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
    for (int x = std::max(0, static_cast<int>(std::ceil(r.x)));
         x < std::min(kWidth, static_cast<int>(r.xMax())); ++x)
      each(x, y);
}

int Difference(const Color& a, const Color& b) { return WindowPictures::Distance(a, b); }

class FinishPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = WindowPictures::FreshFolder("finish"); }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static std::vector<std::string> Palettes() {
    std::ifstream in(fs::path(HOP_SOURCE_DIR) / "content" / "Palettes.json");
    return json::parse(in)["palettes"].get<std::vector<std::string>>();
  }

  // A content folder that is the game's own but for a palette list naming
  // only `palette`.
  static fs::path ContentWith(const std::string& palette) {
    const fs::path source = fs::path(HOP_SOURCE_DIR) / "content", folder = dir_ / ("content-" + palette);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "Palettes.json")
        fs::create_symlink(entry.path(), folder / entry.path().filename());
    std::ofstream(folder / "Palettes.json") << json{{"palettes", {palette}}}.dump();
    return folder;
  }

  // Every palette's race drawn once for the whole suite, all at once under
  // one display; false with `why` when the window cannot run here.
  static bool Races(std::string& why) {
    static int state = 0;  // 0 not run, 1 run, 2 failed
    static std::string failure;
    if (state == 0) {
      state = 2;
      bool available = false;
      const std::string prefix = WindowPictures::DisplayPrefix(available);
      if (!available) {
        failure = "no DISPLAY and no Xvfb";
      } else if (DrawAll(prefix)) {
        state = 1;
      } else {
        failure = "the window did not run";
      }
    }
    why = failure;
    return state == 1;
  }

  static bool DrawAll(const std::string& prefix) {
    std::ostringstream shots;
    for (int i = 0; kFrom + i * kStep <= kTo + 1e-9; ++i) shots << (i ? "," : "") << kFrom + i * kStep;
    auto run = [&](const std::string& name, const fs::path& content, const std::string& extra) {
      return "'" HOP_BINARY "' --screenshot '" + (dir_ / (name + ".png")).string() + "' --shots " +
             shots.str() + " --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
             " --autoplay --races 1 --seed 1 --content '" + content.string() + "'" + extra + " --data-dir '" +
             (dir_ / (name + "-data")).string() + "' 2>'" + (dir_ / (name + "-stderr.txt")).string() + "'";
    };
    const fs::path script = dir_ / "draw.sh";
    std::ofstream out(script);
    out << "status=0\n";
    for (const std::string& palette : Palettes()) {
      const fs::path content = ContentWith(palette);
      out << run(palette, content, "") << " & pids=\"$pids $!\"\n";
      if (palette == kPlain) out << run("plain", content, " --no-particles") << " & pids=\"$pids $!\"\n";
    }
    out << "for pid in $pids; do wait $pid || status=1; done\nexit $status\n";
    out.close();
    return WindowPictures::RunWithDisplay("sh '" + script.string() + "'", prefix);
  }

  // The moments of one run, in order.
  static const std::vector<Moment>& Moments(const std::string& name) {
    static std::map<std::string, std::vector<Moment>> loaded;
    auto [at, added] = loaded.try_emplace(name);
    if (!added) return at->second;
    for (int i = 0;; ++i) {
      const std::string base = name + "-" + std::to_string(i);
      Moment m;
      if (!WindowPictures::Load(dir_ / (base + ".png"), m.image)) break;
      std::ifstream report(dir_ / (base + ".json"));
      m.report = json::parse(report, nullptr, false);
      if (m.report.is_discarded()) break;
      at->second.push_back(std::move(m));
    }
    return at->second;
  }

  static inline fs::path dir_;
};

// In every palette the card is bright (its own pixels, clear of what stands
// on it, at least as light as the game asks of it, less a margin for the
// rasteriser) and the place on it reads back at every moment of the shower.
TEST_F(FinishPanelTest, ThePlaceReadsOnABrightCardInEveryPalette) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Races(why)) GTEST_SKIP() << why;
  const bool ocr = WindowPictures::HaveTesseract();
  for (const std::string& palette : Palettes()) {
    SCOPED_TRACE(palette);
    int falling = 0;
    for (const Moment& m : Moments(palette)) {
      // The panel grows from nothing as it shows.
      const Rect card = m.Of("PanelGameOver/Window/Card"), place = m.Of("Card/Position");
      if (!m.confettiFalling() || card.width <= 0 || place.width <= 0) continue;
      SCOPED_TRACE(testing::Message() << "at " << m.time() << " s");
      ++falling;
      // The card's own pixels, clear of the face, the place and the coins.
      const Rect onCard[] = {m.Of("Card/Face"), place, m.Of("Card/CoinIcon"), m.Of("Card/Coins")};
      std::vector<float> lightness;
      ForPixels(Inset(card, 0.06f), [&](int x, int y) {
        for (const Rect& r : onCard)
          if (x >= r.x && x < r.xMax() && y >= r.y && y < r.yMax()) return;
        lightness.push_back(Colour::Lightness(m.image.GetPixel(x, y)));
      });
      ASSERT_GT(lightness.size(), 100u);
      std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2, lightness.end());
      EXPECT_GT(lightness[lightness.size() / 2], 75) << "the card is dim";
      if (ocr) {
        // The place in its own colour alone, as one word.
        const json shown = m.ElementOf("Card/Position");
        const json& c = shown["color"];
        const Texture ink = WindowPictures::InkOnly(
            m.image, {c[0].get<float>() / 255, c[1].get<float>() / 255, c[2].get<float>() / 255, 1});
        EXPECT_EQ(WindowPictures::Read(ink, place, dir_, palette + "-place", {0, 0}, "eng", false, true),
                  m.TextOf("Card/Position"));
      }
    }
    EXPECT_GE(falling, 3) << "the race gave fewer than three moments of confetti between " << kFrom << " and "
                          << kTo << " s";
  }
  if (!ocr) GTEST_SKIP() << "no tesseract to read the place";
}

// The confetti falls behind the title and the card and under the next-race
// button: none of its pixels is drawn there. Where it is drawn, a fair share
// of its pixels lie between a piece's colour and the picture behind it, as
// a soft edge's do; a hard-edged piece has next to none.
TEST_F(FinishPanelTest, TheConfettiFallsBehindWhatThePanelSaysWithSoftEdges) {
  SKIP_WITHOUT_WINDOW();
  std::string why;
  if (!Races(why)) GTEST_SKIP() << why;
  const std::vector<Moment>& with = Moments(kPlain);
  const std::vector<Moment>& without = Moments("plain");
  ASSERT_EQ(with.size(), without.size());
  int measured = 0;
  for (std::size_t i = 0; i < with.size(); ++i) {
    const Moment& m = with[i];
    if (!m.confettiFalling()) continue;
    SCOPED_TRACE(testing::Message() << "at " << m.time() << " s");
    const Texture& plain = without[i].image;
    const auto drawnIn = [&](const Rect& r) {
      int drawn = 0;
      ForPixels(
          r, [&](int x, int y) { drawn += Difference(m.image.GetPixel(x, y), plain.GetPixel(x, y)) > 24; });
      return drawn;
    };
    // The rounded corners of the card and the button show what is behind them.
    EXPECT_EQ(drawnIn(Inset(m.Of("PanelGameOver/Window/Card"), 0.05f)), 0) << "confetti over the card";
    // Inside the title's white letters (between them, and through their
    // soft rims, the shower shows).
    const auto white = [&](int x, int y) {
      const Color c = plain.GetPixel(x, y);
      return c.r + c.g + c.b > 2.85f;
    };
    int overTitle = 0;
    ForPixels(Inset(m.Of("PanelGameOver/Window/Title"), 0.01f), [&](int x, int y) {
      if (white(x, y) && white(x - 1, y) && white(x + 1, y) && white(x, y - 1) && white(x, y + 1))
        overTitle += Difference(m.image.GetPixel(x, y), plain.GetPixel(x, y)) > 24;
    });
    EXPECT_EQ(overTitle, 0) << "confetti over the title's letters";
    const Rect button = m.Of("PanelGameOver/BottomBar/ButtonNext/Face");
    if (button.width > 0) {
      EXPECT_EQ(drawnIn(Inset(button, 0.15f)), 0) << "confetti over the button";
    }

    // Each drawn pixel against the pieces' colours (and their shaded backs)
    // over the same pixel without them: the best fitting colour and how much
    // of it shows.
    std::vector<Color> colours;
    for (const auto& c : m.report["confetti"]["colors"]) {
      const Color full{c[0].get<float>() / 255, c[1].get<float>() / 255, c[2].get<float>() / 255, 1};
      colours.push_back(full);
      colours.push_back({full.r * 0.72f, full.g * 0.72f, full.b * 0.72f, 1});
    }
    int drawn = 0, blended = 0;
    ForPixels({0, 0, kWidth, kHeight}, [&](int x, int y) {
      const Color a = m.image.GetPixel(x, y), b = plain.GetPixel(x, y);
      if (Difference(a, b) <= 24) return;
      ++drawn;
      float bestError = 1e9f, bestShare = 0;
      for (const Color& c : colours) {
        const Vector3 towards(c.r - b.r, c.g - b.g, c.b - b.b), got(a.r - b.r, a.g - b.g, a.b - b.b);
        const float span = glm::dot(towards, towards);
        if (span < 0.01f) continue;
        const float share = std::clamp(glm::dot(got, towards) / span, 0.0f, 1.0f);
        const float error = glm::length(got - towards * share);
        if (error < bestError) bestError = error, bestShare = share;
      }
      blended += bestError < 0.06f && bestShare > 0.1f && bestShare < 0.85f;
    });
    ASSERT_GT(drawn, 300) << "the confetti is barely drawn";
    EXPECT_GT(blended, drawn / 8) << blended << " of " << drawn << " confetti pixels blend with the picture";
    ++measured;
  }
  EXPECT_GE(measured, 3) << "fewer than three moments of confetti";
}

}  // namespace
}  // namespace hop
