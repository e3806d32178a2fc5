#include "game/scenes/ProgressPanelsBuilder.h"

#include "game/scenes/UiBuilder.h"
#include "game/ui/PanelRecords.h"
#include "game/ui/RewardBanner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

using namespace UiBuilder;

namespace {
// Opaque: the menu beneath must not show through the lists.
constexpr Color kWindow{0.1f, 0.1f, 0.14f, 1};
}  // namespace

ProgressPanels BuildMenuProgress(Scene& scene, SceneObject& column, SceneObject& topBar) {
  ProgressPanels out;
  out.buttonRecords = &AddButton(scene, topBar, "ButtonRecords", Centred({1, 0.5f}, {330, 100}, {-310, 0}),
                                 "UI/ButtonNext", kGold, "RECORDS", 48, kInk);

  SceneObject& o =
      AddElement(scene, &column, "PanelRecords", {{0.04f, 0.2f}, {0.96f, 0.88f}, {0, 0}, {0, 0}});
  AddPicture(o, "UI/Card", kWindow);  // catches touches: the menu beneath cannot be tapped through it
  PanelRecords& panel = MakePanel<PanelRecords>(o, Transition::Fade, Transition::Fade, 0.2f);
  AddText(scene, o, "Title", {{0, 1}, {1, 1}, {-200, 110}, {0, -70}, {0.5f, 0.5f}}, "Records", 64, kGold);
  out.buttonCloseRecords = &AddButton(scene, o, "ButtonClose", Centred({1, 1}, {110, 110}, {-75, -70}),
                                      "UI/Close", kGold, "", 56, kInk);
  panel.textTotals = &AddText(scene, o, "Totals", {{0, 0.8f}, {1, 0.9f}, {-80, 0}, {0, 0}}, "", 44);
  panel.textCourses = &AddText(scene, o, "Courses", {{0, 0.4f}, {1, 0.78f}, {-80, 0}, {0, 0}}, "", 40);
  AddText(scene, o, "GoalsTitle", {{0, 0.32f}, {1, 0.38f}, {-80, 0}, {0, 0}}, "Goals", 52, kGold);
  panel.textGoals = &AddText(scene, o, "Goals", {{0, 0.04f}, {1, 0.3f}, {-80, 0}, {0, 0}}, "", 40);
  out.buttonRecords->onClick.Subscribe(panel, &PanelRecords::Open);
  out.buttonCloseRecords->onClick.Subscribe(panel, &PanelRecords::Close);
  o.SetActive(false);
  out.panelRecords = &panel;
  return out;
}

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
