// The ghost on the picture: two races of one course in a run, the second
// with the first's run as its ghost, drawn once with the ghost switch on and
// once with it off. The race plays the same either way, so the pictures
// differ only where the ghost and its name are: there the ghost shows paler
// than what is behind it, and see-through (what is behind it still shows),
// beside the player's racer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using WindowPictures::PixelRect;

// The second race of SunnyStart, from a little after its start to near its
// exit, at steps of half a second: the ghost first hops over the player's
// racer, then takes another line.
constexpr double kFirstShot = 44, kShotStep = 0.5;
constexpr int kShots = 26;

float Luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

struct Shot {
  Texture image;
  json probe, screen;
};

class DrawnGhostTest : public ::testing::Test {
 protected:
  DrawnGhostTest() : dir_(WindowPictures::FreshFolder("ghost")) {}
  ~DrawnGhostTest() override { fs::remove_all(dir_); }

  std::string Command(const std::string& name, bool ghost) const {
    const fs::path data = dir_ / ("data-" + name);
    fs::create_directories(data);
    if (!ghost) std::ofstream(data / "settings.json") << json{{"ghost", 0.0}}.dump();
    std::string shots;
    for (int i = 0; i < kShots; ++i) shots += (i ? "," : "") + std::to_string(kFirstShot + i * kShotStep);
    return "'" HOP_BINARY "' --screenshot '" + (dir_ / (name + ".png")).string() + "' --scene-on-screen '" +
           (dir_ / (name + "-probe.json")).string() + "' --shots " + shots +
           " --autoplay --races 2 --course SunnyStart --no-particles --seed 1 --data-dir '" + data.string() +
           "' 2>'" + (dir_ / (name + ".err")).string() + "'";
  }

  Shot Load(const std::string& name, int index) const {
    Shot shot;
    const std::string n = std::to_string(index);
    EXPECT_TRUE(WindowPictures::Load(dir_ / (name + "-" + n + ".png"), shot.image)) << name << " " << n;
    std::ifstream probe(dir_ / (name + "-probe-" + n + ".json"));
    if (probe) shot.probe = json::parse(probe, nullptr, false);
    std::ifstream screen(dir_ / (name + "-" + n + ".json"));
    if (screen) shot.screen = json::parse(screen, nullptr, false);
    return shot;
  }

  fs::path dir_;
};

// Whether the probe shows the ghost wholly on the picture and clear of the
// player's racer (their centres over half a racer apart).
bool Beside(const Shot& shot) {
  const json& ghost = shot.probe.value("ghost", json());
  if (ghost.is_null() || ghost["rect"].is_null() || shot.probe["racer"].is_null()) return false;
  const PixelRect g = WindowPictures::Clamp(ghost["rect"], shot.image);
  const PixelRect r = WindowPictures::Clamp(shot.probe["racer"], shot.image);
  const float gw = ghost["rect"]["width"];
  if (g.width() < gw - 1 || g.height() < 40) return false;
  return std::abs((g.x0 + g.x1) / 2 - (r.x0 + r.x1) / 2) > r.width() / 2;
}

// Where the interface draws: around each racer's name the box its letters
// may take, and every other element's own rectangle. The ghost's name adds
// its letters to the glyph atlas, so every text's edges may shift a little.
std::vector<PixelRect> InterfaceBoxes(const Shot& shot) {
  std::vector<PixelRect> out;
  for (const auto& e : shot.screen["elements"]) {
    const auto& r = e["rect"];
    const int x = static_cast<int>(r[0].get<float>()), y = static_cast<int>(r[1].get<float>());
    const int w = static_cast<int>(r[2].get<float>()), h = static_cast<int>(r[3].get<float>());
    if (e["kind"] == "label")
      out.push_back({x - 160, y - 40, x + 160, y + 40});
    else
      out.push_back({x - 4, y - 4, x + w + 4, y + h + 4});
  }
  return out;
}

