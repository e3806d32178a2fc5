// What the player builds up beyond coins and level: the wardrobe (items owned
// and worn), the records of every course (best place, best time, stars), the
// daily race's streak and three goals at a time. Each part is stored as a
// record of its own beside "PLAYER", so a save from before these existed
// loads with each part at its default, and a damaged part is set aside and
// reset without touching the others.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hop {

// Stored numbers stay within 0 and this, so they never wrap round.
inline constexpr std::int32_t kMaxProgressNumber = 2'000'000'000;

// Adds without going past kMaxProgressNumber (nor below 0).
std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount);

struct CourseRecord {
  std::int32_t bestPlace = 0;   // 0: never finished
  std::int32_t bestMillis = 0;  // the fastest finish in milliseconds; 0: none
  std::int32_t stars = 0;       // 3 for a win, 2 for second, 1 for third: the best so far
  std::int32_t races = 0;       // races started and ended on the course
};

struct Wardrobe {
  std::vector<std::string> owned;               // item ids, in the order they were bought
  std::map<std::string, std::string> equipped;  // kind -> item id
  bool Owns(const std::string& id) const;
};

struct Daily {
  std::int32_t lastDay = -1;  // days since 1970-01-01 of the last daily race finished; -1: never
  std::int32_t streak = 0;    // days in a row (one missed day forgiven)
  std::int32_t bestStreak = 0;
  std::int32_t done = 0;  // daily races finished
};

struct ActiveGoal {
  std::string id;
  std::int32_t progress = 0;
};

struct Goals {
  std::vector<ActiveGoal> active;
  std::int32_t done = 0;  // goals met
  std::int32_t next = 0;  // where the next goal is drawn from in the catalogue
};

// What one race did, as the goals and records see it.
struct RaceResult {
  std::string course;
  bool finished = false;
  std::int32_t place = 0;  // 0 when not finished
  std::int32_t coins = 0;
  float seconds = 0;
  std::int32_t trampolines = 0;  // trampoline jumps of the main player
  bool turns = false;            // the course has a turn
  bool daily = false;
  std::int32_t day = 0;  // the device's day, for the daily race
};

// What a race earned, for the result panel.
struct RaceReward {
  bool newRecord = false;              // a better place or a faster time on the course
  std::int32_t stars = 0;              // the course's stars after the race
  std::int32_t starsGained = 0;        // stars the race added
  std::int32_t dailyBonus = 0;         // coins for the day's daily race (0: none, e.g. already taken)
  bool daily = false;                  // the race was the day's daily race
  std::vector<std::string> goalsDone;  // ids of the goals met
  // The goals active in the race, in their order, with their progress after
  // it (a goal met at its target or beyond).
  std::vector<ActiveGoal> goalsRaced;
  std::int32_t goalCoins = 0;  // their rewards
};

// One goal of the catalogue: its text (with the target in it), what it
// counts, how far it must count and what it pays.
struct GoalKind {
  enum class Measure { CoinsInRace, Wins, Podiums, Races, TrampolinesInRace, Dailies, WinsOnTurns };
  const char* id;
  const char* text;
  Measure measure;
  std::int32_t target;
  std::int32_t reward;
};

class PlayerProgress {
 public:
  static constexpr const char* kWardrobeKey = "WARDROBE";
  static constexpr const char* kRecordsKey = "RECORDS";
  static constexpr const char* kDailyKey = "DAILY";
  static constexpr const char* kGoalsKey = "GOALS";
  static constexpr int kActiveGoals = 3;
  static constexpr std::int32_t kDailyBaseBonus = 20;
  static constexpr std::int32_t kDailyStreakBonus = 5;  // per day of streak, up to kDailyMaxStreakBonus
  static constexpr std::int32_t kDailyMaxStreakBonus = 50;

  Wardrobe wardrobe;
  std::map<std::string, CourseRecord> records;  // by course name
  Daily daily;
  Goals goals;

  static const std::vector<GoalKind>& Catalogue();
  static const GoalKind* FindGoal(const std::string& id);
  // A goal's text in the player's language.
  static std::string GoalText(const GoalKind& kind);

  // Resets every part to its default (three goals from the catalogue's start).
  void Reset();
  // Fills up to three active goals from the catalogue, skipping ones active.
  void FillGoals();
  // Stars summed over every course.
  std::int32_t TotalStars() const;
  std::int32_t CoursesFinished() const;
  std::int32_t TotalWins() const;
  // Whether the daily race of `day` still pays its bonus.
  bool DailyOpen(std::int32_t day) const { return day > daily.lastDay; }
  // The bonus the next daily race pays when finished on `day`.
  std::int32_t DailyBonusFor(std::int32_t day) const;

  // Counts a race into the records, the daily streak and the goals.
  RaceReward Record(const RaceResult& race);

  // The JSON text of each part, and reading it back (throws on a text that
  // is not the part's shape; numbers out of range are brought within it).
  std::string WardrobeJson() const;
  std::string RecordsJson() const;
  std::string DailyJson() const;
  std::string GoalsJson() const;
  void ReadWardrobe(const std::string& text);
  void ReadRecords(const std::string& text);
  void ReadDaily(const std::string& text);
  void ReadGoals(const std::string& text);

  // A goal's progress after a race: per-race measures keep their best,
  // the others count up.
  static std::int32_t GoalProgress(const GoalKind& kind, std::int32_t progress, const RaceResult& race);
};

// Days since 1970-01-01 of a "YYYY-MM-DD" date, or nothing when it is not one.
std::optional<std::int32_t> DayFromDate(const std::string& date);
// "YYYY-MM-DD" of a day count.
std::string DateOfDay(std::int32_t day);

}  // namespace hop
