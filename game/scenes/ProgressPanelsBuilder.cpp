/*
 * Builds the panels and buttons that hang off the main menu for what a player has earned, and the
 * reward banner of the finish window. BuildMenuProgress makes the records panel, has BuildWardrobe
 * add the wardrobe, then adds the daily button; both functions fill one ProgressPanels, whose
 * handles the menu's builder goes on to use. Each panel starts inactive and is shown and hidden by
 * its own Open and Close, bound here to a button on the top bar and one on the panel.
 * BuildRewardBanner stands apart: it needs only the window to build in.
 */
#include "game/scenes/ProgressPanelsBuilder.h"

#include "game/flow/WardrobeItems.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/DailyButton.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelRecords.h"
#include "game/ui/PanelWardrobe.h"
#include "game/ui/RacerView.h"
#include "game/ui/RewardBanner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hop {

using namespace UiBuilder;

namespace {
// Opaque: the menu beneath must not show through the lists.
constexpr Color kWindow{0.1f, 0.1f, 0.14f, 1};
constexpr Color kCell{0.2f, 0.2f, 0.26f, 1};
// Where the wardrobe's racer stands in the world: far under every course,
// away from the menu's.

// The buttons hang under the top bar, so they move down with it clear of a notch.
void BuildWardrobe(Scene& scene, SceneObject& column, SceneObject& topBar, ProgressPanels& out) {
  // The anchor's -0.6 lies below the bar's bottom edge, by 0.6 of the bar's height, so the button
  // stays a child of the bar yet shows under it.
  out.buttonWardrobe = &AddButton(scene, topBar, "ButtonWardrobe", Centred({0, -0.6f}, {330, 100}, {200, 0}),
                                  "UI/ButtonNext", kGold, "", 44, kInk);
  Localized(*out.buttonWardrobe, "menu.wardrobe");
  SceneObject& o =
      AddElement(scene, &column, "PanelWardrobe", {{0.02f, 0.17f}, {0.98f, 0.9f}, {0, 0}, {0, 0}});
  AddPicture(o, "UI/Card", kWindow);
  PanelWardrobe& panel = MakePanel<PanelWardrobe>(o, Transition::Fade, Transition::Fade, 0.2f);
  // The title between the coins on its left and the close button on its right.
  Localized(AddText(scene, o, "Title", {{0, 1}, {1, 1}, {-720, 110}, {0, -70}, {0.5f, 0.5f}}, "", 64, kGold),
            "wardrobe.title");
  out.buttonCloseWardrobe = &AddButton(scene, o, "ButtonClose", Centred({1, 1}, {110, 110}, {-75, -70}),
                                       "UI/Close", kGold, "", 56, kInk);
  AddImage(scene, o, "CoinIcon", Centred({0, 1}, {80, 80}, {90, -70}), "UI/Coin");
  // Pivoted at its left edge, so a longer number grows to the right. The icon ends at 90 + 40 =
  // 130 and the number runs from 150 to 350, just short of the title, which keeps 360 clear on
  // each side; widening one means narrowing the other.
  panel.textCoins = &AddText(scene, o, "Coins", {{0, 1}, {0, 1}, {200, 80}, {150, -70}, {0, 0.5f}}, "0", 56);
  panel.textCoins->alignment = TextAlignment::Left;
  // The chosen item on a turning racer, its name and the button that buys it.
  SceneObject& view = AddElement(scene, &o, "Preview", Centred({0.27f, 0.76f}, {330, 330}));
  RacerView& preview = RacerView::Build(scene, view, Vector3(60, -3000, 0));
  preview.degreesPerSecond = 60;
  panel.preview = &preview;
  panel.textChosen = &AddText(scene, o, "Chosen", Centred({0.7f, 0.815f}, {560, 90}), "Tap an item", 56);
  panel.buttonBuy = &AddButton(scene, o, "ButtonBuy", Centred({0.7f, 0.71f}, {480, 130}), "UI/ButtonNext",
                               kGold, "", 56, kInk);
  // The caption is found by its child name, "Text", and dereferenced at once, so the button must
  // have a child of that name.
  panel.textBuy = panel.buttonBuy->object().transform().Find("Text")->object().GetComponent<Text>();
  panel.buttonBuy->onClick.Subscribe(panel, &PanelWardrobe::Buy);
  // Hidden at first: nothing is chosen yet, and the text above it still asks for a tap.
  panel.buttonBuy->object().SetActive(false);

  // The grid has five columns, and its rows share a fixed height, so more items make lower cells
  // instead of a longer panel. Rows round up: 11 items give (11 + 4) / 5 = 3. With no items rows
  // is 0, but the loop that divides by it never runs.
  constexpr int kColumns = 5;
  constexpr float kTop = 0.63f, kHeight = 0.61f;
  const auto& items = WardrobeItems::All();
  const int rows = static_cast<int>((items.size() + kColumns - 1) / kColumns);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const WardrobeItem& item = items[i];
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    // With 15 items, item 7 falls in column 2, row 1: x0 is 0.03 + 0.94 * 2 / 5 = 0.406 and y1 is
    // 0.63 - 0.61 / 3, about 0.427. Rows count downwards from kTop.
    const float x0 = 0.03f + 0.94f * static_cast<float>(col) / kColumns;
    const float y1 = kTop - kHeight * static_cast<float>(row) / static_cast<float>(rows);
    const Box box{{x0, y1 - kHeight / static_cast<float>(rows)}, {x0 + 0.94f / kColumns, y1}, {-14, -14}};
    Button& cell = AddButton(scene, o, std::string("Item ") + item.id, box, "UI/Card", kCell, "", 30, kWhite);
    PanelWardrobe::Cell c;
    c.id = item.id;
    c.swatch =
        &AddImage(scene, cell.object(), "Swatch", Centred({0.5f, 0.66f}, {76, 76}), "UI/Dot", item.color);
    // The name and price bands, 0.265 to 0.455 and 0.03 to 0.25 of the cell, stay apart however
    // low the rows get.
    c.name = &AddText(scene, cell.object(), "Name", {{0, 0.265f}, {1, 0.455f}, {-10, 0}, {0, 0}},
                      WardrobeItems::NameOf(item), 28);
    c.price =
        &AddText(scene, cell.object(), "Price", {{0, 0.03f}, {1, 0.25f}, {-10, 0}, {0, 0}}, "", 36, kGold);
    panel.cells.push_back(c);
    // The callback outlives this loop, so it holds its own copy of the id and a handle to the
    // panel, not references to locals.
    cell.onClick.Subscribe(
        [target = Handle<PanelWardrobe>(panel), id = std::string(item.id)] { target->Tap(id); });
  }
  out.buttonWardrobe->onClick.Subscribe(panel, &PanelWardrobe::Open);
  out.buttonCloseWardrobe->onClick.Subscribe(panel, &PanelWardrobe::Close);
  o.SetActive(false);
  out.panelWardrobe = &panel;
}
}  // namespace

