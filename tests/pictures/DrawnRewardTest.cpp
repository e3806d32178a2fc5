// What a race earned, as the desktop window draws it on the finish panel: a
// new player's first finish is a record on its course, so the panel reads
// "NEW RECORD!" in gold, the course's stars and the goal the race met, and
// the numbers agree with the headless report of the same race. Pictures are
// taken at fixed steps; without a display or tesseract the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/flow/PlayerProgress.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/RewardBanner.h"
#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {

using namespace WindowPictures;
using nlohmann::json;

TEST(DrawnRewardTest, AFirstFinishReadsNewRecordWithItsStarsAndGoal) {
  DISPLAY_OR_SKIP(prefix);
  if (!HaveTesseract()) GTEST_SKIP() << "no tesseract";
  const fs::path dir = FreshFolder("drawn-reward");
  const std::string play = " --autoplay --races 1 --seed 2";
  const fs::path report = dir / "report.json";
  ASSERT_EQ(std::system(("'" HOP_BINARY "' --headless --seconds 120" + play + " --data-dir '" +
                         (dir / "headless").string() + "' --report '" + report.string() + "' 2>/dev/null")
                            .c_str()),
            0);
  const json result = json::parse(std::ifstream(report));
  ASSERT_EQ(result["races"].size(), 1u);
  const json& race = result["races"][0];
  ASSERT_EQ(race["outcome"], "finished") << "the seed's race must end at the finish";
  ASSERT_EQ(race["new_record"], true);
  ASSERT_FALSE(race["goals_done"].empty()) << "the seed's race must meet a goal";
  const int stars = race["stars"];
  const int place = race["position"];
  EXPECT_EQ(stars, place <= 3 ? 4 - place : 0);

  const fs::path png = dir / "finish.png";
  ASSERT_TRUE(RunWithDisplay("'" HOP_BINARY "' --screenshot '" + png.string() + "' --seconds " +
                                 std::to_string(result["game_seconds"].get<double>() + 2.5) + play +
                                 " --data-dir '" + (dir / "data").string() + "' 2>" +
                                 (dir / "log.txt").string(),
                             prefix));
  Texture shot;
  ASSERT_TRUE(Load(png, shot));
  const json drawn = json::parse(std::ifstream(fs::path(png).replace_extension(".json")));

  const Rect record = ElementRect(drawn, "RewardBanner/NewRecord");
  ASSERT_GT(record.width, 0) << "the banner's record line is drawn";
  EXPECT_EQ(Read(InkOnly(shot, UiBuilder::kGold), record, dir, "record"), "NEW RECORD!");
  EXPECT_EQ(Read(shot, ElementRect(drawn, "RewardBanner/Stars"), dir, "stars", {0, 0}, "eng", true),
            RewardBanner::StarsText(stars));
  const GoalKind* goal = PlayerProgress::FindGoal(race["goals_done"][0]);
  ASSERT_NE(goal, nullptr);
  // The goal met has a line of its own with its coins; every goal of the
  // race has one, the others with their progress.
  const std::string met = std::string(goal->text) + " +" + std::to_string(goal->reward);
  Rect line{0, 0, 0, 0};
  int lines = 0;
  for (const auto& e : drawn["elements"])
    if (e["path"].get<std::string>().find("RewardBanner/Line") != std::string::npos) {
      ++lines;
      if (e["text"] == met) line = {e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]};
    }
  EXPECT_EQ(lines, PlayerProgress::kActiveGoals) << "a line for each goal of the race";
  ASSERT_GT(line.width, 0) << "the met goal's line is drawn";
  EXPECT_EQ(Read(shot, line, dir, "earned", {0, 0}, "eng", true), met);
}

}  // namespace
}  // namespace hop
