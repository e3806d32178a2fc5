/*
 * Keeps one shared State between opening a link, setting up a race and ending it. Open fills the
 * problem and the pending challenge, and race set-up empties Pending as it takes the challenge.
 * LinkOfLastRace joins the stored page, record and finish into a new link, while VersusText works
 * from its arguments alone.
 */
#include "game/flow/ChallengeRace.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace hop::ChallengeRace {
namespace {

struct State {
  std::string page;
  std::optional<Challenge> pending;
  ChallengeLink::Problem problem = ChallengeLink::Problem::None;
  std::string lastRecord;
  std::optional<double> lastFinish;
};
State& S() {
  static State state;
  return state;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

}  // namespace

void SetPage(std::string address) { S().page = address.substr(0, address.find('#')); }
const std::string& Page() { return S().page; }

// Both fields are overwritten, so a link that fails also drops a challenge still waiting.
void Open(std::string_view link) {
  ChallengeLink::Opened opened = ChallengeLink::Open(link);
  S().problem = opened.problem;
  S().pending = std::move(opened.challenge);
}

ChallengeLink::Problem TakeProblem() { return std::exchange(S().problem, ChallengeLink::Problem::None); }
std::optional<Challenge>& Pending() { return S().pending; }
// Clears the page and the last race too, so LinkOfLastRace gives nothing until page and record are
// set again.
void Reset() { S() = State{}; }

void SetLastRecord(std::string record) { S().lastRecord = std::move(record); }
const std::string& LastRecord() { return S().lastRecord; }
void SetLastFinish(std::optional<double> seconds) { S().lastFinish = seconds; }

std::optional<std::string> LinkOfLastRace(const std::string& name) {
  if (S().page.empty() || S().lastRecord.empty()) return std::nullopt;
  return ChallengeLink::Make(S().page, Challenge{name, S().lastFinish, S().lastRecord});
}

std::string VersusText(const std::string& name, std::optional<double> mine, std::optional<double> theirs) {
  if (mine && theirs) {
    // Hundredths are what the player sees: closer than that is a tie.
    const double margin = std::round((*theirs - *mine) * 100) / 100;
    // Positive means the player took less time: 40.00 against 41.24 gives 1.24, while 40.00
    // against 40.004 rounds to 0 and is a dead heat.
    if (margin > 0) return "You beat " + name + " by " + Seconds(margin) + "!";
    if (margin < 0) return name + " wins by " + Seconds(-margin);
    return "Dead heat with " + name + "!";
  }
  if (mine) return "You beat " + name + "!";
  if (theirs) return name + " wins!";
  return "Neither of you finished";
}

}  // namespace hop::ChallengeRace