// `menu` must already carry its PanelMenu, which the daily button looks up here; the panels
// themselves go under `column`, beside the menu.
ProgressPanels BuildMenuProgress(Scene& scene, SceneObject& column, SceneObject& menu, SceneObject& topBar) {
  ProgressPanels out;
  // Spans 475 to 145 units from the right edge, which leaves room for the gear button, whose left
  // side is at 114.
  out.buttonRecords = &AddButton(scene, topBar, "ButtonRecords", Centred({1, 0.5f}, {330, 100}, {-310, 0}),
                                 "UI/ButtonNext", kGold, "", 48, kInk);
  Localized(*out.buttonRecords, "menu.records");

  SceneObject& o =
      AddElement(scene, &column, "PanelRecords", {{0.04f, 0.2f}, {0.96f, 0.88f}, {0, 0}, {0, 0}});
  AddPicture(o, "UI/Card", kWindow);  // catches touches: the menu beneath cannot be tapped through it
  PanelRecords& panel = MakePanel<PanelRecords>(o, Transition::Fade, Transition::Fade, 0.2f);
  Localized(AddText(scene, o, "Title", {{0, 1}, {1, 1}, {-200, 110}, {0, -70}, {0.5f, 0.5f}}, "", 64, kGold),
            "records.title");
  out.buttonCloseRecords = &AddButton(scene, o, "ButtonClose", Centred({1, 1}, {110, 110}, {-75, -70}),
                                      "UI/Close", kGold, "", 56, kInk);
  panel.textTotals = &AddText(scene, o, "Totals", {{0, 0.8f}, {1, 0.9f}, {-80, 0}, {0, 0}}, "", 44);
  panel.textCourses = &AddText(scene, o, "Courses", {{0, 0.4f}, {1, 0.78f}, {-80, 0}, {0, 0}}, "", 40);
  Localized(AddText(scene, o, "GoalsTitle", {{0, 0.32f}, {1, 0.38f}, {-80, 0}, {0, 0}}, "", 52, kGold),
            "records.goals");
  panel.textGoals = &AddText(scene, o, "Goals", {{0, 0.04f}, {1, 0.3f}, {-80, 0}, {0, 0}}, "", 40);
  out.buttonRecords->onClick.Subscribe(panel, &PanelRecords::Open);
  out.buttonCloseRecords->onClick.Subscribe(panel, &PanelRecords::Close);
  o.SetActive(false);
  out.panelRecords = &panel;
  BuildWardrobe(scene, column, topBar, out);

  // Mirrors the wardrobe button, at the same height and 200 units in from the opposite edge.
  Button& daily = AddButton(scene, topBar, "ButtonDaily", Centred({1, -0.6f}, {330, 100}, {-200, 0}),
                            "UI/ButtonNext", kGold, "DAILY", 44, kInk);
  DailyButton& dailyButton = daily.object().AddComponent<DailyButton>();
  dailyButton.caption = daily.object().transform().Find("Text")->object().GetComponent<Text>();
  dailyButton.menu = menu.GetComponent<PanelMenu>();
  daily.onClick.Subscribe(dailyButton, &DailyButton::Tap);
  out.buttonDaily = &daily;
  return out;
}

