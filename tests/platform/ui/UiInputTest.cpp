#include "platform/ui/Button.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "tests/platform/ui/UiTestScene.h"

namespace hop {
namespace {

class UiInputTest : public UiTestScene {
 protected:
  // A button over the lower half of the screen that counts its clicks.
  Button& AddButton(SceneObject& parent, const std::string& name, int* clicks) {
    Button& button = AddRect(parent, name, {0, 0}, {1, 0.5f}).object().AddComponent<Button>();
    button.onClick.Subscribe([clicks] { ++*clicks; });
    return button;
  }
  const Vector2 lower{540, 480};
};

TEST_F(UiInputTest, TapClicksAButton) {
  int clicks = 0;
  AddButton(*canvasObject, "button", &clicks);
  Tap(lower);
  EXPECT_EQ(clicks, 1);
  Tap({540, 1500});  // outside it
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, LiftingElsewhereOrCancellingDoesNotClick) {
  int clicks = 0;
  AddButton(*canvasObject, "button", &clicks);
  Input::FingerDown(0, lower);
  Frame();
  Input::FingerMove(0, {540, 1500});
  Frame();
  Input::FingerUp(0);
  Frame();
  Input::FingerDown(1, lower);
  Frame();
  Input::FingerCancel(1);
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, TopmostTargetTakesTheTouch) {
  int under = 0, over = 0;
  AddButton(*canvasObject, "under", &under);
  Button& top = AddButton(*canvasObject, "over", &over);
  Tap(lower);
  EXPECT_EQ(over, 1);  // the later sibling lies on top
  EXPECT_EQ(under, 0);

  // An image over both stops the touch; one that does not catch touches
  // lets it through.
  Image& cover = AddRect(*canvasObject, "cover", {0, 0}, {1, 1}).object().AddComponent<Image>();
  Tap(lower);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(UiInput::HitTest(lower).target, Handle<SceneObject>(cover.object()));
  cover.catchesTouches = false;
  Tap(lower);
  EXPECT_EQ(over, 2);

  // An inactive button is skipped: the one beneath it gets the tap.
  top.object().SetActive(false);
  Tap(lower);
  EXPECT_EQ(under, 1);
}

TEST_F(UiInputTest, HigherCanvasSortOrderLiesOnTop) {
  int back = 0, front = 0;
  AddButton(*canvasObject, "back", &back);
  SceneObject& second = NewObject("Canvas 2", nullptr);
  second.AddComponent<Canvas>().sortOrder = 5;
  second.AddComponent<UiRect>();
  AddButton(second, "front", &front);
  canvas->sortOrder = 1;  // created first, and still below
  Tap(lower);
  EXPECT_EQ(front, 1);
  canvas->sortOrder = 9;
  Tap(lower);
  EXPECT_EQ(back, 1);
}

TEST_F(UiInputTest, FadingGroupsDecideInteractionAndBlocking) {
  struct Case {
    bool interactable, blocksTouches;
    int overClicks, underClicks;
  } cases[] = {
      {true, true, 1, 0},
      {false, true, 0, 0},  // still catches the touch, but nothing reacts
      {true, false, 0, 1},  // the touch passes through to what lies beneath
      {false, false, 0, 1},
  };
  for (const Case& c : cases) {
    SceneObject& root = AddRect(*canvasObject, "case", {0, 0}, {1, 1}).object();
    int under = 0, over = 0;
    AddButton(root, "under", &under);
    SceneObject& panel = AddRect(root, "panel", {0, 0}, {1, 1}).object();
    FadingGroup& group = panel.AddComponent<FadingGroup>();
    group.interactable = c.interactable;
    group.blocksTouches = c.blocksTouches;
    AddButton(panel, "over", &over);
    Tap(lower);
    EXPECT_EQ(over, c.overClicks) << c.interactable << c.blocksTouches;
    EXPECT_EQ(under, c.underClicks) << c.interactable << c.blocksTouches;
    Engine::Get().DestroyImmediate(root);
  }
}

TEST_F(UiInputTest, TouchesOnTheInterfaceStayInThePlatformList) {
  int clicks = 0;
  AddButton(*canvasObject, "button", &clicks);
  Input::FingerDown(3, lower);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}

TEST_F(UiInputTest, ButtonHiddenWhilePressedDoesNotClick) {
  int clicks = 0;
  Button& button = AddButton(*canvasObject, "button", &clicks);
  Input::FingerDown(0, lower);
  Frame();
  button.object().SetActive(false);
  Input::FingerUp(0);
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, FailingListenerIsLoggedAndTheOthersStillRun) {
  int clicks = 0;
  Button& button = AddButton(*canvasObject, "button", &clicks);
  button.onClick.Subscribe([] { throw std::runtime_error("boom"); });
  button.onClick.Subscribe([&clicks] { clicks += 10; });
  Tap(lower);
  EXPECT_EQ(clicks, 11);
  EXPECT_EQ(Log::ErrorCount(), 1u);
}

TEST_F(UiInputTest, DragMovesASlider) {
  Slider& slider = AddRect(*canvasObject, "slider", {0, 0}, {1, 0.5f}).object().AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> seen;
  slider.onValueChanged.Subscribe([&seen](float v) { seen.push_back(v); });
  Input::FingerDown(0, {108, 100});  // a tenth of the way
  Frame();
  Input::FingerMove(0, {810, 1500});  // dragging on past the slider's top still slides
  Frame();
  Frame();                            // a stationary finger changes nothing
  Input::FingerMove(0, {2000, 100});  // past the right end: clamped
  Frame();
  Input::FingerUp(0);
  Frame();
  EXPECT_EQ(seen, (std::vector<float>{1, 7.5f, 10}));
}

}  // namespace
}  // namespace hop

