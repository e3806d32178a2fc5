// What the profile builds up beside "PLAYER": its records round trip, a save
// from before they existed loads unchanged, a damaged one is set aside alone,
// numbers saturate, and races count into records, stars, the daily streak
// and the goals.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/flow/PlayerDirector.h"
#include "game/flow/PlayerProgress.h"
#include "game/flow/WardrobeItems.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

// The fixture's tests save and reload a PlayerDirector over an in-memory store, where progress
// lies under "WARDROBE", "RECORDS", "DAILY" and "GOALS" beside "PLAYER". The plain tests below
// need neither engine nor store: they hand races built by Finish to PlayerProgress::Record and
// check the reward and the state left behind. Relaunch resets the engine and loads whatever the
// store then holds, so stored text must be in place before it.
class PlayerProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Engine::Get().Reset();
    Settings::Use(std::make_unique<MemorySettings>());
    Log::Clear();
  }
  void TearDown() override { Engine::Get().Reset(); }

  static PlayerDirector& Relaunch() {
    // This ends the component of the run before, so a test copies what it wants to compare before
    // calling again.
    Engine::Get().Reset();
    return Engine::Get().ActiveScene().CreateObject("Player").AddComponent<PlayerDirector>();
  }
  // A settings file as the game writes it today, before any progress record.
  static void UseStored(const std::string& record) {
    auto store = std::make_unique<MemorySettings>();
    store->record = record;
    Settings::Use(std::move(store));
  }
};

// Builds a race that was finished. Tests of a lost race set finished to false afterwards, and
// those of daily races or turns set these fields themselves.
RaceResult Finish(const std::string& course, int place, float seconds, int coins = 0, int trampolines = 0) {
  RaceResult race;
  race.course = course;
  race.finished = true;
  race.place = place;
  race.seconds = seconds;
  race.coins = coins;
  race.trampolines = trampolines;
  return race;
}

