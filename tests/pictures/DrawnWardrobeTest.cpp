// The wardrobe through taps, as the desktop window draws it: a player with
// 80 coins opens the wardrobe, chooses Mint (55) and buys it, then chooses
// Grape (215) and cannot buy it: the cells read "WORN" and "NEED 215", the
// buy button "NEED 215", the turning preview racer wears Grape to try and
// the profile keeps 25 coins; then the race shows the player's racer in
// Mint. Pictures are taken at fixed
// steps; without a display or tesseract the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/flow/WardrobeItems.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/PanelWardrobe.h"
#include "game/ui/RewardBanner.h"
#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {

using namespace WindowPictures;
using nlohmann::json;

// A data folder holding a profile of today's layout with `coins`.
fs::path ProfileWith(const fs::path& dir, int coins) {
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json")
      << json{{"PLAYER", json{{"nickname", "You"}, {"coins", coins}, {"level", 3}}.dump()}}.dump();
  return dir;
}

TEST(DrawnWardrobeTest, BuyingMintThroughTapsWearsItAndGrapeSaysWhatItNeeds) {
  DISPLAY_OR_SKIP(prefix);
  if (!HaveTesseract()) GTEST_SKIP() << "no tesseract";
  const fs::path dir = FreshFolder("drawn-wardrobe");
  const std::string taps =
      " --tap ButtonWardrobe@2 --tap 'Item body.mint@2.3' --tap ButtonBuy@2.6 --tap 'Item body.grape@2.9'"
      " --tap ButtonBuy@3.2";

  const fs::path shop = ProfileWith(dir / "shop", 80);
  const fs::path panelPng = dir / "wardrobe.png";
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --screenshot '" + panelPng.string() +
                                 "' --seconds 4 --seed 1" + taps + " --data-dir '" + shop.string() + "' 2>" +
                                 (dir / "shop.txt").string(),
                             prefix));
  Texture panel;
  ASSERT_TRUE(Load(panelPng, panel));
  const json drawn = json::parse(std::ifstream(fs::path(panelPng).replace_extension(".json")));
  const Rect mint = ElementRect(drawn, "Item body.mint/Price"),
             grape = ElementRect(drawn, "Item body.grape/Price");
  ASSERT_GT(mint.width, 0);
  EXPECT_EQ(Read(InkOnly(panel, PanelWardrobe::kPriceColor), mint, dir, "mint"), "WORN");
  EXPECT_EQ(Read(InkOnly(panel, PanelWardrobe::kShortColor), grape, dir, "grape"), "NEED 215");
  EXPECT_EQ(
      Read(InkOnly(panel, PanelWardrobe::kShortColor), ElementRect(drawn, "Item body.sky/Price"), dir, "sky"),
      "90")
      << "a price the coins do not reach is drawn in red";
  EXPECT_EQ(
      Read(InkOnly(panel, PanelWardrobe::kShortOnGold), ElementRect(drawn, "ButtonBuy/Text"), dir, "buy"),
      "NEED 215");
  // The preview racer tries Grape on: its view is drawn with the body in Grape's hue.
  const Rect view = ElementRect(drawn, "PanelWardrobe/Preview");
  ASSERT_GT(view.width, 0) << "the preview racer is drawn";
  EXPECT_GT(ShareOf(panel, view, [](const Color& c) { return c.b > c.g + 0.15f && c.r > c.g + 0.1f; }), 0.15)
      << "share of the preview in Grape's purple";
  const json settings = json::parse(std::ifstream(shop / "settings.json"));
  EXPECT_EQ(json::parse(settings["PLAYER"].get<std::string>())["coins"], 25);
  EXPECT_EQ(json::parse(settings["WARDROBE"].get<std::string>())["equipped"]["body"], "body.mint");

  // The same taps, then Play: the player's racer wears Mint in the race.
  const fs::path race = ProfileWith(dir / "race", 80);
  const fs::path racePng = dir / "race.png", scene = dir / "race-scene.json";
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --screenshot '" + racePng.string() + "' --seconds 6 --seed 1" +
                                 taps + " --tap ButtonClose@3.5 --press-play 4 --scene-on-screen '" +
                                 scene.string() + "' --data-dir '" + race.string() + "' 2>" +
                                 (dir / "race.txt").string(),
                             prefix));
  Texture shot;
  ASSERT_TRUE(Load(racePng, shot));
  const json where = json::parse(std::ifstream(scene));
  const auto& r = where["racer"];
  ASSERT_TRUE(r.is_object()) << "the player's racer is on the picture";
  const Color want = WardrobeItems::Find("body.mint")->color;
  int near = 0, all = 0;
  for (int y = static_cast<int>(r["y"].get<float>());
       y < static_cast<int>(r["y"].get<float>() + r["height"].get<float>()); ++y)
    for (int x = static_cast<int>(r["x"].get<float>());
         x < static_cast<int>(r["x"].get<float>() + r["width"].get<float>()); ++x) {
      if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height()) continue;
      const Color c = shot.GetPixel(x, y);
      ++all;
      // The body's hue: green well above red, blue between (lit or shaded).
      near += c.g > c.r + 0.2f && c.g > c.b && c.b > c.r;
    }
  ASSERT_GT(all, 0);
  EXPECT_GT(static_cast<double>(near) / all, 0.25)
      << "share of the racer's box in Mint's hue, want " << want.g;
}

