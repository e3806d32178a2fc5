// A race against a challenge: a friend's run, opened from a link, raced as a
// named ghost on the same course from the same seed; and the other way, the
// link that challenges a friend to the player's last race. The link is
// opened once, at start (a page's address, or --challenge on the desktop);
// its challenge waits for the next race set-up, and a link that cannot be
// raced leaves its problem for the menu to tell.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/flow/ChallengeLink.h"

namespace hop::ChallengeRace {

// The page address links are made from; empty where the game runs in no
// page, and then no link is made.
void SetPage(std::string address);
const std::string& Page();

// Opens a link: a challenge waits for the next race, a problem for TakeProblem.
void Open(std::string_view link);
// The problem of the last link opened, reported once (then None).
ChallengeLink::Problem TakeProblem();
// The challenge waiting for its race, if any.
std::optional<Challenge>& Pending();
// Drops every challenge and problem (tests, a new run).
void Reset();

// The record of the player's last race, as the recorder wrote it (empty:
// none), and the link that challenges a friend to it, in `name`'s name.
void SetLastRecord(std::string record);
// The player's time to the exit in the last race (none: it never got there).
void SetLastFinish(std::optional<double> seconds);
const std::string& LastRecord();
std::optional<std::string> LinkOfLastRace(const std::string& name);

// Who won, from each side's seconds to the exit (none: fell, or never got
// there): "You beat Ana by 1.24 s!", "Ana wins by 0.50 s", "You beat Ana!",
// "Ana wins!", "Dead heat with Ana!", "Neither of you finished".
std::string VersusText(const std::string& name, std::optional<double> mine, std::optional<double> theirs);

}  // namespace hop::ChallengeRace
