// What a finished race earned, under the finish panel's card: "NEW RECORD!"
// when the race beat the course's best place or time, the course's stars,
// then a line for each goal the race played for (its coins when met, else
// its progress) and the daily bonus. It lies on the finish
// panel, so it shows and hides with it.
#pragma once
#include <string>
#include <vector>

#include "game/flow/PlayerProgress.h"
#include "platform/core/Object.h"

namespace hop {

class Text;

class RewardBanner : public Behaviour {
 public:
  static constexpr const char* kNewRecord = "NEW RECORD!";

  Handle<Text> textRecord;          // "NEW RECORD!", shown only for one
  Handle<Text> textStars;           // the course's stars out of 3
  static constexpr int kLines = 4;  // three goals and the daily bonus
  Handle<Text> lines[kLines];       // one line each, from the top

  void Show(const RaceReward& reward);
  // "STARS 2/3" and the like.
  static std::string StarsText(std::int32_t stars);
  // One line per goal of the race, met ("Win a race +25") or not ("Win a
  // race 0/1"), and one for the daily bonus.
  static std::vector<std::string> Lines(const RaceReward& reward);
};

}  // namespace hop