// The first shot whose report draws an element whose path ends with `pathEnd`
// showing `text` (any text when empty) while no panel named `covering` is up;
// -1 when none does.
int ShotShowing(const fs::path& dir, const std::string& name, int shots, const std::string& pathEnd,
                const std::string& text = {}, const std::string& covering = {}) {
  for (int i = 0; i < shots; ++i) {
    std::ifstream in(dir / (name + "-" + std::to_string(i) + ".json"));
    if (!in) continue;
    const json shot = json::parse(in, nullptr, false);
    if (shot.is_discarded()) continue;
    bool covered = false;
    for (const auto& panel : shot["panels"]) covered = covered || panel == covering;
    if (covered) continue;
    for (const auto& e : shot["elements"])
      if (e["path"].get<std::string>().ends_with(pathEnd) && (text.empty() || e.value("text", "") == text))
        return i;
  }
  return -1;
}

// The whole loop by the bot's taps, from a profile well short of the
// cheapest item: the race is a first finish on its course ("NEW RECORD!"),
// its coins reach Mint's price, and on the finish panel the bot opens the
// wardrobe, chooses Mint ("BUY 55") and buys it ("WORN"); the next race
// shows the racer in Mint. The headless game of the same seed says when the
// race ends; the window takes pictures at fixed steps from then on.
TEST(DrawnWardrobeTest, ABotEarnsBuysAndWearsAnItemThroughTheFinishPanel) {
  DISPLAY_OR_SKIP(prefix);
  if (!HaveTesseract()) GTEST_SKIP() << "no tesseract";
  const fs::path dir = FreshFolder("drawn-wardrobe-loop");
  const std::string play = " --autoplay --buy --seed 1";
  const fs::path report = dir / "report.json";
  ASSERT_EQ(std::system(("'" HOP_BINARY "' --headless --seconds 120 --races 1" + play + " --data-dir '" +
                         ProfileWith(dir / "headless", 20).string() + "' --report '" + report.string() +
                         "' 2>/dev/null")
                            .c_str()),
            0);
  const json result = json::parse(std::ifstream(report));
  ASSERT_EQ(result["races"].size(), 1u);
  const json& race = result["races"][0];
  ASSERT_EQ(race["outcome"], "finished") << "the seed's race must end at the finish";
  ASSERT_EQ(race["new_record"], true);
  const int earned = race["coins"].get<int>() + race["bonus"].get<int>();
  const int price = WardrobeItems::Find("body.mint")->price;
  ASSERT_GE(20 + earned, price) << "the race must earn enough for Mint";

  // Pictures every fifth of a second through the finish panel and the
  // shopping (around the moment the headless race ends), then one in the next
  // race.
  const double end = result["game_seconds"].get<double>();
  constexpr int kShots = 41;
  std::string shots;
  for (int i = 0; i + 1 < kShots; ++i) shots += std::to_string(end - 4 + 0.2 * i) + ",";
  shots += std::to_string(end + 14);
  const fs::path png = dir / "loop.png";
  const fs::path data = ProfileWith(dir / "window", 20);
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --screenshot '" + png.string() + "' --scene-on-screen '" +
                                 (dir / "loop-scene.json").string() + "' --shots " + shots + " --seconds " +
                                 std::to_string(end + 14.1) + play + " --races 2 --data-dir '" +
                                 data.string() + "' 2>" + (dir / "loop.txt").string(),
                             prefix));
  auto load = [&](int i, Texture& image, json& drawn) {
    const std::string n = std::to_string(i);
    ASSERT_TRUE(Load(dir / ("loop-" + n + ".png"), image)) << n;
    drawn = json::parse(std::ifstream(dir / ("loop-" + n + ".json")));
  };
  Texture image;
  json drawn;

  const int record = ShotShowing(dir, "loop", kShots - 1, "RewardBanner/NewRecord", "", "PanelWardrobe");
  ASSERT_GE(record, 0) << "the finish panel says the race set a record";
  load(record, image, drawn);
  EXPECT_EQ(
      Read(InkOnly(image, UiBuilder::kGold), ElementRect(drawn, "RewardBanner/NewRecord"), dir, "record"),
      RewardBanner::kNewRecord);

  const std::string buy = "BUY " + std::to_string(price);
  const int chosen = ShotShowing(dir, "loop", kShots - 1, "ButtonBuy/Text", buy);
  ASSERT_GE(chosen, 0) << "the bot chose Mint in the wardrobe";
  load(chosen, image, drawn);
  EXPECT_EQ(Read(InkOnly(image, PanelWardrobe::kInkColor), ElementRect(drawn, "ButtonBuy/Text"), dir, "buy"),
            buy);

  const int worn = ShotShowing(dir, "loop", kShots - 1, "Item body.mint/Price", "WORN");
  ASSERT_GT(worn, chosen) << "the bot bought Mint after choosing it";
  load(worn, image, drawn);
  EXPECT_EQ(Read(InkOnly(image, PanelWardrobe::kPriceColor), ElementRect(drawn, "Item body.mint/Price"), dir,
                 "worn"),
            "WORN");
  const json settings = json::parse(std::ifstream(data / "settings.json"));
  EXPECT_EQ(json::parse(settings["WARDROBE"].get<std::string>())["equipped"]["body"], "body.mint");

  // The next race: the player's racer in Mint's hue.
  load(kShots - 1, image, drawn);
  EXPECT_EQ(drawn["state"], "Game");
  const json where = json::parse(std::ifstream(dir / ("loop-scene-" + std::to_string(kShots - 1) + ".json")));
  const auto& r = where["racer"];
  ASSERT_TRUE(r.is_object()) << "the player's racer is on the picture";
  const Rect box{r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(), r["height"].get<float>()};
  EXPECT_GT(ShareOf(image, box, [](const Color& c) { return c.g > c.r + 0.2f && c.g > c.b && c.b > c.r; }),
            0.25)
      << "share of the racer's box in Mint's hue";
}

}  // namespace
}  // namespace hop