TEST_F(PlayerProgressTest, EveryPartRoundTrips) {
  PlayerDirector& first = Relaunch();
  first.progress.wardrobe.owned = {"hat.crown", "colour.mint"};
  first.progress.wardrobe.equipped = {{"colour", "colour.mint"}, {"head", "hat.crown"}};
  first.progress.records["Level03"] = {2, 21'450, 2, 7};
  // The course name is a JSON key here, so its quotes must survive escaping both in the record and
  // in the settings around it.
  first.progress.records["Big \"Loop\""] = {1, 9'000, 3, 1};
  first.progress.daily = {20'000, 4, 6, 9};
  first.progress.goals.active = {{"win3", 2}, {"coins50", 11}, {"tramp5", 4}};
  first.progress.goals.done = 5;
  first.progress.goals.next = 9;
  first.SavePlayer();
  // A copy, since the relaunch below destroys the component that "first" refers to.
  const PlayerProgress saved = first.progress;

  PlayerDirector& again = Relaunch();
  EXPECT_EQ(again.progress.WardrobeJson(), saved.WardrobeJson());
  EXPECT_EQ(again.progress.RecordsJson(), saved.RecordsJson());
  EXPECT_EQ(again.progress.DailyJson(), saved.DailyJson());
  EXPECT_EQ(again.progress.GoalsJson(), saved.GoalsJson());
  // Checked by number as well: if a field were left out of the JSON, the texts above would still
  // agree.
  EXPECT_EQ(again.progress.records.at("Level03").bestMillis, 21'450);
  // Progress must not leak into the profile's own record.
  EXPECT_EQ(Settings::GetString("PLAYER"),
            R"({"nickname":"You","coins":0,"level":1,"racedCourses":[],"lastCourse":""})");
}

TEST_F(PlayerProgressTest, ASaveFromBeforeTheProgressRecordsLoadsUnchanged) {
  // Today's settings file: the profile and the drag tuning, nothing else.
  const std::string player = R"({"nickname":"Ana","coins":371,"level":24})";
  // The same profile as above with its quotes escaped, because it sits as a string inside the
  // settings JSON.
  UseStored(R"({"PLAYER":")" + std::string(R"({\"nickname\":\"Ana\",\"coins\":371,\"level\":24})") +
            R"(","speedDrag":1.5,"maxDragForce":0.25})");
  PlayerDirector& profile = Relaunch();
  EXPECT_EQ(profile.nickname, "Ana");
  EXPECT_EQ(profile.coins, 371);
  EXPECT_EQ(profile.level, 24);
  EXPECT_TRUE(profile.progress.wardrobe.owned.empty());
  EXPECT_TRUE(profile.progress.records.empty());
  // -1 stands for no daily race yet; 0 would be a real day, 1970-01-01.
  EXPECT_EQ(profile.progress.daily.lastDay, -1);
  // With no stored goals the first three are drawn at load, and the missing records raise no
  // warning.
  EXPECT_EQ(profile.progress.goals.active.size(), 3u);
  EXPECT_TRUE(Log::LinesOf(LogLevel::Warning).empty());
  // Saved again, "PLAYER" keeps the layout an older game reads, beside the
  // course bag (fields an older game passes over).
  profile.SavePlayer();
  nlohmann::json saved = nlohmann::json::parse(Settings::GetString("PLAYER"));
  EXPECT_EQ(saved["racedCourses"], nlohmann::json::array());
  saved.erase("racedCourses");
  saved.erase("lastCourse");
  // Compared as parsed JSON, so the order of members does not matter here.
  EXPECT_EQ(saved, nlohmann::json::parse(player));
  // Saving the profile leaves the other settings in the store as they were.
  EXPECT_FLOAT_EQ(Settings::GetFloat("speedDrag"), 1.5f);
}

TEST_F(PlayerProgressTest, ASaveOfTodaysFormatLoadsUnchangedAndDressesTheRacer) {
  // Every record as the game writes them today, colours worn and goals
  // drawn up to the list's last place.
  const std::string wardrobe =
      R"({"owned":["body.mint","ears.gold","trail.gold"],"equipped":{"body":"body.mint","ears":"ears.gold"}})";
  const std::string records = R"({"Meadow Hop":{"bestPlace":1,"bestMillis":27100,"stars":3,"races":4}})";
  const std::string daily = R"({"lastDay":20457,"streak":3,"bestStreak":5,"done":7})";
  const std::string goals =
      R"({"active":[{"id":"win3","progress":2},{"id":"coins50","progress":41},{"id":"win10","progress":6}],)"
      R"("done":9,"next":11})";
  // Each value is a string that holds JSON of its own; dump adds the second layer of escaping.
  const nlohmann::json stored = {{"PLAYER", R"({"nickname":"Ana","coins":371,"level":24})"},
                                 {"WARDROBE", wardrobe},
                                 {"RECORDS", records},
                                 {"DAILY", daily},
                                 {"GOALS", goals}};
  UseStored(stored.dump());
  PlayerDirector& profile = Relaunch();
  EXPECT_EQ(profile.coins, 371);
  // These four compare exact text, so the literals above must keep the member order and spacing
  // that the writer uses.
  EXPECT_EQ(profile.progress.WardrobeJson(), wardrobe);
  EXPECT_EQ(profile.progress.RecordsJson(), records);
  EXPECT_EQ(profile.progress.DailyJson(), daily);
  EXPECT_EQ(profile.progress.GoalsJson(), goals);
  EXPECT_TRUE(Log::LinesOf(LogLevel::Warning).empty());
  // What it wears, and nothing on the head.
  const Outfit outfit = WardrobeItems::OutfitOf(profile.progress);
  // Asserted, not just expected, because the next line dereferences the body colour.
  ASSERT_TRUE(outfit.body && outfit.ears);
  EXPECT_EQ(outfit.body->g, WardrobeItems::Find("body.mint")->color.g);
  EXPECT_FALSE(outfit.trail) << "owned, not worn";
  EXPECT_EQ(outfit.head, "");
}

TEST_F(PlayerProgressTest, ADamagedPartIsKeptAsideAndResetAlone) {
  struct Case {
    const char* key;
    const char* damage;
  };
  // The damage covers a member of the wrong type, a whole record of the wrong type, text that is
  // no JSON, and a goal without an id.
  for (const Case c : {Case{"WARDROBE", R"({"owned":"hat"})"}, Case{"WARDROBE", "[1]"},
                       Case{"RECORDS", R"({"Level01":{"stars":"three"}})"}, Case{"RECORDS", "{cut"},
                       Case{"DAILY", R"({"streak":[1]})"}, Case{"GOALS", R"({"active":[{"progress":1}]})"},
                       Case{"GOALS", "null"}}) {
    // An empty store for each case, so the copy set aside gets the plain ".unreadable" key without
    // a number.
    Settings::Use(std::make_unique<MemorySettings>());
    PlayerDirector& first = Relaunch();
    first.nickname = "Bo";
    first.coins = 90;
    first.progress.wardrobe.owned = {"colour.mint"};
    first.progress.records["Level01"] = {1, 15'000, 3, 2};
    first.progress.daily = {20'000, 2, 2, 2};
    first.progress.goals.active = {{"win3", 1}, {"coins50", 3}, {"tramp5", 2}};
    first.SavePlayer();
    const PlayerProgress before = first.progress;
    // Must come after SavePlayer, which would write the good record over it, and before the
    // relaunch that reads it.
    Settings::SetString(c.key, c.damage);
    Log::Clear();

    PlayerDirector& again = Relaunch();
    EXPECT_EQ(again.nickname, "Bo") << c.key << " " << c.damage;
    EXPECT_EQ(again.coins, 90) << c.damage;
    EXPECT_EQ(Settings::GetString(std::string(c.key) + ".unreadable"), c.damage);
    EXPECT_EQ(Log::LinesOf(LogLevel::Warning).size(), 1u) << c.damage;
    // Reset gives the state a damaged part should fall back to. For goals that is three starting
    // goals, not an empty list.
    PlayerProgress fresh;
    fresh.Reset();
    const std::string key = c.key;
    // The damaged part is compared with the fresh state and the other three with what was saved.
    // For "DAILY", for example, the streak is lost while wardrobe, records and goals stay.
    EXPECT_EQ(again.progress.WardrobeJson(), (key == "WARDROBE" ? fresh : before).WardrobeJson()) << c.damage;
    EXPECT_EQ(again.progress.RecordsJson(), (key == "RECORDS" ? fresh : before).RecordsJson()) << c.damage;
    EXPECT_EQ(again.progress.DailyJson(), (key == "DAILY" ? fresh : before).DailyJson()) << c.damage;
    EXPECT_EQ(again.progress.GoalsJson(), (key == "GOALS" ? fresh : before).GoalsJson()) << c.damage;
  }
}

TEST_F(PlayerProgressTest, NumbersSaturate) {
  // Out-of-range numbers are clamped and not treated as damage: 1e30 falls to the top, 99 stars to
  // 3 and -5 races to 0.
  Settings::SetString("RECORDS", R"({"Level01":{"bestPlace":1,"bestMillis":1e30,"stars":99,"races":-5}})");
  // This streak is the largest unsigned 64-bit number. Read as signed it would turn negative and
  // end at 0 instead of the top.
  Settings::SetString("DAILY", R"({"lastDay":20000,"streak":18446744073709551615,"done":2147483647})");
  PlayerDirector& profile = Relaunch();
  const CourseRecord& r = profile.progress.records.at("Level01");
  EXPECT_EQ(r.bestMillis, kMaxProgressNumber);
  EXPECT_EQ(r.stars, 3);
  EXPECT_EQ(r.races, 0);
  EXPECT_EQ(profile.progress.daily.streak, kMaxProgressNumber);
  EXPECT_EQ(profile.progress.daily.done, kMaxProgressNumber);
  EXPECT_EQ(SaturatingAdd(kMaxProgressNumber - 1, 10), kMaxProgressNumber);
  // 3 - 10 is -7, which is raised to 0: the sum is held at both ends.
  EXPECT_EQ(SaturatingAdd(3, -10), 0);

  // A race counter already at the limit stays there when one more race is recorded.
  profile.progress.records["Level01"].races = kMaxProgressNumber;
  profile.progress.Record(Finish("Level01", 2, 10));
  EXPECT_EQ(profile.progress.records.at("Level01").races, kMaxProgressNumber);
}

TEST_F(PlayerProgressTest, BuyingTakesThePriceOnlyWhenCoinsAndStarsAllow) {
  auto sink = std::make_unique<MemoryAnalytics>();
  // Taken before the sink is moved away, to read the events once Analytics owns it.
  MemoryAnalytics& analytics = *sink;
  Analytics::Use(std::move(sink));
  PlayerDirector& profile = Relaunch();
  profile.coins = 80;
  // Gives the player 3 stars in all, too few for "body.snow".
  profile.progress.records["Level01"] = {1, 9'000, 3, 1};
  struct Step {
    const char* id;
    BuyResult result;
    int coins;  // after the tap
  };
  // The steps share one profile, so their order matters. The refusals leave the 80 coins alone,
  // the purchase takes 55 and leaves 25, and a second tap on the same item costs nothing.
  for (const Step s :
       {Step{"hat.none", BuyResult::Unknown, 80}, Step{"body.snow", BuyResult::TooFewStars, 80},
        Step{"body.sky", BuyResult::TooFewCoins, 80}, Step{"body.mint", BuyResult::Bought, 25},
        Step{"body.mint", BuyResult::Owned, 25}}) {
    EXPECT_EQ(profile.Buy(s.id), s.result) << s.id;
    EXPECT_EQ(profile.coins, s.coins) << s.id;
  }
  EXPECT_EQ(profile.progress.wardrobe.owned, std::vector<std::string>{"body.mint"});
  // A bought item is worn at once, without a call to Equip.
  EXPECT_EQ(profile.progress.wardrobe.equipped.at("body"), "body.mint");
  // One event for five taps: the four refusals report nothing. Asserted because the lines below
  // index into the list.
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "Purchase");
  EXPECT_EQ(analytics.events[0].fields, (nlohmann::json{{"item", "body.mint"}, {"price", 55.0f}}));
  EXPECT_FALSE(profile.Equip("body.sky")) << "not owned";
  // Saved at once: a new run wears it.
  EXPECT_EQ(Relaunch().progress.wardrobe.equipped.at("body"), "body.mint");
  // Read through the instance, since "profile" belonged to the run that the relaunch ended.
  EXPECT_EQ(PlayerDirector::instance->coins, 25);
  // SetUp does not replace the analytics sink, so without this line later tests would add to this
  // one's events.
  Analytics::Use(std::make_unique<MemoryAnalytics>());
}

TEST(PlayerProgressRecords, PlacesTimesAndStars) {
  struct Step {
    int place;  // 0: lost
    float seconds;
    bool newRecord;
    int stars;
    int gained;
  };
  PlayerProgress progress;
  progress.Reset();
  // Place and time are judged apart, and a gain in either is a new record. Third in 31 s beats
  // fourth in 30 s by place; second in 20 s beats first in 35 s by time. Stars follow the best
  // place, so the win lifts them from 1 to 3, a gain of 2, and the later second places take none
  // away.
  for (const Step s : {Step{0, 30, false, 0, 0}, Step{4, 30, true, 0, 0}, Step{3, 31, true, 1, 1},
                       Step{3, 29, true, 1, 0}, Step{3, 29.5f, false, 1, 0}, Step{1, 35, true, 3, 2},
                       Step{2, 20, true, 3, 0}, Step{2, 25, false, 3, 0}}) {
    RaceResult race = Finish("Level02", s.place, s.seconds);
    race.finished = s.place > 0;
    const RaceReward reward = progress.Record(race);
    EXPECT_EQ(reward.newRecord, s.newRecord) << s.place << " in " << s.seconds;
    EXPECT_EQ(reward.stars, s.stars) << s.place << " in " << s.seconds;
    EXPECT_EQ(reward.starsGained, s.gained) << s.place << " in " << s.seconds;
  }
  const CourseRecord& r = progress.records.at("Level02");
  // The best place and the best time come from different races: the win took 35 s, the 20 s race
  // came second.
  EXPECT_EQ(r.bestPlace, 1);
  EXPECT_EQ(r.bestMillis, 20'000);
  // The lost race counts as a race too, though it set no record.
  EXPECT_EQ(r.races, 8);
  progress.Record(Finish("Level05", 2, 40));
  // 3 stars for the win on Level02 and 2 for the second place on Level05.
  EXPECT_EQ(progress.TotalStars(), 5);
  EXPECT_EQ(progress.CoursesFinished(), 2);
}

TEST(PlayerProgressDaily, OneBonusADayAndAStreakThatForgivesOneMissedDay) {
  struct Step {
    const char* date;
    int bonus;  // 0: none
    int streak;
  };
  PlayerProgress progress;
  progress.Reset();
  const int base = PlayerProgress::kDailyBaseBonus;
  const int per = PlayerProgress::kDailyStreakBonus;
  // The bonus is the base plus the step times the new streak. From the 6th to the 8th the streak
  // grows to 3; from the 8th to the 11th it restarts at 1. The second visit to the 8th pays
  // nothing, which shows that the backward date did not become the last day.
  for (const Step s : {Step{"2027-01-05", base + per, 1}, Step{"2027-01-05", 0, 1},  // the same day again
                       Step{"2027-01-06", base + 2 * per, 2},
                       Step{"2027-01-08", base + 3 * per, 3},  // one day missed: forgiven
                       Step{"2027-01-02", 0, 3},               // the date moved backwards
                       Step{"2027-01-08", 0, 3}, Step{"2027-01-11", base + per, 1}}) {  // two missed
    RaceResult race = Finish("Level01", 3, 30);
    race.daily = true;
    race.day = *DayFromDate(s.date);
    EXPECT_EQ(progress.Record(race).dailyBonus, s.bonus) << s.date;
    EXPECT_EQ(progress.daily.streak, s.streak) << s.date;
  }
  EXPECT_EQ(progress.daily.bestStreak, 3);
  // Four dates were paid, the 5th, 6th, 8th and 11th. The best streak stays 3 after the restart.
  EXPECT_EQ(progress.daily.done, 4);
}

TEST(PlayerProgressGoals, AMetGoalPaysAndIsReplaced) {
  PlayerProgress progress;
  progress.Reset();
  ASSERT_EQ(progress.goals.active.size(), 3u);
  EXPECT_EQ(progress.goals.active[0].id, "coins35");
  EXPECT_EQ(progress.goals.active[1].id, "win1");
  EXPECT_EQ(progress.goals.active[2].id, "tramp3");

  // Second place with 9 coins and 2 trampolines meets none of the three goals but moves two of
  // them on.
  RaceReward reward = progress.Record(Finish("Level01", 2, 30, 9, 2));
  EXPECT_TRUE(reward.goalsDone.empty());
  EXPECT_EQ(progress.goals.active[0].progress, 9);
  EXPECT_EQ(progress.goals.active[2].progress, 2);

  // Fewer coins than before keep the best race's count.
  reward = progress.Record(Finish("Level01", 1, 30, 4, 3));
  EXPECT_EQ(reward.goalsDone, (std::vector<std::string>{"win1", "tramp3"}));
  // The pay of both met goals together.
  EXPECT_EQ(reward.goalCoins, 55);
  EXPECT_EQ(progress.goals.done, 2);
  ASSERT_EQ(progress.goals.active.size(), 3u);
  EXPECT_EQ(progress.goals.active[0].id, "coins35");
  // The larger of 9 and 4; adding the races up would give 13.
  EXPECT_EQ(progress.goals.active[0].progress, 9);
  // New goals take the places of the met ones, so the coin goal keeps its position.
  EXPECT_EQ(progress.goals.active[1].id, "podium3");
  EXPECT_EQ(progress.goals.active[2].id, "daily1");
  // The win that freed this place does not count towards the goal that fills it.
  EXPECT_EQ(progress.goals.active[1].progress, 0);
}

TEST(PlayerProgressGoals, AWinOnACourseWithATurnCountsOnlyThere) {
  const GoalKind* kind = PlayerProgress::FindGoal("winturn");
  ASSERT_NE(kind, nullptr);
  struct Case {
    bool turns;
    std::int32_t place;
    std::int32_t after;
  } cases[] = {{true, 1, 1}, {false, 1, 0}, {true, 2, 0}, {true, 0, 0}};
  // GoalProgress is given 0 as the progress so far and returns the new value. It takes both the
  // win and the turn to reach 1.
  for (const Case& c : cases) {
    RaceResult race = Finish("BreezyBend", c.place, 30, 0, 0);
    race.finished = c.place > 0;
    race.turns = c.turns;
    EXPECT_EQ(PlayerProgress::GoalProgress(*kind, 0, race), c.after) << c.turns << " " << c.place;
  }
  // Its line in the reward says how far it got, and then what it paid.
  PlayerProgress progress;
  // Set by hand in place of Reset, so the goal under test is the first in the reward's list.
  progress.goals.active = {{"winturn", 0}};
  RaceResult race = Finish("BreezyBend", 1, 30, 0, 0);
  EXPECT_EQ(progress.Record(race).goalsRaced[0].progress, 0) << "a win without the turn";
  race.turns = true;
  const RaceReward reward = progress.Record(race);
  ASSERT_FALSE(reward.goalsDone.empty());
  EXPECT_EQ(reward.goalsDone[0], "winturn");
  // The reward keeps the met goal with its final progress, although Record puts another goal in
  // its place.
  EXPECT_EQ(reward.goalsRaced[0].progress, 1);
}

TEST(PlayerProgressGoals, StoredGoalsTheCatalogueLacksAreReplaced) {
  PlayerProgress progress;
  // "gone" is not in the catalogue and the second "win3" repeats the first, so one goal is left
  // and moves to the front. Two more are drawn, starting from the stored "next", to make three
  // again.
  progress.ReadGoals(
      R"({"active":[{"id":"gone","progress":3},{"id":"win3","progress":1},{"id":"win3"}],"next":5})");
  ASSERT_EQ(progress.goals.active.size(), 3u);
  EXPECT_EQ(progress.goals.active[0].id, "win3");
  EXPECT_EQ(progress.goals.active[1].id, "races5");
  EXPECT_EQ(progress.goals.active[2].id, "coins50");
}

TEST(PlayerProgressDates, DaysFromDates) {
  struct Case {
    const char* date;
    int day;  // -1: not a date
  };
  // Day 20823 is 57 years of 365 days, 14 leap days and 4 days into January. February 29 is
  // accepted in a leap year alone, and month and day need two digits. Trailing text and dates
  // before 1970 are refused.
  for (const Case c : {Case{"1970-01-01", 0}, Case{"2027-01-05", 20823}, Case{"2024-02-29", 19782},
                       Case{"2023-02-29", -1}, Case{"2027-13-01", -1}, Case{"2027-1-05", -1},
                       Case{"yesterday", -1}, Case{"2027-01-05x", -1}, Case{"1969-12-31", -1}}) {
    const auto day = DayFromDate(c.date);
    // -1 can stand for no date because a valid day is 0 or more.
    EXPECT_EQ(day.value_or(-1), c.day) << c.date;
    if (day) {
      // Turning the day back must give the very same text, zeros included.
      EXPECT_EQ(DateOfDay(*day), c.date);
    }
  }
}

}  // namespace
}  // namespace hop