namespace hop {
namespace {

// Who owns a finger is settled when it comes down and holds until it lifts.
class FingerOwnershipTest : public UiTestScene {
 protected:
  void SetUp() override {
    UiTestScene::SetUp();
    // A slider over the bottom tenth of the screen.
    slider = &AddRect(*canvasObject, "slider", {0, 0}, {1, 0.1f}).object().AddComponent<Slider>();
    slider->maxValue = 10;
  }
  static bool InGameTouches(int finger) {
    for (const Touch& t : UiInput::GameTouches())
      if (t.fingerId == finger) return true;
    return false;
  }
  Slider* slider = nullptr;
};

TEST_F(FingerOwnershipTest, AFingerThatStartsOnAControlIsNeverAGameTouch) {
  Input::FingerDown(1, {540, 96});  // on the slider
  Frame();
  EXPECT_TRUE(UiInput::BelongsToInterface(1));
  EXPECT_FALSE(InGameTouches(1));
  EXPECT_FLOAT_EQ(slider->value(), 5);
  Input::FingerMove(1, {540, 1500});  // slid off the control: still the control's
  Frame();
  EXPECT_FALSE(InGameTouches(1));
  Input::FingerUp(1);
  Frame();
  EXPECT_FALSE(InGameTouches(1)) << "its lift is not a game touch either";
  Frame();
  EXPECT_FALSE(UiInput::BelongsToInterface(1)) << "released once lifted";
}

TEST_F(FingerOwnershipTest, AFingerThatStartsOnTheSceneIsNeverTakenByAControl) {
  Input::FingerDown(2, {540, 1500});  // above the slider
  Frame();
  EXPECT_TRUE(InGameTouches(2));
  Input::FingerMove(2, {108, 96});  // slides over the slider
  Frame();
  EXPECT_TRUE(InGameTouches(2));
  EXPECT_FLOAT_EQ(slider->value(), 0) << "the slider never heard of it";
  Input::FingerUp(2);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(FingerOwnershipTest, AnInactiveOrInertControlLeavesTheFingerToTheGame) {
  for (bool hidden : {true, false}) {
    slider->object().SetActive(!hidden);
    slider->interactable = hidden;  // the other case: shown but inert
    Input::FingerDown(3, {540, 96});
    Frame();
    EXPECT_TRUE(InGameTouches(3)) << hidden;
    Input::FingerUp(3);
    Frame();
    Frame();
  }
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

}  // namespace
}  // namespace hop
