/*
 * Turns the player's progress into three blocks of text, rebuilt at each opening before the panel
 * shows. The text functions are static and read only the progress they are given, so the menu uses
 * the same goal lines without this panel.
 */
#include "game/ui/PanelRecords.h"

#include <cstdio>

#include "game/common/Strings.h"
#include "game/flow/PlayerDirector.h"
#include "platform/ui/Text.h"

namespace hop {

void PanelRecords::Open() {
  const PlayerProgress& progress = PlayerDirector::instance->progress;
  textTotals->text = TotalsText(progress);
  textCourses->text = CoursesText(progress);
  textGoals->text = GoalsText(progress);
  Show(0);
}

void PanelRecords::Close() { Hide(0); }

std::string PanelRecords::TotalsText(const PlayerProgress& progress) {
  return Strings::Get("records.totals",
                      {std::to_string(progress.TotalStars()), std::to_string(progress.TotalWins()),
                       std::to_string(progress.CoursesFinished()), std::to_string(progress.daily.streak)});
}

std::string PanelRecords::CoursesText(const PlayerProgress& progress) {
  std::string out;
  for (const auto& [name, record] : progress.records) {
    if (!out.empty()) out += '\n';
    out += name;
    // A best place of 0 marks a course without a finish, so its time and stars are left out.
    if (record.bestPlace == 0) {
      out += "  " + Strings::Get("records.notFinished");
      continue;
    }
    char time[32];
    // Dividing by 1000.0 keeps the fraction: 28270 gives "28.27 s".
    std::snprintf(time, sizeof time, "%.2f s", record.bestMillis / 1000.0);
    out +=
        "  #" + std::to_string(record.bestPlace) + "  " + time + "  " + std::to_string(record.stars) + "/3";
  }
  return out.empty() ? Strings::Get("records.none") : out;
}

std::string PanelRecords::GoalsText(const PlayerProgress& progress) {
  std::string out;
  for (const ActiveGoal& goal : progress.goals.active) {
    const GoalKind* kind = PlayerProgress::FindGoal(goal.id);
    // An id that matches no goal is passed over before the line break is added, so it leaves no
    // blank line.
    if (!kind) continue;
    if (!out.empty()) out += '\n';
    // Capped at the target: a progress of 7 towards 5 reads "5/5".
    out += PlayerProgress::GoalText(*kind) + "  " + std::to_string(std::min(goal.progress, kind->target)) +
           "/" + std::to_string(kind->target) + "  +" + std::to_string(kind->reward);
  }
  return out;
}

}  // namespace hop
