// The race's panels as the game builds them: the in-race panel's set-up and
// start sequence, the progress bar, the debug slider and the tutorial hand,
// the punching coin counter, the finish and loss panels with their delayed
// buttons, and the way from a result panel into one new race, driven by
// taps through the input router on a notched phone screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/input/PlayerInput.h"
#include "game/input/TouchManager.h"
#include "game/look/ColorManager.h"
#include "game/look/ColorPalette.h"
#include "game/scenes/RacePanelsBuilder.h"
#include "game/sound/SoundSettings.h"
#include "game/ui/DeviceManager.h"
#include "game/ui/FingerSwipeAnim.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelTopGame.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/ParticleEffect.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "tests/support/RacerScene.h"

namespace hop {
namespace {

using testing::kFrame;

// A 9:19.5 phone with a notch band at the top and a system bar at the bottom.
constexpr int kWidth = 1080, kHeight = 2340, kNotchTop = 120, kNotchBottom = 60;

// Builds the panels with the game's own builder around a small race, so a test can call a panel
// directly or go through the director and taps. The base scene supplies the engine, manager,
// director and camera, and SetUp adds the profile, input router, canvas, menu and loading panel
// before the race itself.
class RacePanelsTest : public testing::RacerScene {
 protected:
  void SetUp() override {
    RacerScene::SetUp();
    Input::Reset();
    Settings::Use(std::make_unique<MemorySettings>());
    auto sink = std::make_unique<MemoryAnalytics>();
    // The raw pointer is taken before the move, because afterwards the unique_ptr is empty.
    // Analytics owns the sink; the tests only read its events.
    analytics = sink.get();
    Analytics::Use(std::move(sink));
    Screen::SetSize(kWidth, kHeight);
    // The safe area starts 60 pixels above the bottom and is 2340 - 120 - 60 = 2160 high, so its
    // top edge is at 2220. The layout test checks the panels against these two edges.
    Screen::SetSafeArea({0, kNotchBottom, kWidth, kHeight - kNotchTop - kNotchBottom});
    Screen::SetOrientation(ScreenOrientation::Portrait);

    Scene& scene = engine.ActiveScene();
    manager->loadFromInit = true;  // the menu is set up by start-up, not here
    profile = &scene.CreateObject("Profile").AddComponent<PlayerDirector>();
    ColorManager& palettes = scene.CreateObject("Palettes").AddComponent<ColorManager>();
    for (const char* name : {"Day", "Dusk"}) {
      palettes.palettes.push_back(std::make_shared<ColorPalette>());
      palettes.palettes.back()->name = name;
    }
    scene.CreateObject("Device").AddComponent<DeviceManager>();
    scene.CreateObject("Input").AddComponent<UiInput>();
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<UiRect>();
    // The menu has to exist before the builder runs, since the builder takes it by reference. The
    // loading panel is created after the race panels, as a later child of the same canvas, which
    // puts it over them.
    menu = &scene.CreateObject("MenuDirector").AddComponent<MenuDirector>();
    panels = BuildRacePanels(scene, canvas, *menu);
    menu->panelLoading = &AddLoadingPanel(scene, canvasObject);

    AddRace(scene);
  }
  void TearDown() override {
    Input::Reset();
    // Installs a fresh sink so that later tests do not add to this one's events. The `analytics`
    // pointer refers to the replaced sink and must not be read after this.
    Analytics::Use(std::make_unique<MemoryAnalytics>());
    RacerScene::TearDown();
  }

  // A full-screen fading veil on top of the race panels.
  static PanelTransitions& AddLoadingPanel(Scene& scene, SceneObject& canvas) {
    SceneObject& o = scene.CreateObject("PanelLoading", &canvas.transform());
    o.AddComponent<UiRect>();
    o.AddComponent<Image>();
    PanelTransitions& loading = o.AddComponent<PanelTransitions>();
    loading.panelFade = &o.AddComponent<FadingGroup>();
    loading.typeShow = PanelTransitions::TypeTransitions::Fade;
    loading.typeHide = PanelTransitions::TypeTransitions::Fade;
    // The next-race test relies on this value: it waits 0.3 s after a tap, just longer than the
    // veil's fade in.
    loading.FadeTime = 0.25f;
    o.SetActive(false);
    return loading;
  }

