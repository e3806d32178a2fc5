#include "platform/ui/ScrollBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiTestScene.h"

namespace hop {
namespace {

using ControlsTest = UiTestScene;

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  Slider& slider = AddRect(*canvasObject, "slider", {0, 0}, {1, 1}).object().AddComponent<Slider>();
  slider.minValue = 1;
  slider.maxValue = 5;
  slider.SetValueWithoutNotify(1);
  std::vector<float> seen;
  slider.onValueChanged.Subscribe([&seen](float v) { seen.push_back(v); });
  struct Step {
    bool whole;
    float set, value;
  } steps[] = {
      {false, 2.5f, 2.5f}, {false, 2.5f, 2.5f},  // unchanged: no notification
      {false, 9, 5},       {false, -3, 1},      {true, 2.4f, 2},
      {true, 2.6f, 3},     {true, 3.2f, 3},  // rounds to the same value: no notification
  };
  for (const Step& s : steps) {
    slider.wholeNumbers = s.whole;
    slider.SetValue(s.set);
    EXPECT_EQ(slider.value(), s.value) << "set " << s.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 5, 1, 2, 3}));
  slider.SetValueWithoutNotify(4);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.75f);
}

TEST_F(ControlsTest, ScrollBarKeepsFractionsAndNotifiesOnlyOnChange) {
  ScrollBar& bar = canvasObject->AddComponent<ScrollBar>();
  int changes = 0;
  bar.onValueChanged.Subscribe([&changes](float) { ++changes; });
  bar.SetValue(0.5f);
  bar.SetValue(0.5f);
  bar.SetValue(7);
  EXPECT_EQ(bar.value(), 1);
  EXPECT_EQ(changes, 2);
  bar.SetSize(-1);
  EXPECT_EQ(bar.size(), 0);
  bar.SetSize(0.4f);
  EXPECT_EQ(bar.size(), 0.4f);
}

class TextFieldTest : public UiTestScene {
 protected:
  void SetUp() override {
    UiTestScene::SetUp();
    field = &AddRect(*canvasObject, "field", {0, 0}, {1, 0.5f}).object().AddComponent<TextField>();
    field->onValueChanged.Subscribe([this](std::string t) { changes.push_back(t); });
    field->onEndEdit.Subscribe([this](std::string t) { ends.push_back(t); });
  }
  TextField* field = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(TextFieldTest, TapEditsTypedTextAndSubmitEnds) {
  TextInput::Type("ignored");  // nothing is being edited yet
  Tap({540, 480});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(TextInput::keyboardOpen());
  TextInput::Type("Zoë");
  TextInput::Backspace();
  TextInput::Type("e!");
  TextInput::Submit();
  TextInput::Type("late");  // after the submit, in the same frame
  Frame();
  EXPECT_EQ(field->text(), "Zoe!");
  EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zo", "Zoe!"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Zoe!"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::keyboardOpen());
}

TEST_F(TextFieldTest, CharacterLimitCountsCharactersNotBytes) {
  field->characterLimit = 3;
  field->SetText("ñandú");
  EXPECT_EQ(field->text(), "ñan");
  field->ActivateEditing();
  TextInput::Type("x");
  Frame();
  EXPECT_EQ(field->text(), "ñan");
  EXPECT_EQ(changes, (std::vector<std::string>{"ñan"}));  // the refused key changed nothing
}

TEST_F(TextFieldTest, TapElsewhereOrDeactivationEndsTheEdit) {
  Tap({540, 480});
  Tap({540, 1500});
  EXPECT_FALSE(field->isFocused());
  Tap({540, 480});
  field->object().SetActive(false);
  EXPECT_EQ(ends, (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(TextInput::keyboardOpen());
}

TEST_F(TextFieldTest, SettingTheSameTextDoesNotNotify) {
  field->SetText("a");
  field->SetText("a");
  field->SetTextWithoutNotify("b");
  EXPECT_EQ(changes, (std::vector<std::string>{"a"}));
  EXPECT_EQ(field->text(), "b");
}

}  // namespace
}  // namespace hop
