// What a finished race earned, under the finish panel's card: "NEW RECORD!"
// when the race beat the course's best place or time, the course's stars,
// and each goal met and daily bonus with its coins. It lies on the finish
// panel, so it shows and hides with it.
#pragma once
#include <string>

#include "game/flow/PlayerProgress.h"
#include "platform/core/Object.h"

namespace hop {

class Text;

class RewardBanner : public Behaviour {
 public:
  Handle<Text> textRecord;  // "NEW RECORD!", shown only for one
  Handle<Text> textStars;   // the course's stars out of 3
  Handle<Text> textEarned;  // goals met and the daily bonus, one a line

  void Show(const RaceReward& reward);
  // "STARS 2/3" and the like.
  static std::string StarsText(std::int32_t stars);
  // One line per goal met ("Win a race +25") and for the daily bonus.
  static std::string EarnedText(const RaceReward& reward);
};

}  // namespace hop
