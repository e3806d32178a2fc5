// A new player's first race, from the menu's Play button, with no finger on
// the screen: the tutorial hand must still be on screen well after the
// loading veil has cleared, whatever start delay the opponents draw.
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/input/TouchManager.h"
#include "game/racers/PlayerAnimator.h"
#include "game/scenes/GameContent.h"
#include "game/ui/FingerSwipeAnim.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

constexpr float kStep = 1 / 60.0f;
// How long a new player gets to see the hand once nothing covers it.
constexpr float kHandSeconds = 1.5f;

class FirstRaceTest : public EngineFixture {
 protected:
  void SetUp() override {
    PlayerAnimator::OnNewJump.Clear();
    PlayerAnimator::OnFinishingJump.Clear();
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
    GameParameters::Unload();
    Input::Reset();
    Screen::SetSize(720, 1280);
    Screen::SetSafeArea({0, 0, 720, 1280});
    Screen::SetOrientation(ScreenOrientation::Portrait);
  }
  void TearDown() override {
    Input::Reset();
    EngineFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  void TapPlay() {
    for (auto& button : engine.FindAll<Button>())
      if (button->object().name == "ButtonPlay") {
        const Rect r = button->GetComponent<UiRect>()->screenRect();
        Input::FingerDown(0, {r.x + r.width / 2, r.y + r.height / 2});
        Frames(1);
        Input::FingerUp(0);
        Frames(1);
        return;
      }
    FAIL() << "no Play button";
  }
  static float Veil() {
    const PanelTransitions& loading = *MenuDirector::instance->panelLoading;
    return loading.object().activeInHierarchy() ? FadingGroup::AlphaAt(loading.object()) : 0;
  }
  static bool HandShown() {
    const FingerSwipeAnim& hand = *MenuDirector::instance->panelGame->finger;
    return hand.icon->object().activeInHierarchy() && FadingGroup::AlphaAt(hand.icon->object()) > 0.99f;
  }
};

TEST_F(FirstRaceTest, TheHandStaysOnScreenAfterTheLoadingVeilClears) {
  // Each seed draws other start delays for the opponents.
  for (const int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(seed);
    engine.Reset();
    Settings::Use(std::make_unique<MemorySettings>());
    Analytics::Use(std::make_unique<MemoryAnalytics>());
    Random::Seed(seed);
    RegisterGameContent();
    engine.LoadSceneNow("0-Splash");
    Frames(180);
    ASSERT_EQ(GameManager::instance->gameState, GameState::Menu);
    TapPlay();
    // The veil comes in and goes: the moment it has cleared.
    float cleared = -1, handGone = -1;
    bool covered = false;
    for (int i = 0; i < 8 * 60 && handGone < 0; ++i) {
      Frames(1);
      const float t = engine.time();
      covered = covered || Veil() > 0.99f;
      if (covered && cleared < 0 && Veil() <= 0) cleared = t;
      if (cleared >= 0 && !HandShown()) handGone = t;
    }
    ASSERT_GE(cleared, 0) << "the veil never cleared";
    ASSERT_GT(handGone, 0) << "the hand never went (the opponents' start takes it)";
    EXPECT_GE(handGone - cleared, kHandSeconds)
        << "the veil cleared at " << cleared << " s and the hand went at " << handGone << " s";
    EXPECT_EQ(GameManager::instance->gameState, GameState::Game);
  }
}

}  // namespace
}  // namespace hop
