// The records panel the menu opens: the totals (stars, courses finished,
// wins, daily streak), every course's best place, best time and stars, and
// the three goals with their progress and reward.
#pragma once
#include <string>

#include "game/flow/PlayerProgress.h"
#include "game/ui/PanelTransitions.h"

namespace hop {

class Text;

class PanelRecords : public PanelTransitions {
 public:
  Handle<Text> textTotals;
  Handle<Text> textCourses;
  Handle<Text> textGoals;

  // Fills the texts from the profile and shows the panel.
  void Open();
  void Close();

  static std::string TotalsText(const PlayerProgress& progress);
  // One line a course, in name order: "Level01  #1  28.27 s  3/3".
  static std::string CoursesText(const PlayerProgress& progress);
  // One line a goal: "Win a race 0/1 +25".
  static std::string GoalsText(const PlayerProgress& progress);
};

}  // namespace hop