  // One level on a long floor, the main player and the race camera.
  void AddRace(Scene& scene) {
    SceneObject& race = scene.CreateObject("Race");
    director->gameScene = &race;
    director->SetEnabled(true);
    AddFloor(-5, 200);
    SceneObject& levelObject = scene.CreateObject("Level", &race.transform());
    LevelManager& level = levelObject.AddComponent<LevelManager>();
    Transform& spawn = scene.CreateObject("Spawn", &levelObject.transform()).transform();
    level.listSpawns.emplace_back(&spawn);
    level.exitZone = &scene.CreateObject("Exit", &levelObject.transform()).transform();
    // The exit at z 100 sets the scale of the progress: with the start at z 0, a racer at z 50 is
    // at 0.5 and one at z 130 is at 1.3.
    level.exitZone->SetPosition(Vector3(0, 0, 100));
    director->listLevels.emplace_back(&level);
    PlayerManager& me = AddRacer("Me");
    director->players.emplace_back(&me);
    camera->cameraObj = &scene.CreateObject("CameraObject").transform();
    camera->target = &me.transform();
  }

  // Each race set-up is recognised by its "game_started" event. The count runs from the start of
  // the test, so a test that sets up several races compares it with a value taken beforehand.
  int RacesSetUp() const {
    int count = 0;
    for (const AnalyticsEvent& event : analytics->events) count += event.name == "game_started";
    return count;
  }
  // The element's object must carry a UiRect, as the result is dereferenced without a check. The
  // point is in screen pixels, ready to be passed to Input or to a hit test.
  static Vector2 Centre(const Component& element) {
    const Rect r = element.GetComponent<UiRect>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // A frame runs between press and release so that the router sees two separate events, and
  // another lets it handle the release. A tap therefore moves the race and its timers on by two
  // frames.
  void Tap(const Component& element) {
    Input::FingerDown(0, Centre(element));
    engine.Frame(kFrame);
    Input::FingerUp(0);
    engine.Frame(kFrame);
  }
  // The race ends with the main player arriving first.
  void FinishRace() {
    // The player is entered as finished before the race is closed, which gives the finish panel
    // its place to show: "#1" in the test of a finished race.
    director->FinishPlayer(*director->players.at(0));
    director->GameOver();
  }

  PanelGame& game() const { return *panels.panelGame; }
  PanelTopGame& top() const { return *panels.panelTopGame; }
  PanelGameOver& gameOver() const { return *panels.panelGameOver; }
  PanelLose& lose() const { return *panels.panelLose; }

  MemoryAnalytics* analytics = nullptr;
  PlayerDirector* profile = nullptr;
  MenuDirector* menu = nullptr;
  RacePanels panels;
};

// Seconds after set-up by which the race is live, nothing covering it.
constexpr float kLive = PanelGame::kGoAfter + 0.05f;

TEST_F(RacePanelsTest, SetupFillsTheTextsAndOpensTheRaceAfterTheStartDelay) {
  profile->level = 4;
  GameParameters::Instance().speedDrag = 600;  // a gain as large as the authored one
  game().Setup();
  EXPECT_FLOAT_EQ(GameParameters::Instance().speedDrag, 600) << "the slider must not clamp the gain it shows";
  EXPECT_EQ(game().levelText->text, "4");
  EXPECT_EQ(game().levelNextText->text, "5");
  EXPECT_EQ(game().scrollbarProgress->value(), 0);
  EXPECT_EQ(game().text321->transform().localScale, Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(game().sliderDebug->value(), GameParameters::Instance().speedDrag);
  EXPECT_TRUE(game().finger->object().activeSelf());
  EXPECT_TRUE(game().arrowTwoWays->object().activeSelf());

  EXPECT_EQ(manager->gameState, GameState::Menu);
  // Once the race shows, 3, 2, 1 each a beat, then GO! and the race is live.
  Run(0.15f);
  EXPECT_EQ(game().text321->transform().localScale, Vector3(0, 0, 0)) << "no count before the start delay";
  for (const char* beat : {"3", "2", "1"}) {
    Run(PanelGame::kBeat / 2);
    EXPECT_EQ(game().text321->text, beat);
    EXPECT_GT(game().text321->transform().localScale.x, 0.5f) << beat;
    EXPECT_EQ(manager->gameState, GameState::Menu) << "nothing moves before GO (at " << beat << ")";
    Run(PanelGame::kBeat / 2);
  }
  Run(0.1f);
  EXPECT_EQ(game().text321->text, "GO!");
  EXPECT_EQ(manager->gameState, GameState::Game);
  Run(PanelGame::kGoShown + 0.4f);
  EXPECT_NEAR(game().text321->transform().localScale.x, 0, 1e-4f) << "GO! goes away";
}

// Under the loading veil the count waits: it starts once the race shows.
TEST_F(RacePanelsTest, TheCountdownWaitsForTheVeilToClear) {
  PanelTransitions& loading = *menu->panelLoading;
  loading.object().SetActive(true);
  loading.panelFade->alpha = 1;
  game().Setup();
  Run(PanelGame::kGoAfter + 0.5f);
  EXPECT_EQ(manager->gameState, GameState::Menu);
  EXPECT_EQ(game().text321->transform().localScale, Vector3(0, 0, 0));
  loading.Hide(0);
  Run(loading.FadeTime + PanelGame::kCountFrom * PanelGame::kBeat + 0.1f);
  EXPECT_EQ(manager->gameState, GameState::Game);
}

TEST_F(RacePanelsTest, PlacesReadAsOrdinals) {
  struct Case {
    int place;
    const char* text;
  };
  for (const Case c :
       {Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"}, Case{12, "12th"},
        Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{101, "101st"}})
    EXPECT_EQ(PanelGame::Ordinal(c.place), c.text);
}

// The place shows from the first frame of the race and pops when it
// changes; the marks stand at each racer's progress, clamped to the bar.
TEST_F(RacePanelsTest, ThePlaceShowsAndPopsOnAChangeAndTheMarksFollowProgress) {
  game().Setup();
  Run(kLive);
  game().ShowStandings(2, {0.5f, 0.7f, -0.2f, 1.4f});
  EXPECT_EQ(game().textPlace->text, "2nd");
  EXPECT_EQ(game().textPlace->transform().localScale, Vector3(1, 1, 1));
  const float expected[] = {0.5f, 0.7f, 0, 1};
  ASSERT_EQ(game().progressMarks.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(game().progressMarks[static_cast<std::size_t>(i)]->anchorMin.x, expected[i]) << i;
  game().ShowStandings(1, {0.8f, 0.7f, 0, 1});
  EXPECT_EQ(game().textPlace->text, "1st");
  float largest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    engine.Frame(kFrame);
    largest = std::max(largest, game().textPlace->transform().localScale.x);
  }
  EXPECT_GT(largest, 1.1f) << "a change pops";
  EXPECT_NEAR(game().textPlace->transform().localScale.x, 1, 1e-3f);
  // Fewer racers than marks: the spare ones leave the bar.
  game().ShowStandings(1, {0.8f, 0.7f});
  EXPECT_FALSE(game().progressMarks[3]->object().activeSelf());
  // A new race starts with nothing of the last one's run on the bar.
  game().Setup();
  EXPECT_EQ(game().scrollbarProgress->size(), 0);
  EXPECT_EQ(game().textPlace->text, "");
  EXPECT_EQ(game().progressMarks[1]->anchorMin.x, 0);
}

TEST_F(RacePanelsTest, StartSequenceRunsWhileThePanelIsInactive) {
  ASSERT_FALSE(game().object().activeInHierarchy());
  game().Setup();
  Run(kLive);
  EXPECT_EQ(manager->gameState, GameState::Game);
}

// The director writes the progress as it is; the bar's handle cannot be
// smaller than empty nor larger than full.
TEST_F(RacePanelsTest, ProgressBarSizeFollowsTheDirectorsProgress) {
  director->Setup();
  Run(kLive);
  ASSERT_EQ(manager->gameState, GameState::Game);
  PlayerManager& me = *director->players.at(0);
  struct Case {
    float z;
    float progress;
    float size;
  };
  for (const Case c :
       {Case{0, 0, 0}, Case{50, 0.5f, 0.5f}, Case{100, 1, 1}, Case{-20, -0.2f, 0}, Case{130, 1.3f, 1}}) {
    me.transform().SetPosition(Vector3(0, me.transform().position().y, c.z));
    engine.Frame(kFrame);
    EXPECT_NEAR(director->Progress(), c.progress, 0.05f) << "z " << c.z;
    EXPECT_NEAR(game().scrollbarProgress->size(), std::clamp(director->Progress(), 0.0f, 1.0f), 1e-6f)
        << "z " << c.z;
    EXPECT_NEAR(game().scrollbarProgress->size(), c.size, 0.05f) << "z " << c.z;
  }
}

TEST_F(RacePanelsTest, UpdatePercentProgressSetsTheHandleSize) {
  // These values are exact in binary, so they can be compared without a tolerance.
  for (const float value : {0.0f, 0.25f, 1.0f}) {
    game().UpdatePercentProgress(value);
    EXPECT_EQ(game().scrollbarProgress->size(), value);
  }
}

TEST_F(RacePanelsTest, DebugSliderStoresTwoDecimalsAsSpeedDrag) {
  struct Case {
    float slider;
    float stored;
    const char* text;
  };
  // SetValue stores the gain within the call, with no frame needed. 0.456 is rounded to 0.46 in
  // both the parameter and the text, while 12 and 2.5 show that the text carries no trailing
  // zeros.
  for (const Case c : {Case{0.456f, 0.46f, "Slider: 0.46"}, Case{0.35f, 0.35f, "Slider: 0.35"},
                       Case{12, 12, "Slider: 12"}, Case{2.5f, 2.5f, "Slider: 2.5"}}) {
    game().sliderDebug->SetValue(c.slider);
    EXPECT_FLOAT_EQ(GameParameters::Instance().speedDrag, c.stored) << c.slider;
    EXPECT_EQ(game().sliderText->text, c.text);
  }
}

TEST_F(RacePanelsTest, HideHandTutorialEndsTheHandAndTheArrow) {
  game().Setup();
  // Gives the hand and arrow animations time to be under way, so the hide is tested against
  // running animations.
  Run(0.1f);
  game().HideHandTutorial();
  EXPECT_FALSE(game().finger->object().activeSelf());
  EXPECT_FALSE(game().arrowTwoWays->object().activeSelf());
}

TEST_F(RacePanelsTest, CoinCounterCountsUpAndShowsTheCeiling) {
  profile->coins = 10;
  top().Setup();
  EXPECT_EQ(top().textCoins->text, "10");
  struct Case {
    float amount;
    const char* shown;
  };
  // The counter keeps the fraction and rounds up only for display: 10 + 1 = 11, + 0.2 = 11.2 shown
  // as 12, + 0.8 = 12 still shown as 12, + 5 = 17. Rounding the stored total at each step would
  // give 13 at the third coin.
  for (const Case c : {Case{1, "11"}, Case{0.2f, "12"}, Case{0.8f, "12"}, Case{5, "17"}}) {
    top().AddCoins(c.amount);
    EXPECT_EQ(top().textCoins->text, c.shown) << c.amount;
  }
  profile->coins = 3;
  top().Setup();
  EXPECT_EQ(top().textCoins->text, "3") << "each set-up starts from the profile";
}

TEST_F(RacePanelsTest, EachCoinPunchesTheCounterFromScaleOne) {
  profile->coins = 10;
  top().Setup();
  Transform& counter = top().textCoins->transform();
  top().AddCoins(1);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_NE(counter.localScale, Vector3(1, 1, 1)) << "punching";
  // A second coin within the punch restarts it from rest.
  top().AddCoins(1);
  EXPECT_EQ(counter.localScale, Vector3(1, 1, 1));
  EXPECT_EQ(top().textCoins->text, "12");
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_NE(counter.localScale, Vector3(1, 1, 1));
  Run(kLive);
  EXPECT_NEAR(counter.localScale.x, 1, 1e-5f);
}

TEST_F(RacePanelsTest, NoConfettiForAPlayerWhoTurnedMotionOff) {
  SoundSettings::Set(SoundSettings::Switch::Motion, false);
  gameOver().Setup(1, 7, 1);
  EXPECT_FALSE(gameOver().confetiFX->isPlaying());
  EXPECT_EQ(gameOver().textPosition->text, "#1") << "the rest of the panel is as ever";
  SoundSettings::Set(SoundSettings::Switch::Motion, true);
  gameOver().Setup(1, 7, 1);
  EXPECT_TRUE(gameOver().confetiFX->isPlaying());
}

TEST_F(RacePanelsTest, FinishPanelShowsPositionCoinsAndConfettiThenItsButton) {
  struct Case {
    int position;
    int coins;
    const char* positionText;
    const char* coinsText;
    const char* face;
    bool gold;
    const char* title;
    bool confetti;  // for a win or the podium only
  };
  for (const Case c : {Case{1, 7, "#1", "7", "Emojis/StarEyes", true, "YOU WIN!", true},
                       Case{3, 0, "#3", "0", "Emojis/Sweat", false, "3rd PLACE!", true},
                       Case{4, 2, "#4", "2", "Emojis/Cry", false, "4th place", false}}) {
    gameOver().Setup(c.position, c.coins, 1);
    EXPECT_EQ(gameOver().textPosition->text, c.positionText);
    EXPECT_EQ(gameOver().textCoins->text, c.coinsText);
    EXPECT_EQ(gameOver().imageFace->sprite.name, c.face);
    EXPECT_EQ(gameOver().textPosition->color == gameOver().winColor, c.gold) << c.positionText;
    EXPECT_NE(gameOver().winColor, gameOver().placeColor);
    EXPECT_EQ(gameOver().confetiFX->isPlaying(), c.confetti) << c.positionText;
    EXPECT_EQ(gameOver().textTitle->text, c.title);
    EXPECT_FALSE(gameOver().buttonNext->activeSelf());
    EXPECT_FALSE(gameOver().object().activeSelf()) << "the show waits for its delay";
    Run(1.05f);
    EXPECT_TRUE(gameOver().object().activeSelf());
    Run(1.35f);
    EXPECT_FALSE(gameOver().buttonNext->activeSelf()) << "not before 2.5 s";
    Run(0.15f);
    EXPECT_TRUE(gameOver().buttonNext->activeInHierarchy());
    gameOver().Hide(true, 0);
    gameOver().object().SetActive(false);
  }
}

TEST_F(RacePanelsTest, FinishedRaceShowsThePlaceAndTheRaceCoinsOnly) {
  profile->coins = 40;
  director->Setup();
  Run(kLive);
  director->AddCollectable(2);
  director->AddCollectable(3);
  FinishRace();
  EXPECT_EQ(gameOver().textPosition->text, "#1");
  EXPECT_EQ(gameOver().textCoins->text, "5");
  EXPECT_EQ(top().textCoins->text, "45");
}

TEST_F(RacePanelsTest, LossPanelShowsItsButtonAfterHalfASecondMore) {
  lose().Setup(1);
  EXPECT_FALSE(lose().buttonNext->activeSelf());
  // The panel is due at 1 s and its button at 1.5 s; the runs stop at 1.05 and 1.55 s.
  Run(1.05f);
  EXPECT_TRUE(lose().object().activeSelf());
  EXPECT_FALSE(lose().buttonNext->activeSelf());
  Run(0.5f);
  EXPECT_TRUE(lose().buttonNext->activeInHierarchy());
}

TEST_F(RacePanelsTest, LayoutKeepsTheEdgeBarsClearOfTheNotchAndTheSystemBar) {
  game().Show(0);
  top().Show(0);
  gameOver().Show(0);
  // Brings the button up directly, without waiting for the panel's button delay, so that its
  // rectangle can be checked with the others.
  gameOver().ShowButtons();
  Run(0.5f);
  const float safeTop = kHeight - kNotchTop;
  for (const Component* element :
       {static_cast<const Component*>(&*top().textCoins), static_cast<const Component*>(&*game().levelText),
        static_cast<const Component*>(&*game().scrollbarProgress)}) {
    const Rect r = element->GetComponent<UiRect>()->screenRect();
    EXPECT_LE(r.yMax(), safeTop) << element->object().name;
    EXPECT_GT(r.height, 0) << element->object().name;
  }
  const Rect button = panels.buttonNextGameOver->GetComponent<UiRect>()->screenRect();
  EXPECT_GE(button.y, kNotchBottom);
  EXPECT_GT(button.width, 0);
  const Rect coins = top().textCoins->GetComponent<UiRect>()->screenRect();
  const Rect level = game().levelText->GetComponent<UiRect>()->screenRect();
  // Screen y grows upwards, so the level bar's top edge must not pass the coin bar's bottom edge.
  // One pixel is allowed for rounding.
  EXPECT_LE(level.yMax(), coins.y + 1) << "the level bar sits under the coin bar";
}

// The next-race button, tapped through the router: once, twice in a row,
// and again while the panel fades out. Each way sets up exactly one race.
TEST_F(RacePanelsTest, NextRaceButtonTapsSetUpExactlyOneRace) {
  enum class Taps { Once, DoubleTap, AgainWhileFadingOut };
  for (const Taps taps : {Taps::Once, Taps::DoubleTap, Taps::AgainWhileFadingOut}) {
    director->Setup();
    Run(kLive);
    FinishRace();
    Run(2.6f);
    Button& next = *panels.buttonNextGameOver;
    ASSERT_TRUE(next.IsInteractable());
    const int before = RacesSetUp();

    Tap(next);
    if (taps == Taps::DoubleTap) Tap(next);
    EXPECT_EQ(manager->gameState, GameState::GameOver) << "the race waits for the loading panel";
    EXPECT_EQ(gameOver().confetiFX->particleCount(), 0u);
    Run(0.3f);  // the loading panel's show ends
    EXPECT_EQ(RacesSetUp(), before + 1);
    if (taps == Taps::AgainWhileFadingOut) {
      // The finish panel went under the veil: once the veil has gone
      // nothing of it is left to tap.
      while (menu->panelLoading->object().activeSelf()) engine.Frame(kFrame);
      ASSERT_FALSE(gameOver().object().activeSelf());
      ASSERT_NE(UiInput::HitTest(Centre(next)).control, Handle<Control>(next));
      Tap(next);
    }
    Run(0.7f + PanelGame::kGoAfter);
    EXPECT_EQ(RacesSetUp(), before + 1);
    EXPECT_EQ(manager->gameState, GameState::Game);
    EXPECT_FALSE(gameOver().object().activeSelf());
    EXPECT_FALSE(menu->panelLoading->object().activeSelf());
  }
  EXPECT_EQ(Log::ErrorCount(), 0u) << (Log::ErrorCount() ? Log::LinesOf(LogLevel::Error).back() : "");
}

// Every racer's row, in race order: place, name, time; the main player's
// row stands out; a row for nobody stays hidden.
TEST_F(RacePanelsTest, TheFinishPanelListsTheStandings) {
  gameOver().Setup(2, 0, 1);
  gameOver().ShowStandings(
      {{1, "Juno", "21.4 s", false}, {2, "You", "22.0 s", true}, {3, "Pip", "93%", false}});
  const auto& rows = gameOver().standingRows;
  ASSERT_GE(rows.size(), 4u);
  const char* places[] = {"1st", "2nd", "3rd"};
  const char* names[] = {"Juno", "You", "Pip"};
  const char* times[] = {"21.4 s", "22.0 s", "93%"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(rows[i].row->activeSelf()) << i;
    EXPECT_EQ(rows[i].place->text, places[i]);
    EXPECT_EQ(rows[i].name->text, names[i]);
    EXPECT_EQ(rows[i].time->text, times[i]);
    EXPECT_EQ(rows[i].strip->color == gameOver().myRowColor, i == 1) << i;
  }
  EXPECT_FALSE(rows[3].row->activeSelf());
  // The race director fills them from its standings at the finish.
  director->Setup();
  Run(kLive);
  FinishRace();
  EXPECT_TRUE(rows[0].row->activeSelf());
  EXPECT_EQ(rows[0].place->text, "1st");
  EXPECT_EQ(rows[0].name->text, profile->nickname);
  EXPECT_TRUE(rows[0].time->text.ends_with(" s")) << rows[0].time->text;
  EXPECT_FALSE(rows[1].row->activeSelf());
}

TEST_F(RacePanelsTest, LossButtonTapStartsTheNextRace) {
  director->Setup();
  Run(kLive);
  director->LoseGame();
  Run(1.6f);
  const int before = RacesSetUp();
  Tap(*panels.buttonNextLose);
  Tap(*panels.buttonNextLose);
  Run(1.0f + PanelGame::kGoAfter);
  EXPECT_EQ(RacesSetUp(), before + 1);
  EXPECT_EQ(manager->gameState, GameState::Game);
  EXPECT_FALSE(lose().object().activeSelf());
}

// The progress bar is drawn filled as far as the progress: the fill's
// rectangle spans that fraction of the track, from its left end.
TEST_F(RacePanelsTest, TheProgressFillIsAsWideAsTheProgress) {
  game().Show(0);
  director->Setup();
  Run(kLive);
  PlayerManager& me = *director->players.at(0);
  const UiRect& track = *game().scrollbarProgress->GetComponent<UiRect>();
  const UiRect& fill = *game().scrollbarProgress->handleRect;
  for (const float z : {10.0f, 45.0f, 90.0f}) {
    me.transform().SetPosition(Vector3(0, me.transform().position().y, z));
    engine.Frame(kFrame);
    const float progress = std::clamp(director->Progress(), 0.0f, 1.0f);
    EXPECT_NEAR(fill.screenRect().width, track.screenRect().width * progress, 0.5f) << "z " << z;
    EXPECT_NEAR(fill.screenRect().x, track.screenRect().x, 0.5f) << "z " << z;
  }
}

// The tutorial hand slides on screen between its two points: within one
// swipe it crosses at least a third of the screen.
TEST_F(RacePanelsTest, TheTutorialHandSlidesAcrossTheScreen) {
  game().Show(0);
  game().Setup();
  const UiRect& hand = *game().finger->icon->GetComponent<UiRect>();
  engine.Frame(kFrame);
  const float start = hand.screenPivot().x;
  float lowest = start, highest = start;
  const FingerSwipeAnim& anim = *game().finger;
  // The time covers one whole wait and swipe, with 0.1 s to spare, so the extremes include both
  // ends of the hand's path. A third of the 1080-pixel screen is 360 pixels.
  for (float t = 0; t < anim.waitDuration + anim.swipeDuration + 0.1f; t += kFrame) {
    engine.Frame(kFrame);
    lowest = std::min(lowest, hand.screenPivot().x);
    highest = std::max(highest, hand.screenPivot().x);
  }
  EXPECT_GE(highest - lowest, kWidth / 3.0f);
  EXPECT_GE(hand.screenRect().x, 0);
  EXPECT_LE(hand.screenRect().xMax(), kWidth);
}

// The loss panel says who fell, with a face for whose fall it was.
TEST_F(RacePanelsTest, TheLossPanelNamesTheRacerThatFell) {
  PlayerManager& juno = AddRacer("Opponent");
  director->Setup();
  juno.nameText->text = "Juno";
  Run(kLive);
  struct Case {
    PlayerManager* fallen;
    const char* shown;
    const char* face;
  } cases[] = {{&juno, "Juno fell!", "Emojis/Scream"},
               {director->players.at(0).Raw(), "You fell!", "Emojis/Dizzy"}};
  for (const Case& c : cases) {
    director->LoseGame(*c.fallen);
    Run(1.2f);
    EXPECT_TRUE(lose().object().activeSelf());
    EXPECT_EQ(lose().textTitle->text, c.shown);
    EXPECT_EQ(lose().imageFace->sprite.name, c.face);
    // The names above the racers leave the race beneath the panel.
    for (const auto& racer : director->players)
      EXPECT_FALSE(racer->nameText->object().activeSelf()) << racer->nameText->text << " over the loss panel";
    lose().Hide(true, 0);
    manager->gameState = GameState::Game;
  }
  director->Setup();
  for (const auto& racer : director->players)
    EXPECT_TRUE(racer->nameText->object().activeSelf()) << "the next race shows " << racer->nameText->text;
}

// Outside developer mode the drag-gain slider is not on screen: a thumb
// that starts where it would be steers the racer and tunes nothing.
TEST_F(RacePanelsTest, ADragFromTheBottomBandSteersAndLeavesTheGainAlone) {
  // The class-wide touch lists outlive every scene: start them empty.
  TouchManager::OnBeganTouch.Clear();
  TouchManager::touchEvents.clear();
  engine.ActiveScene().CreateObject("Touches").AddComponent<TouchManager>();
  game().Show(0);
  director->Setup();
  Run(kLive);
  ASSERT_EQ(manager->gameState, GameState::Game);
  EXPECT_FALSE(game().sliderDebug->object().activeInHierarchy());
  const float gain = GameParameters::Instance().speedDrag;
  PlayerManager& me = *director->players.at(0);
  const Vector2 from{kWidth * 0.3f, kNotchBottom + 40.0f};
  EXPECT_FALSE(UiInput::HitTest(from).control) << "nothing takes a touch there";
  Input::FingerDown(0, from);
  engine.Frame(kFrame);
  EXPECT_TRUE(me.keepWalking) << "the press reached the racer";
  for (int i = 1; i <= 10; ++i) {
    Input::FingerMove(0, from + Vector2(30.0f * static_cast<float>(i), 0));
    engine.Frame(kFrame);
  }
  EXPECT_GT(me.playerInput->dragInput.x, 0) << "the drag steers";
  Input::FingerUp(0);
  engine.Frame(kFrame);
  EXPECT_EQ(GameParameters::Instance().speedDrag, gain);
  TouchManager::OnBeganTouch.Clear();
  TouchManager::touchEvents.clear();
}

}  // namespace
}  // namespace hop
