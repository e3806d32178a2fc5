/*
 * Turns race results into lasting progress: course records and stars, the daily streak, and a
 * small set of active goals drawn in turn from a fixed catalogue. Record takes one finished or
 * lost race through these three in order and returns what it earned; paying out the coins is left
 * to the caller. Counts are held between 0 and kMaxProgressNumber. The four parts are written and
 * read as separate JSON texts, and a reader builds its part aside and throws on damage before the
 * current one is touched. Days are counted from 1970-01-01, with conversions to and from date
 * texts at the end.
 */
#include "game/flow/PlayerProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/common/Strings.h"

namespace hop {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Negative values become 0, so counts made through here cannot fall below it.
std::int32_t Bounded(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kMaxProgressNumber));
}

// A stored number: an integer or a real, brought within 0..kMaxProgressNumber;
// anything else is damage.
std::int32_t NumberOf(const Json& object, const char* name, std::int32_t fallback) {
  // A missing member is not damage and gives the fallback; a member of the wrong type throws
  // below, and the caller's whole record is refused.
  if (!object.contains(name)) return fallback;
  const Json& value = object.at(name);
  // Asked before is_number_integer, which is also true for unsigned values. A number beyond the
  // signed 64-bit range would turn negative in that branch and end as 0 instead of the maximum.
  if (value.is_number_unsigned())
    return Bounded(
        static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), kMaxProgressNumber)));
  if (value.is_number_integer()) return Bounded(value.get<std::int64_t>());
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (!std::isfinite(number)) return fallback;
    // Clamped before the cast, since casting a real outside the integer's range is undefined. 3.7
    // becomes 3, 1e300 the maximum, and a negative number ends as 0 in Bounded.
    return Bounded(static_cast<std::int64_t>(std::clamp(number, -1.0, double{kMaxProgressNumber})));
  }
  throw std::runtime_error(std::string("member \"") + name + "\" is not a number");
}

// Malformed text throws from the parser, and valid JSON of another shape, such as a list, throws
// here; both are std::exception to the caller.
Json ObjectOf(const std::string& text) {
  Json in = Json::parse(text);
  if (!in.is_object()) throw std::runtime_error("expected a JSON object");
  return in;
}

// Compact, on one line. Bytes that are not UTF-8 are replaced instead of making dump throw, so a
// bad name cannot stop a save.
std::string Dump(const OrderedJson& out) {
  return out.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace

std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount) {
  return Bounded(std::int64_t{value} + amount);
}

