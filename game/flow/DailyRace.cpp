#include "game/flow/DailyRace.h"

#include <ctime>

#include "game/flow/PlayerProgress.h"

namespace hop::DailyRace {

namespace {
std::optional<std::int32_t> setDay;
}  // namespace

std::int32_t Today() {
  if (setDay) return *setDay;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return DayFromDate(text).value_or(0);
}

void SetToday(std::optional<std::int32_t> day) { setDay = day; }

std::uint64_t SeedOf(std::int32_t day) {
  // A mix of the day's number (splitmix64's finaliser), so neighbouring days
  // draw unlike races.
  std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::int64_t>(day)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace hop::DailyRace
