// The wardrobe through taps, as the desktop window draws it: a player with
// 200 coins opens the wardrobe, buys Mint (90) and cannot buy Grape (360):
// the cells read "WORN" and "NEED 360" and the profile keeps 110 coins; then
// the race shows the player's racer in Mint. Pictures are taken at fixed
// steps; without a display or tesseract the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/flow/WardrobeItems.h"
#include "game/ui/PanelWardrobe.h"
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
  const std::string taps = " --tap ButtonWardrobe@2 --tap 'Item body.mint@2.5' --tap 'Item body.grape@3'";

  const fs::path shop = ProfileWith(dir / "shop", 200);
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
  EXPECT_EQ(Read(InkOnly(panel, PanelWardrobe::kShortColor), grape, dir, "grape"), "NEED 360");
  EXPECT_EQ(
      Read(InkOnly(panel, PanelWardrobe::kShortColor), ElementRect(drawn, "Item body.sky/Price"), dir, "sky"),
      "150")
      << "a price the coins do not reach is drawn in red";
  const json settings = json::parse(std::ifstream(shop / "settings.json"));
  EXPECT_EQ(json::parse(settings["PLAYER"].get<std::string>())["coins"], 110);
  EXPECT_EQ(json::parse(settings["WARDROBE"].get<std::string>())["equipped"]["body"], "body.mint");

  // The same taps, then Play: the player's racer wears Mint in the race.
  const fs::path race = ProfileWith(dir / "race", 200);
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

}  // namespace
}  // namespace hop
