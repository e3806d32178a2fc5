/*
 * Presents a race's reward as stars, a record mark and a few lines of text, which are composed
 * first and then dealt out to the text objects.
 */
#include "game/ui/RewardBanner.h"

#include "game/common/Strings.h"
#include "platform/ui/Text.h"

namespace hop {

void RewardBanner::Show(const RaceReward& reward) {
  textRecord->object().SetActive(reward.newRecord);
  textStars->text = StarsText(reward.stars);
  const std::vector<std::string> said = Lines(reward);
  for (int i = 0; i < kLines; ++i) {
    if (!lines[i]) continue;
    const auto at = static_cast<std::size_t>(i);
    lines[i]->object().SetActive(at < said.size());
    if (at < said.size()) lines[i]->text = said[at];
  }
}

std::string RewardBanner::StarsText(std::int32_t stars) {
  return Strings::Get("reward.stars", {std::to_string(stars)});
}

std::vector<std::string> RewardBanner::Lines(const RaceReward& reward) {
  std::vector<std::string> out;
  for (const ActiveGoal& goal : reward.goalsRaced) {
    const GoalKind* kind = PlayerProgress::FindGoal(goal.id);
    if (!kind) continue;
    // Reaching the target is enough: for a target of 3, progress 2 reports the count and 3 the
    // reward.
    const bool met = goal.progress >= kind->target;
    out.push_back(
        met ? Strings::Get("reward.goal", {PlayerProgress::GoalText(*kind), std::to_string(kind->reward)})
            : Strings::Get("reward.progress", {PlayerProgress::GoalText(*kind), std::to_string(goal.progress),
                                               std::to_string(kind->target)}));
  }
  if (reward.dailyBonus > 0) out.push_back(Strings::Get("reward.daily", {std::to_string(reward.dailyBonus)}));
  return out;
}

}  // namespace hop
