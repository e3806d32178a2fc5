#include "game/ui/RewardBanner.h"

#include "platform/ui/Text.h"

namespace hop {

void RewardBanner::Show(const RaceReward& reward) {
  textRecord->object().SetActive(reward.newRecord);
  textStars->text = StarsText(reward.stars);
  textEarned->text = EarnedText(reward);
}

std::string RewardBanner::StarsText(std::int32_t stars) { return "STARS " + std::to_string(stars) + "/3"; }

std::string RewardBanner::EarnedText(const RaceReward& reward) {
  std::string out;
  for (const std::string& id : reward.goalsDone) {
    const GoalKind* kind = PlayerProgress::FindGoal(id);
    if (!kind) continue;
    if (!out.empty()) out += '\n';
    out += std::string(kind->text) + " +" + std::to_string(kind->reward);
  }
  if (reward.dailyBonus > 0) {
    if (!out.empty()) out += '\n';
    out += "Daily race +" + std::to_string(reward.dailyBonus);
  }
  return out;
}

}  // namespace hop
