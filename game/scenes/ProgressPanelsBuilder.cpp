#include "game/scenes/ProgressPanelsBuilder.h"

#include "game/scenes/UiBuilder.h"
#include "game/ui/RewardBanner.h"
#include "platform/ui/Text.h"

namespace hop {

using namespace UiBuilder;

void BuildRewardBanner(Scene& scene, SceneObject& window) {
  SceneObject& root = AddElement(scene, &window, "RewardBanner", Band(0.19f, 0.37f));
  RewardBanner& banner = root.AddComponent<RewardBanner>();
  banner.textRecord = &Outlined(AddText(scene, root, "NewRecord", Centred({0.5f, 0.82f}, {900, 110}),
                                        RewardBanner::kNewRecord, 80, kGold));
  banner.textStars = &Outlined(AddText(scene, root, "Stars", Centred({0.5f, 0.55f}, {900, 90}), "", 64));
  banner.textEarned = &Outlined(AddText(scene, root, "Earned", Centred({0.5f, 0.22f}, {1000, 150}), "", 48));
  banner.textRecord->object().SetActive(false);
}

}  // namespace hop
