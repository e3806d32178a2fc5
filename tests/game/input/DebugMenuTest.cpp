// The drag tuning menu as built for the menu: start-up values, the two
// handlers through the controls' own notifications, the settings store
// across a relaunch, and the values it refuses.
#include <gtest/gtest.h>

#include <string>

#include "game/common/BrivantUtils.h"
#include "game/input/DebugMenu.h"
#include "game/ui/PanelTransitions.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "tests/support/MenuScene.h"

namespace hop {
namespace {

class DebugMenuTest : public MenuScene {
 protected:
  // Authored asset values, then the scene and its first frame (the start-up step).
  void Launch(float speedDrag, float maxDragForce) {
    GameParameters::Instance().speedDrag = speedDrag;
    GameParameters::Instance().maxDragForce = maxDragForce;
    Build();
    Frame();
    panels.panelDebug->Show(0);  // its fields take typing only while it is up
  }
  DebugMenu& menu() { return *panels.debugMenu; }
  // Types into a field and ends the edit, as a player would.
  void Type(TextField& field, const std::string& text) {
    field.ActivateEditing();
    field.SetText("");
    TextInput::Type(text);
    TextInput::Submit();
    Frame();
  }
  static GameParameters& asset() { return GameParameters::Instance(); }
};

TEST_F(DebugMenuTest, FirstLaunchShowsTheAssetsValuesAndStoresNothing) {
  Launch(2, 40);
  EXPECT_FLOAT_EQ(menu().speedDragSlider->value(), 2);
  EXPECT_EQ(menu().speedDragInputField->text(), "2");
  EXPECT_FALSE(Settings::HasKey("speedDrag"));
  EXPECT_FLOAT_EQ(menu().maxDragForceSlider->value(), 40);
  EXPECT_EQ(menu().maxDragForceInputField->text(), "40");
  EXPECT_FALSE(Settings::HasKey("maxDragForce"));
}

TEST_F(DebugMenuTest, ABuildWithNewGainsReachesPlayersWhoNeverChangedThem) {
  // Untouched, so nothing is stored: the next build's asset wins.
  Launch(2, 40);
  Relaunch();
  Launch(9, 30);
  EXPECT_FLOAT_EQ(asset().speedDrag, 9);
  EXPECT_FLOAT_EQ(asset().maxDragForce, 30);
}

TEST_F(DebugMenuTest, AStoredFormerDefaultCountsAsNeverSet) {
  // Saves of earlier builds hold the gains they shipped with, stored at first launch.
  Settings::SetFloat("speedDrag", DebugMenu::kFormerSpeedDrag);
  Settings::SetFloat("maxDragForce", DebugMenu::kFormerMaxDragForce);
  Settings::SetFloat("other", 5);
  Launch(9, 30);
  EXPECT_FLOAT_EQ(asset().speedDrag, 9);
  EXPECT_FLOAT_EQ(asset().maxDragForce, 30);
  EXPECT_EQ(menu().speedDragInputField->text(), "9");
  EXPECT_FALSE(Settings::HasKey("speedDrag"));
  EXPECT_FALSE(Settings::HasKey("maxDragForce"));
  EXPECT_EQ(Settings::FindFloat("other"), 5.0f);
}

TEST_F(DebugMenuTest, TypingANumberAppliesItEverywhere) {
  Launch(2, 40);
  Type(*menu().maxDragForceInputField, "3.5");
  EXPECT_FLOAT_EQ(asset().maxDragForce, 3.5f);
  EXPECT_FLOAT_EQ(menu().maxDragForceSlider->value(), 3.5f);
  EXPECT_EQ(menu().maxDragForceInputField->text(), "3.5");
  EXPECT_EQ(Settings::FindFloat("maxDragForce"), 3.5f);
  EXPECT_FLOAT_EQ(asset().speedDrag, 2);  // the other gain is untouched
}

TEST_F(DebugMenuTest, MovingTheSliderAppliesItsValue) {
  Launch(2, 40);
  menu().speedDragSlider->SetValue(750);
  EXPECT_FLOAT_EQ(asset().speedDrag, 750);
  EXPECT_EQ(menu().speedDragInputField->text(), "750");
  EXPECT_EQ(Settings::FindFloat("speedDrag"), 750.0f);
}

TEST_F(DebugMenuTest, ANumberBeyondTheSliderKeepsAssetFieldAndStoreTogether) {
  Launch(2, 40);
  const float beyond = menu().speedDragSlider->maxValue * 2;
  Type(*menu().speedDragInputField, BrivantUtils::FloatToString(beyond));
  EXPECT_FLOAT_EQ(asset().speedDrag, beyond);
  EXPECT_EQ(Settings::FindFloat("speedDrag"), beyond);
  EXPECT_FLOAT_EQ(menu().speedDragSlider->value(), menu().speedDragSlider->maxValue);
}

TEST_F(DebugMenuTest, TextThatIsNotANumberChangesNothing) {
  Launch(2, 40);
  for (const char* typed : {"abc", "", " ", "3.5x", "3,5", "nan", "inf", "1e99", "--1"}) {
    Type(*menu().speedDragInputField, typed);
    EXPECT_FLOAT_EQ(asset().speedDrag, 2) << typed;
    EXPECT_FLOAT_EQ(menu().speedDragSlider->value(), 2) << typed;
    EXPECT_FALSE(Settings::HasKey("speedDrag")) << typed;
    EXPECT_EQ(menu().speedDragInputField->text(), typed);  // left as typed
  }
}

TEST_F(DebugMenuTest, ParsesDecimalNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  for (const Case c : {Case{"3.5", 3.5f}, Case{" 12 ", 12.0f}, Case{"-0.25", -0.25f}, Case{"+4", 4.0f},
                       Case{"1e3", 1000.0f}, Case{"3,5", std::nullopt}, Case{"0x10", std::nullopt},
                       Case{"NaN", std::nullopt}, Case{"", std::nullopt}})
    EXPECT_EQ(DebugMenu::ParseNumber(c.text), c.value) << c.text;
}

TEST_F(DebugMenuTest, StoredValuesSurviveARelaunchAndOverrideTheAsset) {
  Launch(2, 40);
  Type(*menu().speedDragInputField, "7.25");
  menu().maxDragForceSlider->SetValue(12);

  Relaunch();
  Launch(600, 40);  // the asset as authored differs from what was stored
  EXPECT_FLOAT_EQ(asset().speedDrag, 7.25f);
  EXPECT_FLOAT_EQ(asset().maxDragForce, 12);
  EXPECT_EQ(menu().speedDragInputField->text(), "7.25");
  EXPECT_FLOAT_EQ(menu().maxDragForceSlider->value(), 12);
}

TEST_F(DebugMenuTest, AStoredValueThatIsNotANumberIsIgnoredWithALogLine) {
  Settings::SetString("speedDrag", "fast");
  Launch(2, 40);
  EXPECT_FLOAT_EQ(asset().speedDrag, 2);
  EXPECT_FALSE(Settings::HasKey("speedDrag"));  // dropped, so it is warned about once
  std::size_t lines = 0;
  for (const std::string& line : Log::LinesOf(LogLevel::Warning))
    lines += line.find("speedDrag") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  EXPECT_FLOAT_EQ(asset().maxDragForce, 40);
}

}  // namespace
}  // namespace hop
