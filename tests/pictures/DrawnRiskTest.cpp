// What the race shows of the risk ahead, as the window draws it: the main
// player's landing mark is drawn close ahead of it, and the open ends of the
// floors at a gap carry a lip darker than the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/pictures/WindowPictures.h"
#include "tests/support/PictureCourses.h"

namespace hop {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using WindowPictures::Clamp;
using WindowPictures::PixelRect;

// Seed 3 races Meadow Hop (PictureCourses.h): in this stretch of its race
// the main player nears and crosses its first gap, so the gap's lips and the
// mark are in view.
constexpr int kSeed = 3;
constexpr double kFrom = 13.0, kTo = 16.5, kStep = 0.25;

float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class DrawnRiskTest : public ::testing::Test {
 protected:
  DrawnRiskTest() : dir_(WindowPictures::FreshFolder("risk")) {}
  ~DrawnRiskTest() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The mean lightness of a rectangle's pixels that no racer or coin covers,
// and how many there were.
std::pair<float, int> MeanLuma(const Texture& image, const PixelRect& r,
                               const std::vector<PixelRect>& covers) {
  float sum = 0;
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      bool covered = false;
      for (const PixelRect& c : covers) covered = covered || c.Contains(x, y);
      if (covered) continue;
      sum += Luma(image.GetPixel(x, y));
      ++n;
    }
  return {n ? sum / static_cast<float>(n) : 0.0f, n};
}

TEST_F(DrawnRiskTest, AGapsLipsAreDarkerThanTheFloorAndTheMarkLiesAhead) {
  DISPLAY_OR_SKIP(prefix);
  std::string shots;
  int count = 0;
  for (double s = kFrom; s <= kTo + 1e-9; s += kStep, ++count)
    shots += (shots.empty() ? "" : ",") + std::to_string(s);
  const std::string command = "'" HOP_BINARY "' --screenshot '" + (dir_ / "risk.png").string() +
                              "' --scene-on-screen '" + (dir_ / "risk-scene.json").string() + "' --shots " +
                              shots + " --autoplay --no-particles --seed " + std::to_string(kSeed) +
                              PictureCourseOption(kSeed) + " --data-dir '" + (dir_ / "data").string() +
                              "' 2>'" + (dir_ / "risk.err").string() + "'";
  ASSERT_TRUE(WindowPictures::RunWithDisplay(command, prefix));
  int marksSeen = 0, lipsSeen = 0;
  for (int i = 0; i < count; ++i) {
    Texture image;
    const std::string n = std::to_string(i);
    ASSERT_TRUE(WindowPictures::Load(dir_ / ("risk-" + n + ".png"), image)) << n;
    std::ifstream in(dir_ / ("risk-scene-" + n + ".json"));
    const json probe = json::parse(in, nullptr, false);
    if (probe.is_discarded() || !probe.contains("objects")) continue;
    std::vector<PixelRect> covers;
    if (probe.contains("racer") && !probe["racer"].is_null()) covers.push_back(Clamp(probe["racer"], image));
    for (const auto& other : probe.value("opponents", json::array()))
      if (!other.is_null()) covers.push_back(Clamp(other, image));
    for (const auto& object : probe["objects"])
      if (object["kind"] == "coin" || object["kind"] == "trampoline")
        covers.push_back(Clamp(object["rect"], image));
    for (const auto& object : probe["objects"]) {
      const std::string kind = object["kind"];
      const PixelRect r = Clamp(object["rect"], image);
      if (kind == "landingMark") {
        // A walker's hop ends on floor (the gaps lie between hop ends), so
        // its mark never warns; the mark shows close ahead of the racer.
        EXPECT_FALSE(object["open"].get<bool>()) << "mark at " << kFrom + i * kStep << " s";
        EXPECT_GT(r.area(), 1000) << "mark at " << kFrom + i * kStep << " s";
        ++marksSeen;
        continue;
      }
      if (kind != "lip" || r.width() < 30 || r.height() < 4) continue;
      // Strips as wide just beyond it and just nearer the camera: one of
      // them is floor (the other may be a gap), and the lighter is taken.
      const int strip = std::max(6, r.height());
      const PixelRect beyond{r.x0, std::min(image.Height(), r.y1 + 4), r.x1,
                             std::min(image.Height(), r.y1 + 4 + strip)};
      const PixelRect nearer{r.x0, std::max(0, r.y0 - 4 - strip), r.x1, std::max(0, r.y0 - 4)};
      const auto [inside, seen] = MeanLuma(image, r, covers);
      const auto [far, farSeen] = MeanLuma(image, beyond, covers);
      const auto [near, nearSeen] = MeanLuma(image, nearer, covers);
      if (seen < r.area() / 2 || farSeen < 20 || nearSeen < 20) continue;
      EXPECT_LT(inside, std::max(far, near) - 0.15f)
          << "lip at " << kFrom + i * kStep << " s: not darker than the floor";
      ++lipsSeen;
    }
  }
  EXPECT_GT(marksSeen, 3) << "the landing mark was in clear view too seldom; pick another stretch";
  EXPECT_GT(lipsSeen, 0) << "no lip was in clear view; pick another stretch";
}

}  // namespace
}  // namespace hop
