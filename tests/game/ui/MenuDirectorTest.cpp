// The main menu built as the game builds it, driven by taps through the
// input router: set-up from the profile, play through the loading panel into
// one race however often it is tapped, the rename round trip, the layout on
// phone screens with and without a notch, and the tuning panel's button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameDirector.h"
#include "game/flow/LevelManager.h"
#include "game/input/DebugMenu.h"
#include "game/look/CameraFollow.h"
#include "game/look/ColorManager.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/SaveNoticeBuilder.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelGameOver.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelTopGame.h"
#include "game/ui/SaveNotice.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/support/MenuScene.h"

namespace hop {
namespace {

using Transition = PanelTransitions::TypeTransitions;

// Counts race set-ups where the race reaches its panels.
struct CountingDirector : GameDirector {
  // Grows by one per SetupPanelGame call. The override does not call the base version, so the
  // panel's own set-up and countdown do not run through it.
  int races = 0;
  void SetupPanelGame() override { ++races; }
  // Left empty so that starting a race does not fill the coin bar.
  void SetupPanelTopGame() override {}
};

// Fixture for the whole menu. AddBeforeMenu creates the race, its director and its panels, Wire
// hands those panels to the menu director, and BuildAndSetUp runs the steps in the order they
// need. Tests that must change the profile or the state before set-up call the steps themselves.
class MenuDirectorTest : public MenuScene {
 protected:
  MenuDirectorTest() { RegisterGameContent(); }  // the racer model template

  void AddBeforeMenu(Scene& scene, Canvas& canvas) override {
    scene.CreateObject("Colors").AddComponent<ColorManager>().palettes.push_back(
        std::make_shared<ColorPalette>());
    // The level and the racer are children of this object, so switching it off as gameScene takes
    // both out of the active scene at once.
    SceneObject& race = scene.CreateObject("Race");
    SceneObject& level = scene.CreateObject("Level", &race.transform());
    LevelManager& layout = level.AddComponent<LevelManager>();
    layout.listSpawns.emplace_back(&scene.CreateObject("Spawn", &level.transform()).transform());
    layout.exitZone = &scene.CreateObject("Exit", &level.transform()).transform();
    layout.exitZone->SetPosition({0, 0, 50});
    SceneObject& me = scene.CreateObject("Me", &race.transform());
    PlayerManager& racer = me.AddComponent<PlayerManager>();
    racer.nameText = &scene.CreateObject("Name", &me.transform()).AddComponent<Label3D>();
    racer.playerAnimator = &me.AddComponent<PlayerAnimator>();
    racer.collectableFX = &scene.CreateObject("CoinFX", &me.transform()).AddComponent<ParticleEffect>();
    racer.ballVFX = &scene.CreateObject("BallFX", &me.transform()).AddComponent<ParticleEffect>();
    racer.trampolineVFX = &scene.CreateObject("TrampolineFX", &me.transform()).AddComponent<ParticleEffect>();
    auto& camera = scene.CreateObject("Rig").AddComponent<CameraFollow>();
    camera.cameraObj = &scene.CreateObject("Camera").transform();
    camera.target = &me.transform();

    // Kept as the derived type, because the tests read its races counter.
    gameDirector = &scene.CreateObject("GameDirector").AddComponent<CountingDirector>();
    gameDirector->gameScene = &race;
    gameDirector->players.emplace_back(&racer);
    gameDirector->listLevels.emplace_back(&layout);

    panelGame = &RacePanel<PanelGame>(scene, canvas, "PanelGame");
    panelTopGame = &RacePanel<PanelTopGame>(scene, canvas, "PanelTopGame");
    panelGameOver = &RacePanel<PanelGameOver>(scene, canvas, "PanelGameOver");
    panelLose = &RacePanel<PanelLose>(scene, canvas, "PanelLose");
    // Inactive from the start, so a test can tell that set-up does not bring it up.
    panelLose->object().SetActive(false);
  }
  // Builds a bare panel of type P: a rectangle, the panel component and the fading group its
  // transitions work on. Show and hide both use Fade, so the group must be assigned before either
  // is run.
  template <class P>
  P& RacePanel(Scene& scene, Canvas& canvas, const std::string& name) {
    SceneObject& o = scene.CreateObject(name, &canvas.transform());
    o.AddComponent<UiRect>();
    P& panel = o.AddComponent<P>();
    panel.panelFade = &o.AddComponent<FadingGroup>();
    panel.typeShow = panel.typeHide = Transition::Fade;
    return panel;
  }
  // The menu's wiring, which the layout does once the director exists.
  void Wire() {
    // Run this after Build, which creates the director, and before Setup, which hides race panels
    // through these references.
    director->panelGame = panelGame;
    director->panelTopGame = panelTopGame;
    director->panelGameOver = panelGameOver;
    director->panelLose = panelLose;
  }
  // A test that calls this more than once must call Relaunch in between, as the rename and layout
  // loops do.
  void BuildAndSetUp(PhoneScreen screen = {}) {
    Build(screen);
    Wire();
    director->Setup();
    Run(1);
  }
  PanelMenu& menu() { return *panels.panelMenu; }
  // Joins the logged errors into one failure message, since the bare count would not say what went
  // wrong.
  static std::string Errors() {
    std::string all;
    for (const std::string& line : Log::LinesOf(LogLevel::Error)) all += line + "\n";
    return all;
  }
  PanelTransitions& loading() { return *panels.panelLoading; }

