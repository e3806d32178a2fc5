/*
 * Runs the real start-up scenes frame by frame and checks what each way in leaves behind: the
 * splash scene loading the game scene and then unloading itself, the game scene opened with or
 * without a game manager already there, and duplicates of the managers. The tests follow the
 * global instance pointers and use handles to see which objects outlive a scene. Timings are read
 * from the engine's game time, so they don't depend on the machine's speed.
 */
#include <gtest/gtest.h>

#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/GameManager.h"
#include "game/flow/SplashDirector.h"
#include "game/scenes/GameContent.h"
#include "game/ui/MenuDirector.h"
#include "game/ui/PanelMenu.h"
#include "game/ui/PanelTransitions.h"
#include "platform/core/Engine.h"
#include "platform/core/WarmUp.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

class StartupTest : public EngineFixture {
 protected:
  void SetUp() override { RegisterGameContent(); }
  // Runs frames until `done` holds (at most `limit` frames); the game time then.
  double RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) engine.Frame(1 / 60.0f);
    return engine.time();
  }
  bool Loaded(const std::string& scene) const { return engine.FindScene(scene) != nullptr; }
};

TEST_F(StartupTest, SplashLoadsTheGameSetsUpTheMenuAndUnloadsItself) {
  engine.LoadSceneNow("0-Splash");
  ASSERT_TRUE(GameManager::instance);
  EXPECT_FALSE(GameManager::instance->loadFromInit);
  // Handles are taken while the splash scene is loaded, so that the later checks can tell whether
  // these objects are still alive.
  Handle<GameManager> manager = GameManager::instance;
  Handle<PanelTransitions> splash = SplashDirector::instance->panelSplash;

  EXPECT_TRUE(WarmUp::held()) << "the frames go to loading the game scene";
  const double menuAt = RunUntil([] { return bool(MenuDirector::instance); });
  EXPECT_FALSE(WarmUp::held()) << "once the menu is set up under the splash, start-up's leftovers may run";
  EXPECT_TRUE(GameManager::instance->loadFromInit);
  EXPECT_EQ(GameManager::instance->gameState, GameState::Menu);
  EXPECT_LT(menuAt, 0.2) << "a load goes on as soon as it reaches 0.9";

  const double hideAt = RunUntil([&] { return !splash->isShowing; });
  EXPECT_NEAR(hideAt - menuAt, 1.0, 0.05);
  const double unloadAt = RunUntil([&] { return !Loaded("0-Splash"); });
  // The unload is expected 1.7 s after the menu is set up, plus one frame of 1/60 s.
  EXPECT_NEAR(unloadAt - menuAt, 1.7 + 1 / 60.0, 0.05);
  EXPECT_TRUE(Loaded("1-Game"));
  EXPECT_TRUE(manager) << "the game manager survives the unload";
  EXPECT_EQ(manager->object().scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(Log::ErrorCount(), 0u);

  // Sequences hosted on the game manager keep running after the unload.
  int ticks = 0;
  struct Tick {
    static Sequence Run(int& t) {
      for (;;) {
        ++t;
        co_await NextFrame();
      }
    }
  };
  manager->StartSequence(Tick::Run(ticks));
  // The condition never holds, so exactly five frames run. The sequence counts once as it starts
  // and once in each frame, which gives 6.
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(ticks, 6);
}

TEST_F(StartupTest, TheGameSceneOpenedAloneSetsUpItsMenu) {
  engine.RegisterScene("Manager",
                       [](Scene& s) { s.CreateObject("GameManager").AddComponent<GameManager>(); });
  engine.LoadSceneNow("Manager");
  // A state other than Menu is set first, so that finding Menu afterwards proves the scene changed
  // it.
  GameManager::instance->gameState = GameState::GameOver;
  engine.LoadSceneNow("1-Game");
  EXPECT_FALSE(GameManager::instance->loadFromInit);
  ASSERT_TRUE(MenuDirector::instance);
  EXPECT_EQ(GameManager::instance->gameState, GameState::Menu) << "set up at its creation";
}

TEST_F(StartupTest, TheGameSceneOpenedWithNothingElseSetsUpItsMenuWithoutErrors) {
  engine.LoadSceneNow("1-Game");
  ASSERT_TRUE(GameManager::instance) << "the game scene brings a game manager of its own";
  EXPECT_FALSE(GameManager::instance->loadFromInit);
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(GameManager::instance->gameState, GameState::Menu);
  ASSERT_TRUE(MenuDirector::instance);
  EXPECT_TRUE(MenuDirector::instance->panelMenu->isShowing);
  EXPECT_EQ(Log::ErrorCount(), 0u) << Log::LinesOf(LogLevel::Error).front();
}

TEST_F(StartupTest, LaterDuplicatesStepAside) {
  engine.LoadSceneNow("0-Splash");
  Handle<GameManager> first = GameManager::instance;
  Handle<SplashDirector> firstSplash = SplashDirector::instance;
  // The duplicate gets an object of its own, because that whole object is expected to go.
  auto& again = engine.ActiveScene().CreateObject("again");
  Handle<SceneObject> againHandle(again);
  again.AddComponent<GameManager>();
  auto& splash2 = engine.ActiveScene().CreateObject("splash2").AddComponent<SplashDirector>();
  // Gives the engine a frame to carry out the removal before the handle is checked.
  engine.Frame(1 / 60.0f);
  EXPECT_FALSE(againHandle) << "a second game manager destroys its own object";
  EXPECT_EQ(GameManager::instance, first);
  EXPECT_EQ(SplashDirector::instance, firstSplash);
  EXPECT_TRUE(splash2.IsAlive());
  EXPECT_EQ(engine.RunningSequences(), 1u) << "the second splash director starts nothing";
}

}  // namespace
}  // namespace hop
