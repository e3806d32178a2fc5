/*
 * Turns durations into short texts and gem costs, and dates into text, a number or a week. Dates
 * are first split into whole days and the seconds within the day, then into calendar fields, all
 * without a time zone. The block number and the same-week test are computed independently of each
 * other, so one cannot stand in for the other.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/common/BrivantUtils.h"

namespace hop {
namespace {

// Pads to at least two digits; the callers here pass months, days and clock fields, which fit the
// buffer easily.
std::string TwoDigits(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", value);
  return text;
}

}  // namespace

// --- Durations and dates ---

std::string BrivantUtils::FormatTime(Duration duration) {
  using namespace std::chrono;
  const auto seconds = duration_cast<std::chrono::seconds>(duration).count() % 60;
  const auto minutes = duration_cast<std::chrono::minutes>(duration).count() % 60;
  const auto hours = duration_cast<std::chrono::hours>(duration).count() % 24;
  const auto days = duration_cast<std::chrono::hours>(duration).count() / 24;
  // Fractional totals choose the format, while the whole parts above fill it, cut rather than
  // rounded: 59.9 seconds prints "59s".
  const double totalHours = std::chrono::duration<double, std::ratio<3600>>(duration).count();
  const double totalMinutes = std::chrono::duration<double, std::ratio<60>>(duration).count();
  const double totalSeconds = std::chrono::duration<double>(duration).count();
  auto n = [](auto value) { return std::to_string(value); };
  if (totalSeconds < 60) return n(seconds) + "s";
  if (totalMinutes < 60) return n(minutes) + "m " + n(seconds) + "s";
  if (totalHours < 24) return n(hours) + "h " + n(minutes) + "m";
  // Covers 24 up to exactly 25 hours without minutes: 24h 30m gives "24h". One minute past 25
  // hours moves on to "1d 1h".
  if (totalHours <= 25) return n(static_cast<long long>(std::floor(totalHours))) + "h";
  return n(days) + "d " + n(hours) + "h";
}

int BrivantUtils::CalculateGemCost(Duration duration) {
  const auto totalMinutes =
      static_cast<float>(std::chrono::duration<double, std::ratio<60>>(duration).count());
  // Seconds count too: 10 minutes cost 1, but 10 minutes 1 second cost 2.
  return static_cast<int>(std::ceil(totalMinutes / 10.0f));
}

int BrivantUtils::CalculateGemCost(int minutes) {
  return static_cast<int>(std::ceil(static_cast<float>(minutes) / 10.0f));
}

std::string BrivantUtils::ToStringDate(DateTime date) {
  using namespace std::chrono;
  // Floor rather than truncation keeps the seconds of the day in 0 to 86399 even before 1970: one
  // second before the epoch is 23:59:59 of the previous day.
  const sys_days dateDay = floor<days>(date);
  const year_month_day ymd(dateDay);
  const auto secondsOfDay = (date - dateDay).count();
  char year[16];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(ymd.year()));
  return std::string(year) + " - " + TwoDigits(static_cast<unsigned>(ymd.month())) + " - " +
         TwoDigits(static_cast<unsigned>(ymd.day())) + " " +
         TwoDigits(static_cast<unsigned>(secondsOfDay / 3600)) + ": " +
         TwoDigits(static_cast<unsigned>(secondsOfDay / 60 % 60)) + ":" +
         TwoDigits(static_cast<unsigned>(secondsOfDay % 60));
}

int BrivantUtils::DateToInt(DateTime date) {
  const std::chrono::year_month_day ymd(std::chrono::floor<std::chrono::days>(date));
  // Zero padding keeps dates distinct; without it 11 January and 1 November 2021 would both read
  // 2021111.
  return std::stoi(std::to_string(static_cast<int>(ymd.year())) +
                   TwoDigits(static_cast<unsigned>(ymd.month())) +
                   TwoDigits(static_cast<unsigned>(ymd.day())));
}

int BrivantUtils::GetYearWeek(DateTime date) {
  using namespace std::chrono;
  const sys_days dateDay = floor<days>(date);
  const year_month_day ymd(dateDay);
  const int dayOfYear = static_cast<int>((dateDay - sys_days(ymd.year() / January / 1)).count()) + 1;
  // Days 1 to 7 of the month always hold one Monday.
  unsigned firstMonday = 1;
  while (weekday(sys_days(ymd.year() / ymd.month() / std::chrono::day(firstMonday))) != Monday) ++firstMonday;
  // For 5 March 2021, day 64 with first Monday 1 gives 63 / 7 = 9. Early January days before the
  // first Monday give a negative difference that truncates to 0.
  const int week = (dayOfYear - static_cast<int>(firstMonday)) / 7;
  Log("WEEK: " + std::to_string(week) +
      " DAY: " + std::to_string((dayOfYear - static_cast<int>(firstMonday)) % 7));
  return week;
}

// The same calendar week, Monday to Sunday: GetYearWeek's blocks do not start
// on Mondays outside January and repeat every year, so they cannot tell.
bool BrivantUtils::DatesAreInTheSameWeek(DateTime a, DateTime b) {
  using namespace std::chrono;
  const auto monday = [](DateTime date) {
    const sys_days day = floor<days>(date);
    // Weekday subtraction wraps to 0 to 6 days, so a Sunday steps back 6. Comparing full dates
    // works across New Year: 31 December 2020 and 1 January 2021 both give 28 December.
    return day - (weekday(day) - Monday);
  };
  return monday(a) == monday(b);
}

}  // namespace hop