  // Null until AddBeforeMenu has run; Wire and the tests dereference or pass on these without
  // checking.
  CountingDirector* gameDirector = nullptr;
  PanelGame* panelGame = nullptr;
  PanelTopGame* panelTopGame = nullptr;
  PanelGameOver* panelGameOver = nullptr;
  PanelLose* panelLose = nullptr;
};

TEST_F(MenuDirectorTest, SetupFillsTheMenuFromTheProfileAndHidesTheRace) {
  // Build and Wire are called separately here so that the profile, the panel and the game state
  // can be changed before Setup reads them.
  Build();
  Wire();
  PlayerDirector& profile = *PlayerDirector::instance;
  profile.coins = 125;
  profile.level = 7;
  profile.nickname = "Zoë";
  // Start from the state a finished race leaves, so the hidden panel and the Menu state checked
  // below must come from Setup.
  panelGameOver->object().SetActive(true);
  GameManager::instance->gameState = GameState::GameOver;
  director->Setup();
  Run(1);

  EXPECT_EQ(GameManager::instance->gameState, GameState::Menu);
  EXPECT_EQ(menu().textCoins->text, "125");
  // The space before the line break is part of the expected text.
  EXPECT_EQ(menu().textLevel->text, "Level \n7");
  EXPECT_EQ(menu().inputName->text(), "Zoë");
  EXPECT_TRUE(menu().levelMenu->activeSelf());
  EXPECT_TRUE(menu().object().activeSelf());
  EXPECT_FLOAT_EQ(menu().panelFade->alpha, 1);
  // The list holds pointers to different panel classes, so the vector's element type has to be
  // spelled out.
  for (const PanelTransitions* hidden :
       std::vector<const PanelTransitions*>{panelGame, panelTopGame, panelGameOver})
    EXPECT_FALSE(hidden->object().activeSelf()) << hidden->object().name;
  EXPECT_FALSE(panelLose->object().activeSelf());  // authored inactive, left alone
  EXPECT_FALSE(gameDirector->gameScene->activeSelf());
  EXPECT_EQ(Log::ErrorCount(), 0u) << Errors();
}

TEST_F(MenuDirectorTest, OpenedWithoutTheSplashTheMenuSetsItselfUp) {
  Build({}, /*loadFromInit=*/false);  // the director sets up at creation, before the race panels are wired
  EXPECT_EQ(MenuDirector::instance, Handle<MenuDirector>(director));
  // The test calls neither Wire nor Setup, so this text shows that the director filled the menu by
  // itself.
  EXPECT_EQ(menu().textLevel->text, "Level \n1");
  EXPECT_TRUE(menu().object().activeSelf());
}

TEST_F(MenuDirectorTest, PlayShowsLoadingThenSetsUpTheRaceBehindIt) {
  BuildAndSetUp();
  Tap(*panels.buttonPlay);
  EXPECT_TRUE(loading().object().activeSelf());
  EXPECT_EQ(gameDirector->races, 0);  // only once the loading panel is fully shown

  // Fade in over its FadeTime, then the race.
  const double shown = engine.time() + loading().FadeTime;
  while (gameDirector->races == 0 && engine.time() < shown + 1) Frame();
  // The loop gives up one second after the expected moment, so a race that never starts fails here
  // instead of hanging the test.
  EXPECT_EQ(gameDirector->races, 1);
  // The small slack absorbs rounding in the summed frame times.
  EXPECT_GE(engine.time(), shown - 1e-6);
  // The veil must be opaque at the very frame the race appears, or the player would see the menu
  // being swapped for it.
  EXPECT_FLOAT_EQ(loading().panelFade->alpha, 1);
  EXPECT_FALSE(menu().levelMenu->activeSelf());
  EXPECT_TRUE(gameDirector->gameScene->activeSelf());
  EXPECT_TRUE(panelGame->object().activeSelf());
  EXPECT_TRUE(panelTopGame->object().activeSelf());

  // The veil starts lifting 0.5 s later; the menu fades out under it.
  Run(0.45f);
  EXPECT_FLOAT_EQ(loading().panelFade->alpha, 1);
  // With the 0.45 s above this makes 0.95 s plus FadeTime since the race was set up. The veil
  // needs 0.5 s plus FadeTime, which leaves 0.45 s to spare.
  Run(0.5f + loading().FadeTime);
  EXPECT_FALSE(loading().object().activeSelf());
  EXPECT_FALSE(menu().object().activeSelf());
  EXPECT_EQ(Log::ErrorCount(), 0u) << Errors();
}

TEST_F(MenuDirectorTest, RapidTapsOnPlaySetUpOneRace) {
  BuildAndSetUp();
  // Taps land on the button itself (the same frame) and on the veil, until the
  // menu has gone.
  menu().Play();
  // A direct call skips the hit test, so it reaches Play even where the veil would take a tap. No
  // frame has run since the first call.
  menu().Play();
  Tap(*panels.buttonPlay);
  for (int i = 0; i < 12; ++i) {
    menu().Play();
    Tap(*panels.buttonPlay);
  }
  // Long enough for a second race to show up in the count if a repeated press had queued one.
  Run(2);
  EXPECT_EQ(gameDirector->races, 1);
  menu().Play();  // after the race started, too
  Run(1);
  EXPECT_EQ(gameDirector->races, 1);
}

TEST_F(MenuDirectorTest, ARenameIsSavedAndLoadedBackCutTo24Characters) {
  // Pairs of typed text and the name kept. 24 characters pass whole and 200 are cut to 24; quotes
  // and backslashes must survive being saved as JSON; the bell and tab characters are dropped
  // while the plain space stays.
  const std::vector<std::pair<std::string, std::string>> names{
      {"", ""},
      {std::string(24, 'x'), std::string(24, 'x')},
      {std::string(200, 'x'), std::string(24, 'x')},
      {"\"quoted\" back\\slash \\\"", "\"quoted\" back\\slash \\\""},
      {"Zoë Ærøskøbing", "Zoë Ærøskøbing"},
      {"Žofie ČŘ", "Žofie ČŘ"},
      {"東京の走者", "東京の走者"},
      {"Бегун", "Бегун"},
      {"🏁 hop", "🏁 hop"},
      {"bell\a tab\t", "bell tab"}};
  for (const auto& [name, kept] : names) {
    BuildAndSetUp();
    TextField& field = *menu().inputName;
    Tap(field);  // starts editing
    // Typing names no field, so it depends on this one having focus; stop here if it does not.
    ASSERT_TRUE(field.isFocused());
    // Clears the name already shown, which the typed text would otherwise be added to.
    field.SetText("");
    TextInput::Type(name);
    TextInput::Submit();
    Frame();
    EXPECT_EQ(PlayerDirector::instance->nickname, kept);

    // The first relaunch makes the name come back from storage rather than memory. The one at the
    // end of the loop clears the way for the next name's build.
    Relaunch();
    BuildAndSetUp();
    EXPECT_EQ(PlayerDirector::instance->nickname, kept);
    EXPECT_EQ(menu().inputName->text(), kept);
    Relaunch();
  }
}

TEST_F(MenuDirectorTest, BarsClearTheNotchAndButtonsTakeTheirTaps) {
  for (const PhoneScreen screen : {PhoneScreen{1080, 1920, 0, 0}, PhoneScreen{1080, 2340, 132, 102},
                                   PhoneScreen{1170, 2532, 141, 102}, PhoneScreen{720, 1560, 88, 0}}) {
    const std::string label = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    BuildAndSetUp(screen);
    // Screen y grows upwards, so the notch is taken off the height: 2340 - 132 = 2208 on the
    // second screen.
    const float safeTop = static_cast<float>(screen.height - screen.notchTop);
    for (Button* button : {panels.buttonDebug.Raw(), panels.buttonPlay.Raw()}) {
      const Rect r = button->GetComponent<UiRect>()->screenRect();
      EXPECT_GE(r.y, static_cast<float>(screen.notchBottom)) << label << " " << button->object().name;
      EXPECT_LE(r.yMax(), safeTop + 0.5f) << label << " " << button->object().name;
      EXPECT_GE(r.x, 0) << label;
      EXPECT_LE(r.xMax(), static_cast<float>(screen.width)) << label;
      // The hit test at the button's centre must return the button itself, which proves that
      // nothing lies over it there.
      EXPECT_EQ(UiInput::HitTest(Centre(*button)).control.Raw(), button) << label;
    }
    const Rect coins = menu().textCoins->GetComponent<UiRect>()->screenRect();
    EXPECT_LE(coins.yMax(), safeTop + 0.5f) << label;
    // The name field and the play button do not overlap.
    const Rect name = menu().inputName->GetComponent<UiRect>()->screenRect();
    const Rect play = panels.buttonPlay->GetComponent<UiRect>()->screenRect();
    // The field's bottom edge lies above the button's top edge, so this checks their order as well
    // as the gap.
    EXPECT_GT(name.y, play.yMax()) << label;
    Relaunch();
  }
}

TEST_F(MenuDirectorTest, TheSmallButtonOpensAndClosesTheTuningPanel) {
  BuildAndSetUp();
  PanelTransitions& tuning = *panels.panelDebug;
  EXPECT_FALSE(tuning.object().activeSelf());
  Tap(*panels.buttonDebug);
  Run(0.5f);
  EXPECT_TRUE(tuning.object().activeSelf());

  // Dragging the slider across tunes speedDrag.
  Slider& slider = *panels.debugMenu->speedDragSlider;
  const Rect track = slider.GetComponent<UiRect>()->screenRect();
  // The finger goes down a quarter of the way along the track and lifts without moving, so the
  // press alone must set the value. Expecting a quarter of maxValue relies on the slider's range
  // starting at zero.
  Input::FingerDown(0, {track.x + track.width * 0.25f, track.y + track.height / 2});
  Frame();
  Input::FingerUp(0);
  Frame();
  EXPECT_NEAR(GameParameters::Instance().speedDrag, slider.maxValue * 0.25f, slider.maxValue * 0.01f);
  // The tuned value must also reach the stored settings, exactly as it is held in memory.
  EXPECT_EQ(Settings::FindFloat("speedDrag"), GameParameters::Instance().speedDrag);

  Tap(*panels.buttonCloseDebug);
  Run(0.5f);
  EXPECT_FALSE(tuning.object().activeSelf());
  Tap(*panels.buttonDebug);
  Run(0.5f);
  EXPECT_TRUE(tuning.object().activeSelf());
  Tap(*panels.buttonDebug);  // the same button closes it again
  Run(0.5f);
  EXPECT_FALSE(tuning.object().activeSelf());
}

bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: spans 0 to
  // 10 and 10 to 20 fail the test 10 < 10.
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST_F(MenuDirectorTest, AFailedSaveShowsASmallNoticeInNobodysWayUntilASaveWorks) {
  BuildAndSetUp({1080, 2340, 132, 102});
  // Built on the menu's canvas after set-up, so its rectangle can be compared with the menu's
  // controls in the same screen coordinates.
  SaveNotice& notice = BuildSaveNotice(engine.ActiveScene(), canvas->object());
  Frame();
  EXPECT_FALSE(notice.notice->activeSelf());

  // Submitting a name is what makes the game save, so each call is one save attempt, failing or
  // not. The field is cleared first, so that "Bo" replaces "Ana" rather than following it.
  auto rename = [&](const std::string& name) {
    Tap(*menu().inputName);
    menu().inputName->SetText("");
    TextInput::Type(name);
    TextInput::Submit();
    Frame();
  };
  settings->failing = true;
  rename("Ana");
  Frame();
  // Stop here if the notice is hidden, as the checks below measure it as shown.
  ASSERT_TRUE(notice.notice->activeSelf());
  EXPECT_EQ(notice.notice->GetComponentInChildren<Text>()->text, "progress not saved");
  const Rect shown = notice.notice->GetComponent<UiRect>()->screenRect();
  for (const Component* other : std::vector<const Component*>{
           menu().textCoins.Raw(), menu().textLevel.Raw(), menu().textGoals.Raw(), menu().inputName.Raw(),
           panels.buttonPlay.Raw(), panels.buttonDebug.Raw()})
    EXPECT_FALSE(Overlap(shown, other->GetComponent<UiRect>()->screenRect())) << other->object().name;
  // The limit is 5% of the screen: 0.05 x 1080 x 2340 = 126,360 square pixels.
  EXPECT_LT(shown.width * shown.height, 0.05f * 1080 * 2340) << "small";
  // It takes no touch: the controls under and around it work as before.
  EXPECT_EQ(UiInput::HitTest({shown.x + shown.width / 2, shown.y + shown.height / 2}).control.Raw(), nullptr);
  EXPECT_EQ(UiInput::HitTest(Centre(*panels.buttonPlay)).control.Raw(), panels.buttonPlay.Raw());

  settings->failing = false;
  // Storage works again, but the notice needs a successful save to go away, and this rename causes
  // one.
  rename("Bo");
  Frame();
  EXPECT_FALSE(notice.notice->activeSelf());
  // PLAYER holds JSON as a string inside the outer record, and it is compared as text. A new
  // profile field, or another field order or spacing, changes this expectation.
  EXPECT_EQ(nlohmann::json::parse(*settings->record)["PLAYER"],
            R"({"nickname":"Bo","coins":0,"level":1,"racedCourses":[],"lastCourse":""})");
}

}  // namespace
}  // namespace hop