void BuildRewardBanner(Scene& scene, SceneObject& window) {
  // Under the finish panel's standings, above its bottom bar.
  SceneObject& root = AddElement(scene, &window, "RewardBanner", Band(0.185f, 0.287f));
  RewardBanner& banner = root.AddComponent<RewardBanner>();
  // The record and the stars side by side on the top line; under them a
  // line for each goal of the race and the daily bonus.
  banner.textRecord = &Outlined(Localized(
      AddText(scene, root, "NewRecord", Centred({0.27f, 0.85f}, {520, 60}), "", 52, kGold), "reward.record"));
  banner.textStars = &Outlined(AddText(scene, root, "Stars", Centred({0.75f, 0.85f}, {420, 60}), "", 48));
  // Lines step down from 0.6 by 0.19 of the banner: 0.6, 0.41, 0.22. In a window 1920 units high
  // the banner is about 196 high and a step about 37, barely more than a line's 36, so a larger
  // kLines or taller lines need a new layout.
  for (int i = 0; i < RewardBanner::kLines; ++i) {
    const float y = 0.6f - 0.19f * static_cast<float>(i);
    banner.lines[i] =
        &Outlined(AddText(scene, root, "Line" + std::to_string(i), Centred({0.5f, y}, {1000, 36}), "", 34));
  }
  // Only the record has its wording from the start, so it must be hidden; the stars and lines are
  // blank until filled.
  banner.textRecord->object().SetActive(false);
}

}  // namespace hop
