/*
 * Sets values on sliders, scroll bars and text fields and checks the stored value, the
 * notifications and the drawn rectangles. Listeners append to vectors or raise a counter, so a
 * missing, repeated or misordered notification shows up. Setters take effect at once, while typed
 * text waits in TextInput until a frame hands it to the focused field. The layout tests read
 * screen rectangles straight after a setter, with no frame between.
 */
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
  // The range is set first because values are clamped to it, and the start value is set before
  // anyone listens.
  slider.SetValueWithoutNotify(1);
  std::vector<float> seen;
  slider.onValueChanged.Subscribe([&seen](float v) { seen.push_back(v); });
  // The steps build on each other: whether one notifies depends on the value the step before it
  // left. After clamping and rounding, seven calls give five changes.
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
  // (4 - 1) / (5 - 1) = 0.75, the position within the range rather than the share of the maximum.
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.75f);
}

TEST_F(ControlsTest, ScrollBarKeepsFractionsAndNotifiesOnlyOnChange) {
  ScrollBar& bar = canvasObject->AddComponent<ScrollBar>();
  int changes = 0;
  bar.onValueChanged.Subscribe([&changes](float) { ++changes; });
  bar.SetValue(0.5f);
  bar.SetValue(0.5f);
  bar.SetValue(7);
  // 7 is clamped to 1. With the repeated 0.5 ignored, that makes two changes in all.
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
    // The base class goes first because the field is attached to canvasObject. The field covers
    // the lower half of the screen, so a tap at y 480 hits it and one at y 1500 misses.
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
  // Removes the whole ë, which is two bytes in UTF-8; taking one byte would leave broken text.
  TextInput::Backspace();
  TextInput::Type("e!");
  TextInput::Submit();
  TextInput::Type("late");  // after the submit, in the same frame
  Frame();
  EXPECT_EQ(field->text(), "Zoe!");
  // One notification for each piece of input, not one for the frame, so the listener also sees the
  // states in between.
  EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zo", "Zoe!"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Zoe!"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::keyboardOpen());
}

TEST_F(TextFieldTest, ShowsACaretWhileEditedAndAGreyedPlaceholderWhenEmpty) {
  field->placeholder = "Your name";
  field->SetTextWithoutNotify("");
  EXPECT_EQ(field->Shown(0).text, "Your name");
  EXPECT_TRUE(field->Shown(0).greyed);
  Tap({540, 480});
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(field->Shown(0.2).text, "|") << "editing an empty field shows the caret, not the placeholder";
  EXPECT_FALSE(field->Shown(0.2).greyed);
  TextInput::Type("Ada");
  Frame();
  // The blink follows the time passed in: at 10.3 the caret is lit, and half a second later a
  // space stands in its place.
  EXPECT_EQ(field->Shown(10.3).text, "Ada|");
  EXPECT_EQ(field->Shown(10.8).text, "Ada ") << "the caret blinks";
  TextInput::Submit();
  Frame();
  // 10.3 is a moment when the caret would be lit, so its absence shows that the edit has ended.
  EXPECT_EQ(field->Shown(10.3).text, "Ada");
  EXPECT_FALSE(field->Shown(10.3).greyed);
}

TEST_F(TextFieldTest, CharacterLimitCountsCharactersNotBytes) {
  field->characterLimit = 3;
  field->SetText("ñandú");
  // The ñ takes two bytes, so these three characters are four bytes long. A limit counted in bytes
  // would stop at "ña".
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
  // One end for each edit, both empty because nothing was typed. Deactivating the object ends the
  // edit at once, without waiting for a frame.
  EXPECT_EQ(ends, (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(TextInput::keyboardOpen());
}

TEST_F(TextFieldTest, SettingTheSameTextDoesNotNotify) {
  field->SetText("a");
  field->SetText("a");
  field->SetTextWithoutNotify("b");
  // The second call changes nothing and the third is silent, so one notification remains although
  // the text is now "b".
  EXPECT_EQ(changes, (std::vector<std::string>{"a"}));
  EXPECT_EQ(field->text(), "b");
}

}  // namespace
}  // namespace hop

namespace hop {
namespace {

TEST_F(ControlsTest, AScrollBarLaysItsHandleOutFromSizeAndValue) {
  UiRect& track = AddRect(*canvasObject, "track", {0.1f, 0.5f}, {0.9f, 0.6f});
  ScrollBar& bar = track.object().AddComponent<ScrollBar>();
  UiRect& handle = AddRect(track.object(), "handle", {0, 0}, {1, 1});
  bar.SetHandleRect(handle);
  struct Case {
    // The handle takes up size of the track, and value places it in the room left over: size 0.5
    // at value 1 starts at 1 * (1 - 0.5) = 0.5 and ends at 1.
    float size, value, drawnFrom, drawnTo;  // fractions of the track
  } cases[] = {{0, 0, 0, 0}, {0.25f, 0, 0, 0.25f}, {0.6f, 0, 0, 0.6f}, {1, 0, 0, 1}, {0.5f, 1, 0.5f, 1}};
  const Rect whole = track.screenRect();
  for (const Case& c : cases) {
    bar.SetValue(c.value);
    bar.SetSize(c.size);
    const Rect drawn = handle.screenRect();
    EXPECT_NEAR(drawn.x, whole.x + whole.width * c.drawnFrom, 0.01f) << c.size << " " << c.value;
    EXPECT_NEAR(drawn.width, whole.width * (c.drawnTo - c.drawnFrom), 0.01f) << c.size << " " << c.value;
    EXPECT_NEAR(drawn.height, whole.height, 0.01f);
  }
}

TEST_F(ControlsTest, ASliderDrawsItsFillAndHandleAtItsValue) {
  UiRect& track = AddRect(*canvasObject, "track", {0, 0.5f}, {1, 0.55f});
  Slider& slider = track.object().AddComponent<Slider>();
  slider.minValue = 100;
  slider.maxValue = 300;
  UiRect& fill = AddRect(track.object(), "fill", {0, 0}, {1, 1});
  UiRect& knob = AddRect(track.object(), "knob", {0, 0}, {0, 1});
  // Both horizontal anchors are at 0, so the width comes from sizeDelta alone and stays 60
  // wherever the knob goes.
  knob.sizeDelta = {60, 0};
  slider.SetVisuals(&fill, &knob);
  for (float value : {100.0f, 150.0f, 300.0f}) {
    slider.SetValue(value);
    // The track spans the full 1080 pixels, so 150 in the range 100 to 300 lies at 50 / 200 * 1080
    // = 270. The fill ends there and the knob is centred on it.
    const float at = (value - 100) / 200 * 1080;
    EXPECT_NEAR(fill.screenRect().xMax(), at, 0.01f) << value;
    EXPECT_NEAR(knob.screenRect().x + knob.screenRect().width / 2, at, 0.01f) << value;
    EXPECT_NEAR(knob.screenRect().width, 60, 0.01f);
  }
}

}  // namespace
}  // namespace hop
