// The record of the player's best run on each course (the fastest finish),
// kept in the settings store beside the profile under "BESTRUN.<course>",
// for the ghost that races beside the player. A stored run that cannot be
// read (damaged, or of another version) is kept aside under
// "BESTRUN.<course>.unreadable" (then "-2", "-3", ...) and dropped alone; the
// profile and every other course's run stay as they are.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/flow/RaceRecord.h"
#include "game/flow/RaceReplay.h"

namespace hop::BestRuns {

inline constexpr const char* kKeyPrefix = "BESTRUN.";

struct Best {
  std::int32_t millis = 0;  // the finish, in milliseconds from the start signal
  std::string bytes;        // the encoded record
  RaceRecord record;
};

// Keeps a finished race's record when it is the course's fastest; true then.
bool Offer(const RaceReplay::Recorded& done);
// The course's best run, read and checked.
std::optional<Best> Of(const std::string& course);
// From now on every finished race is offered (once, however often called).
// Not switched on by the game yet: each course's run adds about 2 KB to the
// settings record, which the full-disk handling of the settings file (and
// its test's 12 KB disk) must first make room for.
void Listen();

}  // namespace hop::BestRuns
