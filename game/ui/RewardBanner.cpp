#include "game/ui/RewardBanner.h"

#include "game/common/Strings.h"
#include "platform/ui/Text.h"

namespace hop {

void RewardBanner::Show(const RaceReward& reward) {
  textRecord->object().SetActive(reward.newRecord);
  textStars->text = StarsText(reward.stars);
  textEarned->text = EarnedText(reward);
}

std::string RewardBanner::StarsText(std::int32_t stars) {
  return Strings::Get("reward.stars", {std::to_string(stars)});
}

std::string RewardBanner::EarnedText(const RaceReward& reward) {
  std::string out;
  for (const std::string& id : reward.goalsDone) {
    const GoalKind* kind = PlayerProgress::FindGoal(id);
    if (!kind) continue;
    if (!out.empty()) out += '\n';
    out += Strings::Get("reward.goal", {PlayerProgress::GoalText(*kind), std::to_string(kind->reward)});
  }
  if (reward.dailyBonus > 0) {
    if (!out.empty()) out += '\n';
    out += Strings::Get("reward.daily", {std::to_string(reward.dailyBonus)});
  }
  return out;
}

}  // namespace hop
