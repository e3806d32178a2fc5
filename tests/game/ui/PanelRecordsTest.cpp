// What the records panel and the reward banner say for a profile's progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/PlayerProgress.h"
#include "game/ui/PanelRecords.h"
#include "game/ui/RewardBanner.h"

namespace hop {
namespace {

TEST(PanelRecordsTest, TotalsCoursesAndGoalsReadAsLines) {
  PlayerProgress progress;
  progress.Reset();
  EXPECT_EQ(PanelRecords::CoursesText(progress), "No course finished yet");
  progress.records["Level02"] = {1, 28'250, 3, 4};
  progress.records["Level01"] = {0, 0, 0, 2};
  progress.records["Level06"] = {3, 54'781, 1, 1};
  progress.daily.streak = 2;
  progress.goals.active = {{"win3", 1}, {"coins50", 80}, {"gone", 0}};
  EXPECT_EQ(PanelRecords::TotalsText(progress),
            "Stars 4   Courses won 1\nCourses finished 2   Daily streak 2");
  EXPECT_EQ(PanelRecords::CoursesText(progress),
            "Level01  not finished\nLevel02  #1  28.25 s  3/3\nLevel06  #3  54.78 s  1/3");
  // Progress past the target shows the target; an unknown goal is left out.
  EXPECT_EQ(PanelRecords::GoalsText(progress),
            "Win 3 races  1/3  +60\nCollect 50 coins in one race  50/50  +60");
}

TEST(RewardBannerTest, LinesShowEachGoalMetOrItsProgressAndTheDailyBonus) {
  RaceReward reward;
  EXPECT_TRUE(RewardBanner::Lines(reward).empty());
  // Met at the target or beyond: its coins; short of it: how far it got; an
  // unknown goal is left out.
  reward.goalsRaced = {{"win1", 1}, {"coins35", 22}, {"gone", 3}, {"tramp3", 4}};
  reward.dailyBonus = 30;
  EXPECT_EQ(RewardBanner::Lines(reward),
            (std::vector<std::string>{"Win a race +25", "Collect 35 coins in one race  22/35",
                                      "Take 3 trampolines in one race +30", "Daily race +30"}));
  EXPECT_EQ(RewardBanner::StarsText(2), "STARS 2/3");
}

}  // namespace
}  // namespace hop