// How much of its colour a colour keeps (0 grey or white, 1 pure).
float Saturation(const Color& c) {
  const float top = std::max({c.r, c.g, c.b});
  return top > 0 ? (top - std::min({c.r, c.g, c.b})) / top : 0.0f;
}

TEST_F(DrawnGhostTest, TheGhostRacesBesideThePlayerPaleAndSeeThroughAndChangesNothingElse) {
  DISPLAY_OR_SKIP(prefix);
  const std::string both = "(" + WindowPictures::WithDisplay(Command("on", true), prefix) + ") & (" +
                           WindowPictures::WithDisplay(Command("off", false), prefix) + ") & wait";
  ASSERT_EQ(std::system(both.c_str()), 0);

  int chosen = -1;
  for (int i = 0; i < kShots && chosen < 0; ++i)
    if (Beside(Load("on", i))) chosen = i;
  ASSERT_GE(chosen, 0) << "the ghost is never seen beside the player's racer";
  const Shot on = Load("on", chosen), off = Load("off", chosen);
  ASSERT_EQ(on.image.Width(), off.image.Width());
  EXPECT_EQ(on.probe["ghost"]["name"], "Your best");
  EXPECT_FALSE(off.probe.contains("ghost")) << "the switch is off";
  // The same race: the player's racer stands where it stood.
  EXPECT_EQ(on.probe["racer"], off.probe["racer"]);

  const PixelRect ghost = WindowPictures::Clamp(on.probe["ghost"]["rect"], on.image);
  const PixelRect racer = WindowPictures::Clamp(on.probe["racer"], on.image);
  const std::vector<PixelRect> names = InterfaceBoxes(on);
  // Over the ghost (its name and the player's racer aside): how much it changes
  // the picture, how much paler it is and how much of what is behind shows.
  double sumOn = 0, sumOff = 0, sumOff2 = 0, sumBoth = 0, changed = 0, paleOn = 0, paleOff = 0;
  int n = 0, elsewhere = 0;
  for (int y = 0; y < on.image.Height(); ++y)
    for (int x = 0; x < on.image.Width(); ++x) {
      const Color a = on.image.GetPixel(x, y), b = off.image.GetPixel(x, y);
      const bool named =
          std::any_of(names.begin(), names.end(), [&](const PixelRect& r) { return r.Contains(x, y); });
      if (!ghost.Contains(x, y)) {
        if (!named && WindowPictures::Distance(a, b) > 24) ++elsewhere;
        continue;
      }
      if (named || racer.Contains(x, y)) continue;
      ++n;
      // Where the ghost is drawn.
      if (WindowPictures::Distance(a, b) <= 24) continue;
      const double la = Luminance(a), lb = Luminance(b);
      sumOn += la, sumOff += lb, sumOff2 += lb * lb, sumBoth += la * lb;
      paleOn += Saturation(a), paleOff += Saturation(b);
      ++changed;
    }
  ASSERT_GT(n, 2000) << "too little of the ghost clear of the racer";
  ASSERT_GT(changed, 0.3 * n) << "the ghost is hardly drawn";
  const double m = changed, meanOn = sumOn / m, meanOff = sumOff / m;
  const double cov = sumBoth / m - meanOn * meanOff;
  // How much of a change behind the ghost still shows through it: what is
  // behind a see-through ghost of opacity a shows at 1 - a, behind an opaque
  // one not at all.
  const double through = cov / std::max(1e-12, sumOff2 / m - meanOff * meanOff);
  std::printf(
      "ghost at shot %d: %.0f%% of %d pixels drawn over, saturation %.3f over %.3f behind, "
      "%.2f of what is behind shows through, %d pixels changed elsewhere\n",
      chosen, 100 * m / n, n, paleOn / m, paleOff / m, through, elsewhere);
  EXPECT_LT(paleOn / m, paleOff / m - 0.05) << "the ghost is not paler than what is behind it";
  EXPECT_GT(through, 0.3) << "nothing behind the ghost shows through it";
  EXPECT_LT(elsewhere, 50) << "the ghost changed the picture away from itself";
}

}  // namespace
}  // namespace hop
