// The daily race: one race a day, the same for every player on that date.
// Its set-up seeds the shared random source from the date, so the course,
// the palette, the opponents and everything they draw come from the date
// alone. The date is the device's own (it works offline); a run can be given
// another (--date) so tests can move it.
#pragma once
#include <cstdint>
#include <optional>

namespace hop::DailyRace {
// Days since 1970-01-01 of the device's local date, or of the date set.
std::int32_t Today();
// Sets the date (nothing: the device's again).
void SetToday(std::optional<std::int32_t> day);
// The random seed of a day's race.
std::uint64_t SeedOf(std::int32_t day);
}  // namespace hop::DailyRace