bool Wardrobe::Owns(const std::string& id) const {
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// An entry holds id, English text, measure, target and reward in coins: "coins35" asks for 35
// coins in one race and pays 30. The list is built once and lives on, so pointers handed out by
// FindGoal stay valid.
const std::vector<GoalKind>& PlayerProgress::Catalogue() {
  using M = GoalKind::Measure;
  static const std::vector<GoalKind> kinds = {
      {"coins35", "Collect 35 coins in one race", M::CoinsInRace, 35, 30},
      {"win1", "Win a race", M::Wins, 1, 25},
      {"tramp3", "Take 3 trampolines in one race", M::TrampolinesInRace, 3, 30},
      {"podium3", "Finish in the top 3 three times", M::Podiums, 3, 40},
      {"daily1", "Finish a daily race", M::Dailies, 1, 40},
      {"races5", "Finish 5 races", M::Races, 5, 40},
      {"coins50", "Collect 50 coins in one race", M::CoinsInRace, 50, 60},
      {"win3", "Win 3 races", M::Wins, 3, 60},
      {"tramp5", "Take 5 trampolines in one race", M::TrampolinesInRace, 5, 60},
      {"races15", "Finish 15 races", M::Races, 15, 80},
      {"podium10", "Finish in the top 3 ten times", M::Podiums, 10, 100},
      {"win10", "Win 10 races", M::Wins, 10, 150},
      // Later goals go at the end, so a stored draw position keeps its meaning.
      {"winturn", "Win on a course with a turn", M::WinsOnTurns, 1, 40},
  };
  return kinds;
}

// The text shown comes from the string table under a key such as "goal.win1", not from the
// catalogue entry.
std::string PlayerProgress::GoalText(const GoalKind& kind) {
  return Strings::Get(std::string("goal.") + kind.id);
}

// Null for an id the catalogue lacks, as a stored goal may have; callers check for it.
const GoalKind* PlayerProgress::FindGoal(const std::string& id) {
  for (const GoalKind& kind : Catalogue())
    if (id == kind.id) return &kind;
  return nullptr;
}

void PlayerProgress::Reset() {
  wardrobe = {};
  records.clear();
  daily = {};
  goals = {};
  FillGoals();
}

// Brings the active goals to kActiveGoals, keeping the progress of those already there. Run after
// a reset, a read and a race, it also repairs what a stored record may hold.
void PlayerProgress::FillGoals() {
  const auto& catalogue = Catalogue();
  const auto count = static_cast<std::int32_t>(catalogue.size());
  // Drops goals the catalogue no longer has, and repeats.
  std::vector<ActiveGoal> kept;
  for (const ActiveGoal& goal : goals.active) {
    const bool known = FindGoal(goal.id) != nullptr;
    const bool repeat =
        std::any_of(kept.begin(), kept.end(), [&](const ActiveGoal& g) { return g.id == goal.id; });
    if (known && !repeat && kept.size() < kActiveGoals) kept.push_back(goal);
  }
  goals.active = std::move(kept);
  // A stored position may lie outside the catalogue. The second remainder also handles negatives:
  // with 13 entries, -1 becomes 12 and 15 becomes 2.
  goals.next = ((goals.next % count) + count) % count;
  // The tries stop after one walk round the catalogue, so the loop ends even if there are too few
  // different goals to fill the places.
  for (std::int32_t tries = 0; goals.active.size() < kActiveGoals && tries < count; ++tries) {
    const GoalKind& kind = catalogue[static_cast<std::size_t>(goals.next)];
    // Moves on even when the goal is already active and gets skipped. After the last entry the
    // draw starts over, so goals done long ago come round again.
    goals.next = (goals.next + 1) % count;
    const bool active = std::any_of(goals.active.begin(), goals.active.end(),
                                    [&](const ActiveGoal& g) { return g.id == kind.id; });
    if (!active) goals.active.push_back({kind.id, 0});
  }
}

std::int32_t PlayerProgress::TotalStars() const {
  std::int64_t total = 0;
  for (const auto& [name, record] : records) total += record.stars;
  return Bounded(total);
}

// A best place of 0 means the course was raced but not yet finished.
std::int32_t PlayerProgress::CoursesFinished() const {
  return static_cast<std::int32_t>(
      std::count_if(records.begin(), records.end(), [](const auto& r) { return r.second.bestPlace > 0; }));
}

// Counts courses whose best place is first, not races won: winning the same course twice counts
// once.
std::int32_t PlayerProgress::TotalWins() const {
  return static_cast<std::int32_t>(
      std::count_if(records.begin(), records.end(), [](const auto& r) { return r.second.bestPlace == 1; }));
}

// What a daily race on this day would pay, worked out without changing the streak. A gap of up to
// 2 days carries the streak on, so one missed day is forgiven: after day 100, day 102 continues
// and day 103 starts again at 1. The streak counted includes the day itself.
std::int32_t PlayerProgress::DailyBonusFor(std::int32_t day) const {
  const std::int32_t streak = day - daily.lastDay <= 2 ? SaturatingAdd(daily.streak, 1) : 1;
  return kDailyBaseBonus + std::min<std::int32_t>(kDailyMaxStreakBonus,
                                                  SaturatingAdd(0, std::int64_t{streak} * kDailyStreakBonus));
}

// Measures within one race keep the best single race: 20 coins, then 28, gives 28 and not 48, and
// a lost race counts too. The other measures add up over races and need a finish.
std::int32_t PlayerProgress::GoalProgress(const GoalKind& kind, std::int32_t progress,
                                          const RaceResult& race) {
  using M = GoalKind::Measure;
  switch (kind.measure) {
    case M::CoinsInRace:
      return std::max(progress, race.coins);
    case M::TrampolinesInRace:
      return std::max(progress, race.trampolines);
    case M::Wins:
      return SaturatingAdd(progress, race.finished && race.place == 1 ? 1 : 0);
    case M::Podiums:
      // The lower bound keeps a finish without a place (0) from passing as a podium.
      return SaturatingAdd(progress, race.finished && race.place >= 1 && race.place <= 3 ? 1 : 0);
    case M::Races:
      return SaturatingAdd(progress, race.finished ? 1 : 0);
    case M::WinsOnTurns:
      return SaturatingAdd(progress, race.finished && race.place == 1 && race.turns ? 1 : 0);
    case M::Dailies:
      return SaturatingAdd(progress, race.finished && race.daily ? 1 : 0);
  }
  return progress;
}

// Call once per race, as it counts the race each time. Course record, daily race and goals are
// handled independently, so a race without a course name still counts for the other two.
RaceReward PlayerProgress::Record(const RaceResult& race) {
  RaceReward reward;
  reward.daily = race.daily;
  if (!race.course.empty()) {
    // Creates the record on the first race of a course. The race is counted below even when it was
    // lost.
    CourseRecord& record = records[race.course];
    record.races = SaturatingAdd(record.races, 1);
    if (race.finished && race.place >= 1) {
      const auto millis = Bounded(std::llround(std::max(0.0f, race.seconds) * 1000.0));
      // Place and time improve separately and may come from different races. With a best of place
      // 2 in 41000 ms, a third place in 40500 ms keeps the 2, takes the time and counts as a new
      // record.
      const bool betterPlace = record.bestPlace == 0 || race.place < record.bestPlace;
      const bool faster = record.bestMillis == 0 || (millis > 0 && millis < record.bestMillis);
      reward.newRecord = betterPlace || faster;
      if (betterPlace) record.bestPlace = race.place;
      // A time of 0 is not stored, since 0 stands for no time yet.
      if (faster && millis > 0) record.bestMillis = millis;
      // Places 1, 2 and 3 give 3, 2 and 1 stars, later ones none. Only a rise is stored: a course
      // at 1 star that is now won gains 2.
      const std::int32_t stars = race.place <= 3 ? 4 - race.place : 0;
      if (stars > record.stars) {
        reward.starsGained = stars - record.stars;
        record.stars = stars;
      }
    }
    // The course's best stars so far, not those of this race.
    reward.stars = record.stars;
  }

  if (race.daily && race.finished && DailyOpen(race.day)) {
    // Must come before the streak and lastDay change: the bonus works out the new streak from the
    // old values, and after the update would count this day twice.
    reward.dailyBonus = DailyBonusFor(race.day);
    daily.streak = race.day - daily.lastDay <= 2 ? SaturatingAdd(daily.streak, 1) : 1;
    daily.bestStreak = std::max(daily.bestStreak, daily.streak);
    // Set after the streak, which is measured from the previous day raced.
    daily.lastDay = race.day;
    daily.done = SaturatingAdd(daily.done, 1);
  }

  std::vector<ActiveGoal> still;
  for (ActiveGoal& goal : goals.active) {
    const GoalKind* kind = FindGoal(goal.id);
    if (!kind) continue;
    goal.progress = GoalProgress(*kind, goal.progress, race);
    // Copied with this race's progress before the goal can leave the list, so the reward also
    // shows goals just completed.
    reward.goalsRaced.push_back(goal);
    if (goal.progress >= kind->target) {
      reward.goalsDone.push_back(goal.id);
      reward.goalCoins = SaturatingAdd(reward.goalCoins, kind->reward);
      goals.done = SaturatingAdd(goals.done, 1);
    } else {
      still.push_back(goal);
    }
  }
  goals.active = std::move(still);
  // Drawn after the loop, so new goals start at 0 and this race does not count towards them.
  FillGoals();
  return reward;
}

std::string PlayerProgress::WardrobeJson() const {
  OrderedJson out = OrderedJson::object();
  out["owned"] = wardrobe.owned;
  // Made an object explicitly: with nothing worn it is written as {} and not null, which
  // ReadWardrobe would refuse.
  OrderedJson worn = OrderedJson::object();
  for (const auto& [kind, id] : wardrobe.equipped) worn[kind] = id;
  out["equipped"] = worn;
  return Dump(out);
}

std::string PlayerProgress::RecordsJson() const {
  OrderedJson out = OrderedJson::object();
  for (const auto& [name, r] : records)
    out[name] = {
        {"bestPlace", r.bestPlace}, {"bestMillis", r.bestMillis}, {"stars", r.stars}, {"races", r.races}};
  return Dump(out);
}

std::string PlayerProgress::DailyJson() const {
  OrderedJson out = OrderedJson::object();
  out["lastDay"] = daily.lastDay;
  out["streak"] = daily.streak;
  out["bestStreak"] = daily.bestStreak;
  out["done"] = daily.done;
  return Dump(out);
}

std::string PlayerProgress::GoalsJson() const {
  OrderedJson out = OrderedJson::object();
  // Likewise an explicit array, because an empty list left as null would fail in ReadGoals.
  OrderedJson active = OrderedJson::array();
  for (const ActiveGoal& g : goals.active) active.push_back({{"id", g.id}, {"progress", g.progress}});
  out["active"] = active;
  out["done"] = goals.done;
  out["next"] = goals.next;
  return Dump(out);
}

void PlayerProgress::ReadWardrobe(const std::string& text) {
  const Json in = ObjectOf(text);
  Wardrobe read;
  if (in.contains("owned")) {
    // The conversion to a vector throws when "owned" is not an array; iterating the value directly
    // would accept other types. Repeated ids are dropped.
    for (const Json& id : in.at("owned").get<std::vector<Json>>()) {
      const auto name = id.get<std::string>();
      if (!read.Owns(name)) read.owned.push_back(name);
    }
  }
  if (in.contains("equipped")) {
    const Json& worn = in.at("equipped");
    if (!worn.is_object()) throw std::runtime_error("member \"equipped\" is not an object");
    for (const auto& [kind, id] : worn.items()) read.equipped[kind] = id.get<std::string>();
  }
  // Assigned last, so a throw above leaves the current wardrobe as it was.
  wardrobe = std::move(read);
}

// One damaged course refuses the whole record, and the current records then stay untouched.
void PlayerProgress::ReadRecords(const std::string& text) {
  const Json in = ObjectOf(text);
  std::map<std::string, CourseRecord> read;
  for (const auto& [name, value] : in.items()) {
    if (!value.is_object()) throw std::runtime_error("course \"" + name + "\" is not an object");
    CourseRecord r;
    r.bestPlace = NumberOf(value, "bestPlace", 0);
    r.bestMillis = NumberOf(value, "bestMillis", 0);
    // 3 is the most a win gives, so a larger stored value cannot raise the total of stars.
    r.stars = std::min(3, NumberOf(value, "stars", 0));
    r.races = NumberOf(value, "races", 0);
    read[name] = r;
  }
  records = std::move(read);
}

void PlayerProgress::ReadDaily(const std::string& text) {
  const Json in = ObjectOf(text);
  Daily read;
  // -1 (never) is the one value below 0 a day may take.
  const bool never =
      in.contains("lastDay") && in.at("lastDay").is_number() && in.at("lastDay").get<double>() < 0;
  // NumberOf would lift -1 to 0, which is a real day (1970-01-01), so never is kept apart from it.
  read.lastDay = never ? -1 : NumberOf(in, "lastDay", -1);
  read.streak = NumberOf(in, "streak", 0);
  read.bestStreak = NumberOf(in, "bestStreak", 0);
  read.done = NumberOf(in, "done", 0);
  daily = read;
}

void PlayerProgress::ReadGoals(const std::string& text) {
  const Json in = ObjectOf(text);
  Goals read;
  if (in.contains("active")) {
    for (const Json& g : in.at("active").get<std::vector<Json>>()) {
      if (!g.is_object()) throw std::runtime_error("an active goal is not an object");
      read.active.push_back({g.at("id").get<std::string>(), NumberOf(g, "progress", 0)});
    }
  }
  read.done = NumberOf(in, "done", 0);
  read.next = NumberOf(in, "next", 0);
  goals = std::move(read);
  // Drops unknown or repeated goals and fills the free places, so a record without "active" still
  // gives a full set.
  FillGoals();
}

namespace {
// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end; January and February belong
  // to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March, month lengths included. For 1970-01-01 the year is 1969 and this gives
  // 306; with yoe 369 and era 4 the sum is 719468, and the result is day 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

std::optional<std::int32_t> DayFromDate(const std::string& date) {
  int y = 0;
  unsigned m = 0;
  unsigned d = 0;
  char end = 0;
  // The shape is checked first, because sscanf alone would accept shorter numbers.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  if (std::sscanf(date.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &end) != 3) return std::nullopt;
  // These bounds keep the day at 0 or above and well within 32 bits.
  if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const std::int64_t days = DaysFromCivil(y, m, d);
  // The conversion carries an impossible day into the next month, 2027-02-30 into 2027-03-02, so
  // the text made from it differs. This also refuses signs or spaces that sscanf let through.
  if (DateOfDay(static_cast<std::int32_t>(days)) != date) return std::nullopt;  // 2027-02-30 and the like
  return static_cast<std::int32_t>(days);
}

// The inverse of DaysFromCivil, by the same count from March. Day 0 gives z 719468, era 4, doe
// 135080, yoe 369, doy 306 and month index 10, hence 1970-01-01.
std::string DateOfDay(std::int32_t day) {
  const std::int64_t z = std::int64_t{day} + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not slip
  // into the next.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the following civil year, undoing the shift made in
  // DaysFromCivil.
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(y), m, d);
  return text;
}

}  // namespace hop
