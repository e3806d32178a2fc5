// Pausing a race as a player does: what may pause and when, that nothing of
// the race moves while it is paused, the keys, the page hidden and the
// window's focus, the observers, and leaving for the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/PauseDirector.h"
#include "game/flow/PlayerDirector.h"
#include "game/input/PlayerInput.h"
#include "game/input/TouchManager.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "game/sound/SoundSettings.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMenu.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/maths/Random.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Sixty frames make one second of game time, which is how the frame counts below are to be read.
constexpr float kStep = 1 / 60.0f;
using Reason = PauseDirector::Reason;

// Plays the real game from its splash scene on and drives it through fingers, keys and frames.
// Each test starts at the menu; StartRace takes it to the countdown and UntilGo to the running
// race, in that order.
class PauseDirectorTest : public EngineFixture {
 protected:
  void SetUp() override {
    // These observer lists are static and outlive the scene, so callbacks left by an earlier test
    // could otherwise reach objects that are gone.
    PlayerAnimator::OnNewJump.Clear();
    PlayerAnimator::OnFinishingJump.Clear();
    TouchManager::OnBeganTouch.Clear();
    TouchManager::touchEvents.clear();
    PauseDirector::onChanged.Clear();
    GameParameters::Unload();
    Input::Reset();
    Screen::SetSize(720, 1280);
    Screen::SetSafeArea({0, 0, 720, 1280});
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Settings::Use(std::make_unique<MemorySettings>());
    auto events = std::make_unique<MemoryAnalytics>();
    analytics = events.get();
    Analytics::Use(std::move(events));
    Random::Seed(4);
    RegisterGameContent();
    engine.LoadSceneNow("0-Splash");
    // Three seconds for the splash to give way to the menu. StartRace taps the play button without
    // waiting for it, so it relies on this.
    Frames(180);
  }
  void TearDown() override {
    Input::Reset();
    // A test may subscribe a callback that refers to its own local variables. Those are gone by
    // now, so the list is emptied before the scene is torn down and could notify it.
    PauseDirector::onChanged.Clear();
    EngineFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  static Handle<Button> Find(const std::string& name) {
    for (auto& button : Engine::Get().FindAll<Button>())
      if (button->object().name == name) return button;
    return {};
  }
  // A tap at the centre of a button, as a finger makes it.
  void Tap(const std::string& name) {
    const Handle<Button> button = Find(name);
    ASSERT_TRUE(button) << name;
    const Rect r = button->GetComponent<UiRect>()->screenRect();
    // Press and release each get a frame of their own, so a tap always costs two frames. Tests
    // that compare the clock have to allow for them.
    Input::FingerDown(0, {r.x + r.width / 2, r.y + r.height / 2});
    Frames(1);
    Input::FingerUp(0);
    Frames(1);
  }
  // From the menu to the countdown of a race (the veil cleared).
  void StartRace() {
    Tap("ButtonPlay");
    // The limit of 600 frames, ten seconds, turns a race that never begins into a failed check and
    // not an endless loop.
    for (int i = 0; i < 600 && !PauseDirector::CanPause(); ++i) Frames(1);
    ASSERT_TRUE(PauseDirector::CanPause());
  }
  void UntilGo() {
    for (int i = 0; i < 600 && GameManager::instance->gameState != GameState::Game; ++i) Frames(1);
    ASSERT_EQ(GameManager::instance->gameState, GameState::Game);
  }
  static bool OverlayShown() {
    return PauseDirector::instance->overlay && PauseDirector::instance->overlay->activeInHierarchy();
  }
  static PlayerManager& Me() { return GameDirector::instance->playerManagerMe(); }
  // What a race shows of itself: the clock, every racer's place on the course, the countdown.
  static std::vector<double> RaceState() {
    // The clock is at index 0, followed by x, y and z for each racer, so index 3 is the z of the
    // first one. Tests read both by index, so new values belong at the end.
    std::vector<double> out{Engine::Get().time()};
    for (const auto& racer : GameDirector::instance->players) {
      const Vector3 p = racer->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    out.push_back(MenuDirector::instance->panelGame->text321->transform().localScale.x);
    return out;
  }
  MemoryAnalytics* analytics = nullptr;
};

TEST_F(PauseDirectorTest, OnlyARaceThatIsOnPauses) {
  EXPECT_FALSE(PauseDirector::Pause(Reason::Key)) << "the menu does not pause";
  EXPECT_FALSE(PauseDirector::IsPaused());
  StartRace();
  Frames(1);
  EXPECT_TRUE(PauseDirector::instance->buttonPause->object().activeInHierarchy());
  ASSERT_TRUE(PauseDirector::Pause(Reason::Button)) << "the countdown pauses";
  // The refused request must also leave the first reason in place, which is why Button is still
  // expected on the next line.
  EXPECT_FALSE(PauseDirector::Pause(Reason::Key)) << "already paused";
  EXPECT_EQ(PauseDirector::reason(), Reason::Button);
  PauseDirector::Resume();
  UntilGo();
  ASSERT_TRUE(PauseDirector::Pause(Reason::Host)) << "the race pauses";
  PauseDirector::Resume();
  PauseDirector::Resume();  // nothing when not paused
  EXPECT_FALSE(PauseDirector::IsPaused());
  GameDirector::instance->LoseGame();
  Frames(1);
  EXPECT_FALSE(PauseDirector::Pause(Reason::Key)) << "a race that is over does not pause";
  EXPECT_FALSE(PauseDirector::instance->buttonPause->object().activeInHierarchy());
}

TEST_F(PauseDirectorTest, NothingOfThePausedRaceMovesAndItCarriesOnWhereItStood) {
  StartRace();
  UntilGo();
  // The key is held down through the whole pause and released only at the end, so the racer has to
  // run on without a new press.
  Keyboard::KeyDown(Keyboard::Key::Up);  // running
  Frames(90);
  std::vector<bool> told;
  PauseDirector::onChanged.Subscribe([&](bool paused) { told.push_back(paused); });
  Tap("ButtonPause");
  ASSERT_TRUE(PauseDirector::IsPaused());
  EXPECT_EQ(PauseDirector::reason(), Reason::Button);
  EXPECT_TRUE(OverlayShown());
  EXPECT_FALSE(PauseDirector::instance->buttonPause->object().activeInHierarchy());
  // Taken after the tap, once the pause has begun, so the two frames of the tap are not mistaken
  // for movement.
  const std::vector<double> stood = RaceState();
  Frames(300);
  // Compared exactly, without a tolerance: five seconds of paused frames must not shift any value
  // at all.
  EXPECT_EQ(RaceState(), stood);
  // The shade is tapped: the race carries on from the same moment.
  Tap("ButtonResume");
  EXPECT_FALSE(PauseDirector::IsPaused());
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(engine.time(), stood[0]) << "the carrying-on tap's frames were paused ones";
  Frames(1);
  // The first frame after the pause adds one ordinary step. The five seconds spent paused must not
  // be caught up.
  EXPECT_NEAR(engine.time() - stood[0], kStep, 1e-6);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  Frames(30);
  EXPECT_GT(Me().transform().position().z, stood[3]) << "the held key runs again";
  Keyboard::KeyUp(Keyboard::Key::Up);
}

TEST_F(PauseDirectorTest, KeysPauseAndCarryOn) {
  StartRace();
  UntilGo();
  const struct {
    Keyboard::Key pause, resume;
  } cases[] = {{Keyboard::Key::Escape, Keyboard::Key::Escape},
               {Keyboard::Key::P, Keyboard::Key::Enter},
               {Keyboard::Key::Escape, Keyboard::Key::P}};
  for (const auto& c : cases) {
    // The key goes down and up again before the frame runs, so a press shorter than a frame has to
    // count as well.
    Keyboard::KeyDown(c.pause);
    Keyboard::KeyUp(c.pause);
    Frames(1);
    ASSERT_TRUE(PauseDirector::IsPaused());
    EXPECT_EQ(PauseDirector::reason(), Reason::Key);
    Frames(5);
    Keyboard::KeyDown(c.resume);
    Keyboard::KeyUp(c.resume);
    Frames(1);
    EXPECT_FALSE(PauseDirector::IsPaused());
  }
}

TEST_F(PauseDirectorTest, AHiddenPageOrALostFocusPausesAndTheRaceWaitsForThePlayer) {
  StartRace();
  UntilGo();
  engine.SetPaused(true);  // the page hidden, the window minimised
  EXPECT_EQ(PauseDirector::reason(), Reason::Hidden);
  // Ending the engine's pause does not end the race's own, which only Resume or the player can
  // lift.
  engine.SetPaused(false);
  Frames(10);
  EXPECT_TRUE(PauseDirector::IsPaused()) << "shown again, the overlay waits for a tap";
  EXPECT_TRUE(OverlayShown());
  // The race has to carry on before the focus is lost. While it is paused a second request is
  // refused, and the reason would stay Hidden.
  PauseDirector::Resume();
  engine.SetFocused(false);
  EXPECT_EQ(PauseDirector::reason(), Reason::FocusLost);
  engine.SetFocused(true);
  PauseDirector::Resume();
}

TEST_F(PauseDirectorTest, AFingerLiftedWhilePausedIsHeardToEndWhenTheRaceCarriesOn) {
  StartRace();
  UntilGo();
  Input::FingerDown(5, {360, 400});
  Frames(20);
  ASSERT_TRUE(Me().playerInput->readingTouch);
  ASSERT_TRUE(PauseDirector::Pause(Reason::Key));
  // The finger leaves while the race stands still. No frame runs between Resume and the checks
  // after it, so Resume itself has to deliver the end of the touch, or the racer would go on
  // following a finger that is no longer there.
  Input::FingerUp(5);
  Frames(10);
  PauseDirector::Resume();
  EXPECT_FALSE(Me().playerInput->readingTouch);
  EXPECT_TRUE(TouchManager::touchEvents.empty());
  Frames(5);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(PauseDirectorTest, TheMenuButtonGivesTheRaceUpAsALoss) {
  StartRace();
  UntilGo();
  Frames(60);
  // Read while the race is still on, because the record is looked up by this name after the return
  // to the menu.
  const std::string course = GameDirector::instance->CourseName();
  ASSERT_TRUE(PauseDirector::Pause(Reason::Key));
  Tap("ButtonMenu");
  for (int i = 0; i < 120; ++i) Frames(1);
  EXPECT_FALSE(PauseDirector::IsPaused());
  EXPECT_EQ(GameManager::instance->gameState, GameState::Menu);
  EXPECT_TRUE(MenuDirector::instance->panelMenu->object().activeInHierarchy());
  EXPECT_FALSE(MenuDirector::instance->panelGame->object().activeInHierarchy());
  // The hold on the clock has to go along with the race, or the menu and the next race would stand
  // still.
  EXPECT_FALSE(engine.timeHeld());
  const PlayerDirector& profile = *PlayerDirector::instance;
  EXPECT_EQ(profile.level, 1) << "no level for a race given up";
  EXPECT_EQ(profile.progress.records.at(course).races, 1);
  // The race given up is counted, but a best place of 0 shows that it brought no arrival.
  EXPECT_EQ(profile.progress.records.at(course).bestPlace, 0);
  int finished = 0, givenUp = 0;
  for (const auto& event : analytics->events) {
    // A true comparison adds 1. The name is tested first because the fields are constant here, and
    // reading a key that an event lacks is not allowed.
    finished += event.name == "game_finished" && event.fields["levelComplete"] == false;
    givenUp += event.name == "game_given_up";
  }
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(givenUp, 1);
  // A new race from the menu plays as any other.
  StartRace();
  UntilGo();
}

TEST_F(PauseDirectorTest, TabRingsTheReachableButtonsAndEnterClicksOne) {
  StartRace();
  ASSERT_TRUE(PauseDirector::Pause(Reason::Key));
  Frames(1);
  std::vector<std::string> round;
  // The list comes in the order Tab walks through it, so the comparison below checks the order as
  // well as the choice of buttons.
  for (const Handle<Button>& button : KeyboardFocus::Reachable()) round.push_back(button->object().name);
  // Over the race only the overlay's controls, top to bottom and left to
  // right (the shade a tap anywhere clicks is no stop of its own); the pause
  // button beneath is out of reach.
  EXPECT_EQ(round, (std::vector<std::string>{"SwitchSOUND", "SwitchMUSIC", "ButtonMenu"}));
  Keyboard::KeyDown(Keyboard::Key::Tab);
  Keyboard::KeyUp(Keyboard::Key::Tab);
  Frames(1);
  ASSERT_TRUE(KeyboardFocus::HasFocus());
  EXPECT_EQ(KeyboardFocus::focused()->object().name, "SwitchSOUND");
  // Read beforehand and compared afterwards, so the test does not depend on whether sound starts
  // on or off.
  const bool soundOn = SoundSettings::IsOn(SoundSettings::Switch::Sound);
  // Without a focused control, Enter carries the race on. With the ring on a switch it must act on
  // that switch alone, so the race has to be still paused afterwards.
  Keyboard::KeyDown(Keyboard::Key::Enter);
  Keyboard::KeyUp(Keyboard::Key::Enter);
  Frames(1);
  EXPECT_NE(SoundSettings::IsOn(SoundSettings::Switch::Sound), soundOn)
      << "Enter flips the switch in the ring";
  EXPECT_TRUE(PauseDirector::IsPaused()) << "and does not carry on";
}

}  // namespace
}  // namespace hop
