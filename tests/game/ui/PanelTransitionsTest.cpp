/*
 * Checks how a PanelTransitions component shows and hides a panel: when the object turns active,
 * how alpha and scale move, and when the callback runs. SetUp builds a root with its own
 * FadingGroup, a Content child to punch and a Background child with a second group, and wires them
 * into the component. A test then picks typeShow or typeHide, calls Show or Hide, and uses RunTo
 * to stop just before and just after an expected change. Times count from SetUp, not from the call
 * under test.
 */
#include <gtest/gtest.h>

#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

using Type = PanelTransitions::TypeTransitions;

class PanelTransitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Input::Reset();
    Log::Clear();
    Log::SetEcho(false);
    Scene& scene = Engine::Get().ActiveScene();
    root = &scene.CreateObject("Panel");
    fade = &root->AddComponent<FadingGroup>();
    SceneObject& content = scene.CreateObject("Content", &root->transform());
    SceneObject& background = scene.CreateObject("Background", &root->transform());
    background.AddComponent<FadingGroup>();
    panel = &root->AddComponent<PanelTransitions>();
    panel->panelFade = fade->GetComponent<FadingGroup>();
    panel->panelPunch = Handle<Transform>(content.transform());
    panel->backgroundFadeForPunch = background.GetComponent<FadingGroup>();
    panel->FadeTime = 0.5f;
    start = Engine::Get().time();
    callbacks = 0;
  }
  void TearDown() override { Engine::Get().Reset(); }

  // Runs frames of 1/64 s (exact in binary) until `seconds` after the set-up.
  void RunTo(double seconds) {
    while (Engine::Get().time() - start < seconds - 1e-9) Engine::Get().Frame(1.0f / 64);
  }
  bool active() const { return root->activeSelf(); }
  float punchScale() const { return panel->panelPunch->localScale.x; }

  SceneObject* root = nullptr;
  FadingGroup* fade = nullptr;
  PanelTransitions* panel = nullptr;
  double start = 0;
  int callbacks = 0;
  std::function<void()> count = [this] { ++callbacks; };
};

TEST_F(PanelTransitionsTest, EachShowLeavesThePanelShown) {
  // The callback columns are read right after Show, before a frame has run, and again at 2 s.
  // Without a transition the callback runs inside Show; fade and punch hold it back until later.
  struct Case {
    Type type;
    int callbacksAtOnce, callbacksAtEnd;
    float alphaAtEnd;
  } cases[] = {
      {Type::None, 1, 1, 1},
      {Type::Fade, 0, 1, 1},
      {Type::Punch, 0, 1, 1},
      {Type::Scale, 0, 0, 0.25f},  // activation only, and no callback ever
  };
  for (const Case& c : cases) {
    // The fixture has run SetUp once already. Running it again gives each case a new scene, fresh
    // pointers, a new start time and a zero counter, so nothing is carried over from the case
    // before.
    SetUp();
    root->SetActive(false);
    fade->alpha = 0.25f;
    panel->typeShow = c.type;
    panel->Show(0, count);
    EXPECT_TRUE(active());
    EXPECT_TRUE(panel->isShowing);
    EXPECT_EQ(callbacks, c.callbacksAtOnce) << static_cast<int>(c.type);
    RunTo(2);
    EXPECT_EQ(callbacks, c.callbacksAtEnd) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(fade->alpha, c.alphaAtEnd) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(punchScale(), 1) << static_cast<int>(c.type);
  }
}

TEST_F(PanelTransitionsTest, PunchShowFadesTheBackgroundInAndPunchesTheContent) {
  panel->typeShow = Type::Punch;
  panel->panelPunch->localScale = {0.3f, 0.3f, 0.3f};  // left by an earlier punch hide
  panel->Show(0, count);
  EXPECT_FLOAT_EQ(panel->backgroundFadeForPunch->alpha, 0);
  // This is three frames of 1/64 s. A scale above 1 shows that the punch swings around full size
  // and not around the leftover 0.3.
  RunTo(0.046875);  // early in the first outward swing
  EXPECT_GT(punchScale(), 1);
  EXPECT_GT(panel->backgroundFadeForPunch->alpha, 0);
  RunTo(0.5);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FLOAT_EQ(punchScale(), 1);
  EXPECT_FLOAT_EQ(panel->backgroundFadeForPunch->alpha, 1);
}

TEST_F(PanelTransitionsTest, DelayedShowActivatesAfterTheDelayWithTheTweenAlreadyWaiting) {
  root->SetActive(false);
  panel->typeShow = Type::Fade;
  panel->Show(2, count);
  // 127/64 s, the last frame before the delay ends. Alpha is already 0, so the panel cannot flash
  // up at full alpha when it turns active.
  RunTo(1.984375);
  EXPECT_FALSE(active());
  EXPECT_FLOAT_EQ(fade->alpha, 0);
  RunTo(2);
  EXPECT_TRUE(active());
  RunTo(2.25);
  EXPECT_GT(fade->alpha, 0);
  EXPECT_EQ(callbacks, 0);
  RunTo(2.5);
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(PanelTransitionsTest, DelayedShowWithoutTransitionCallsBackBeforeActivating) {
  root->SetActive(false);
  // The callback runs inside Show, 2 s before activation, so a caller cannot take it as a sign
  // that the panel is on screen.
  panel->Show(2, [this] {
    ++callbacks;
    EXPECT_FALSE(active());
  });
  EXPECT_EQ(callbacks, 1);
  RunTo(2);
  EXPECT_TRUE(active());
}

// The times add up: 0.5 s of delay, 0.5 s of fade and 0.1 s more before deactivation. The panel is
// still active at 70/64 = 1.09375 s and inactive at 71/64, the first frame past 1.1.
TEST_F(PanelTransitionsTest, FadeHideWaitsFadesThenDeactivates) {
  panel->typeHide = Type::Fade;
  panel->Hide(0.5f);
  EXPECT_FALSE(panel->isShowing);
  RunTo(0.5);
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  RunTo(0.75);
  EXPECT_GT(fade->alpha, 0);
  EXPECT_LT(fade->alpha, 1);
  RunTo(1.0);
  EXPECT_FLOAT_EQ(fade->alpha, 0);
  RunTo(1.09375);
  EXPECT_TRUE(active());
  RunTo(1.1);
  EXPECT_FALSE(active());
}

TEST_F(PanelTransitionsTest, ForcedFadeHide) {
  // A forced hide empties the alpha within the call, whatever the delay. The delay postpones only
  // the deactivation, and DesactiveWhenHide decides whether there is one.
  struct Case {
    float delay;
    bool desactive;
    bool activeAtOnce, activeLater;
  } cases[] = {
      {0, true, false, false},
      {0.25f, true, true, false},  // inactive once the delay is over
      {0, false, true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    panel->typeHide = Type::Fade;
    panel->DesactiveWhenHide = c.desactive;
    panel->Hide(true, c.delay);
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    EXPECT_EQ(active(), c.activeAtOnce) << c.delay << c.desactive;
    RunTo(0.25);
    EXPECT_EQ(active(), c.activeLater) << c.delay << c.desactive;
  }
}

TEST_F(PanelTransitionsTest, ShowDuringAHideKillsItsTweenButNotItsDeactivation) {
  panel->typeShow = panel->typeHide = Type::Fade;
  panel->Hide(0);  // deactivation scheduled at 0.6
  RunTo(0.25);
  panel->Show(0, count);
  RunTo(0.5);
  const float rising = fade->alpha;
  EXPECT_GT(rising, 0);
  // 38/64 s, the last frame before the deactivation that Hide timed. Show does not cancel it, so
  // code that reopens a panel this soon still sees it go inactive.
  RunTo(0.59375);
  EXPECT_TRUE(active());
  EXPECT_GT(fade->alpha, rising);  // no hide tween pulls it down
  RunTo(0.6);
  EXPECT_FALSE(active());
  RunTo(1);
  EXPECT_FLOAT_EQ(fade->alpha, 1);  // the show's fade ends on the inactive panel
  EXPECT_EQ(callbacks, 1);
}

// The callback belongs to the end of the show's fade. Hide stops that fade midway and a scale hide
// starts none of its own, so even at 2 s nothing has called back.
TEST_F(PanelTransitionsTest, InterruptedShowNeverCallsBack) {
  panel->typeShow = Type::Fade;
  panel->typeHide = Type::Scale;
  panel->Show(0, count);
  RunTo(0.25);
  panel->Hide(0);
  RunTo(2);
  EXPECT_EQ(callbacks, 0);
  EXPECT_LT(fade->alpha, 1);  // stopped where it stood
}

// The 1 s delay applies to the fade alone: by 0.25 s the content is at 0.3 and the panel inactive.
// The fade still runs from 1 to 1.5 s, so it does not need an active object.
TEST_F(PanelTransitionsTest, PunchHideShrinksAtOnceAndFadesAfterTheDelay) {
  panel->typeHide = Type::Punch;
  panel->DesactiveWhenHide = false;  // a punch hide deactivates regardless
  panel->Hide(true, 1);
  RunTo(0.25);
  EXPECT_FALSE(active());
  EXPECT_FLOAT_EQ(punchScale(), 0.3f);
  EXPECT_FLOAT_EQ(fade->alpha, 1);
  RunTo(1.5);
  EXPECT_FLOAT_EQ(fade->alpha, 0);
}

TEST_F(PanelTransitionsTest, PunchHideWithoutFadingGroupOnlyShrinks) {
  panel->typeHide = Type::Punch;
  panel->panelFade = nullptr;
  panel->Hide(0);
  RunTo(0.25);
  EXPECT_FALSE(active());
  EXPECT_FLOAT_EQ(punchScale(), 0.3f);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(PanelTransitionsTest, HideWithoutTransitionIgnoresTheDelay) {
  panel->Hide(5);
  EXPECT_FALSE(active());
}

TEST_F(PanelTransitionsTest, ShowWithHideHidesByNameLater) {
  root->SetActive(false);
  panel->ShowWithHide(1, 0);
  EXPECT_TRUE(active());
  RunTo(0.984375);
  EXPECT_TRUE(active());
  RunTo(1);
  EXPECT_FALSE(active());
}

TEST_F(PanelTransitionsTest, TransitionsStartFromUnitPanelScale) {
  root->transform().localScale = {2, 2, 2};
  panel->typeHide = Type::Scale;
  panel->Hide(0);
  EXPECT_EQ(root->transform().localScale, Vector3(1, 1, 1));
  EXPECT_TRUE(active());  // a scale hide leaves the panel as it is
}

TEST_F(PanelTransitionsTest, MissingFadingGroupOrUnknownTypeFails) {
  panel->panelFade = nullptr;
  panel->typeShow = Type::Fade;
  EXPECT_THROW(panel->Show(0), NullReferenceError);
  // The group is still null here, so the different error type shows that the unknown value itself
  // is refused.
  panel->typeHide = static_cast<Type>(7);
  EXPECT_THROW(panel->Hide(0), ArgumentOutOfRangeError);
}

TEST_F(PanelTransitionsTest, TapOnAPanelFadingOutDoesNoHarm) {
  // A full-screen panel whose button closes it.
  SceneObject& canvas = Engine::Get().ActiveScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<UiRect>();
  Engine::Get().ActiveScene().CreateObject("Input").AddComponent<UiInput>();
  root->transform().SetParent(&canvas.transform(), false);
  root->AddComponent<UiRect>();
  Button& close = root->AddComponent<Button>();
  int clicks = 0;
  close.onClick.Subscribe([&] {
    ++clicks;
    panel->Hide(0);
  });
  panel->typeHide = Type::Fade;
  panel->Hide(0);
  RunTo(0.25);
  Input::FingerDown(0, {100, 100});
  RunTo(0.265625);
  Input::FingerUp(0);
  RunTo(0.28125);  // the tap hides again, from where the fade stands
  EXPECT_EQ(clicks, 1);
  // The second hide starts at about 0.28 s; with 0.5 s of fade and 0.1 s more it is over at about
  // 0.88, within this wait.
  RunTo(0.9);
  EXPECT_FLOAT_EQ(fade->alpha, 0);
  EXPECT_FALSE(active());
  Input::FingerDown(0, {100, 100});  // a tap on the gone panel reaches nothing
  RunTo(0.921875);
  Input::FingerUp(0);
  RunTo(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

}  // namespace
}  // namespace hop
