// The race director: set-up on a drawn level, arrival order and position,
// the two endings with their profile updates, and the analytics events.
// The panels and AI controllers it calls are recorded by a test director.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerDirector.h"
#include "game/look/CameraFollow.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/LevelBuilder.h"
#include "platform/core/Resources.h"
#include "platform/maths/Random.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Label3D.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Replaces the director's outlets to panels and opponents with notes. Most go into one list of
// texts, so a test can compare the whole sequence of an ending; progress, places and rewards have
// lists of their own, which keeps values reported during the race out of that sequence.
struct RecordingDirector : GameDirector {
  std::vector<std::string> calls;
  std::vector<float> progress;
  void SetupPanelGame() override { calls.push_back("PanelGame.Setup"); }
  void SetupPanelTopGame() override { calls.push_back("PanelTopGame.Setup"); }
  void SetProgressBar(float size) override { progress.push_back(size); }
  std::vector<std::int32_t> places;
  void ShowStandings(std::int32_t place, const std::vector<float>& all) override {
    places.push_back(place);
    // Checked on each report, whichever test causes it: there must be one value per racer.
    EXPECT_EQ(all.size(), players.size());
  }
  void AddCoinsToCounter(std::int32_t amount) override {
    calls.push_back("AddCoins " + std::to_string(amount));
  }
  void HidePanelHandTutorial() override { calls.push_back("PanelGame.HideHandTutorial"); }
  // The delay is cut to a whole number for the text. "PanelGameOver.Setup 3 5 1" therefore reads
  // as third place, 5 coins and a delay of at least 1 and below 2.
  void ShowFinishPanel(std::int32_t position, std::int32_t coins, float delay) override {
    calls.push_back("PanelGameOver.Setup " + std::to_string(position) + " " + std::to_string(coins) + " " +
                    std::to_string(static_cast<int>(delay)));
  }
  void ShowLossPanel(float delay) override {
    calls.push_back("PanelLose.Setup " + std::to_string(static_cast<int>(delay)));
  }
  // The reward banner's texts are the banner's own tests'; here only that it was asked.
  void ShowReward(const RaceReward& reward) override { rewards.push_back(reward); }
  std::vector<RaceReward> rewards;
  // Only the name is noted and the base version is not called, so the opponents are left as they
  // were when the race ended.
  void FinishOpponent(PlayerManager& opponent) override {
    calls.push_back("Finish " + opponent.object().name);
  }
};

// Builds a small race in the active scene: the managers on one object, three racers under the race
// object with the player first, and a camera rig that follows the player. There is no level yet,
// so a test calls AddLevel before Setup.
class GameDirectorTest : public EngineFixture {
 protected:
  static constexpr int kRacers = 3;

  GameDirectorTest() {
    // Both stores are replaced before any component exists, so nothing a component reads or writes
    // while it is created can come from an earlier test.
    Settings::Use(std::make_unique<MemorySettings>());
    auto sink = std::make_unique<MemoryAnalytics>();
    // The raw pointer is taken before the move, because afterwards Analytics owns the object. It
    // is good until another store is put in, which the destructor does.
    analytics = sink.get();
    Analytics::Use(std::move(sink));

    Scene& scene = engine.ActiveScene();
    SceneObject& flow = scene.CreateObject("Flow");
    flow.AddComponent<GameManager>();
    profile = &flow.AddComponent<PlayerDirector>();
    // Goals no few races can meet, so a race pays its own coins only.
    profile->progress.goals.active = {{"win10", 0}, {"races15", 0}, {"podium10", 0}};
    director = &flow.AddComponent<RecordingDirector>();
    gameScene = &scene.CreateObject("Race");
    director->gameScene = gameScene;
    RegisterGameContent();
    for (int i = 0; i < kRacers; ++i) {
      PlayerManager& racer = BuildRacer(gameScene->transform(), i);
      // These names come back in the expected standings and in the "Finish Opponent1" lines, so
      // changing them breaks those comparisons.
      racer.object().name = i == 0 ? "Me" : "Opponent" + std::to_string(i);
      director->players.emplace_back(&racer);
    }
    auto& camera = scene.CreateObject("Rig").AddComponent<CameraFollow>();
    camera.cameraObj = &scene.CreateObject("Camera").transform();
    camera.target = &At(director->players, 0)->transform();
  }
  ~GameDirectorTest() override { Analytics::Use(std::make_unique<MemoryAnalytics>()); }

  // A level whose spawn i stands at x = 2i, z = startZ, and whose exit is at exitZ.
  LevelManager& AddLevel(float startZ, float exitZ) {
    Scene& scene = engine.ActiveScene();
    // The number in the name is the count of levels added so far, so it equals the level's index
    // in listLevels. The analytics test builds its expected text from idLevel() on that ground.
    SceneObject& root =
        scene.CreateObject("Level" + std::to_string(director->listLevels.size()), &gameScene->transform());
    LevelManager& level = root.AddComponent<LevelManager>();
    for (int i = 0; i < kRacers; ++i) {
      Transform& spawn = scene.CreateObject("Spawn", &root.transform()).transform();
      spawn.SetPosition(Vector3(2.0f * i, 0, startZ));
      level.listSpawns.emplace_back(&spawn);
    }
    level.exitZone = &scene.CreateObject("Exit", &root.transform()).transform();
    level.exitZone->SetPosition(Vector3(0, 0, exitZ));
    director->listLevels.emplace_back(&level);
    return level;
  }
  PlayerManager& Racer(int i) { return *At(director->players, i); }
  // Sets the state directly, without the start signal that Go() gives.
  static void SetState(GameState state) { GameManager::instance->gameState = state; }

  MemoryAnalytics* analytics = nullptr;
  PlayerDirector* profile = nullptr;
  RecordingDirector* director = nullptr;
  SceneObject* gameScene = nullptr;
};

TEST_F(GameDirectorTest, SetupPlacesEveryRacerOnItsSpawnWithItsName) {
  AddLevel(0, 100);
  AddLevel(5, 50);
  profile->nickname = "Zoë";
  // The two levels have their spawns at z 0 and z 5, so a racer left on the wrong level's spawn is
  // noticed. Six seeded draws give both levels a chance to come up and repeat the same way on each
  // run.
  Random::Seed(3);
  for (int race = 0; race < 6; ++race) {
    director->Setup();
    LevelManager& level = director->currentLevel();
    // Setup must also switch off the level of the race before, or two courses would stand in the
    // scene together.
    for (const Handle<LevelManager>& each : director->listLevels)
      EXPECT_EQ(each->object().activeSelf(), each == &level);
    for (int i = 0; i < kRacers; ++i) {
      const Vector3 at = Racer(i).transform().position();
      const Vector3 spawn = At(level.listSpawns, i)->position();
      EXPECT_NEAR(at.x, spawn.x, 1e-4f) << "racer " << i;
      EXPECT_NEAR(at.z, spawn.z, 1e-4f) << "racer " << i;
    }
    EXPECT_EQ(Racer(0).nameText->text, "Zoë");
    const auto& names = GameParameters::Instance().iaNames;
    for (int i = 1; i < kRacers; ++i)
      EXPECT_NE(std::find(names.begin(), names.end(), Racer(i).nameText->text), names.end()) << i;
    EXPECT_TRUE(Racer(0).isMainPlayer);
    EXPECT_FALSE(Racer(1).isMainPlayer);
    EXPECT_TRUE(director->showingHandTutorial);
    EXPECT_TRUE(director->listPositionPlayer().empty());
    EXPECT_EQ(director->amountCollectable, 0);
  }
}

// With as many names as opponents, every race hands each one out once,
// never the player's own.
TEST_F(GameDirectorTest, OpponentNamesNeverRepeatWithinARaceNorTakeThePlayersName) {
  AddLevel(0, 50);
  profile->nickname = "Kim";
  GameParameters& parameters = GameParameters::Instance();
  const auto saved = parameters.iaNames;
  // "Kim" is in the list and is also the player's nickname, which leaves just "Ann" and "Bob" for
  // two opponents. A repeated name, or a "Kim" among them, fails the comparison in whichever race
  // it happens.
  parameters.iaNames = {"Ann", "Kim", "Bob"};
  Random::Seed(5);
  for (int race = 0; race < 8; ++race) {
    director->Setup();
    std::vector<std::string> names{Racer(1).nameText->text, Racer(2).nameText->text};
    // Which opponent gets which name is left to chance, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"})) << "race " << race;
  }
  parameters.iaNames = saved;
}

// The live order: arrivals first, in their order, then the rest by how far
// along the course they are; the frame shows the main player's place.
TEST_F(GameDirectorTest, StandingsPutArrivalsFirstThenTheOthersByProgress) {
  AddLevel(0, 100);
  director->Setup();
  EXPECT_EQ(GameManager::instance->gameState, GameState::Menu) << "still until the start signal";
  director->Go();
  EXPECT_EQ(GameManager::instance->gameState, GameState::Game);
  auto at = [&](int i, float z) { Racer(i).transform().SetPosition(Vector3(2.0f * i, 0, z)); };
  // The course runs along z from 0 to 100, so the racers are at 20, 25 and 15 hundredths of it.
  // That puts Opponent1 first, the player second and Opponent2 last.
  at(0, 20);
  at(1, 25);
  at(2, 15);
  auto order = [&] {
    std::vector<std::string> names;
    for (const auto& racer : director->Standings()) names.push_back(racer->object().name);
    return names;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"Opponent1", "Me", "Opponent2"}));
  EXPECT_EQ(director->PlaceOf(Racer(0)), 2);
  // One frame has to pass the player's place on to ShowStandings, and it must be the same 2 that
  // PlaceOf gives.
  director->OnFrame();
  ASSERT_FALSE(director->places.empty());
  EXPECT_EQ(director->places.back(), 2);

  // The last one reaches the exit first: it leads whatever the others' z.
  director->FinishPlayer(Racer(2));
  // Opponent2 leads with only z 15 because it has arrived. The two still running keep their order,
  // 25 before 20, so the player drops from second to third.
  EXPECT_EQ(order(), (std::vector<std::string>{"Opponent2", "Opponent1", "Me"}));
  EXPECT_EQ(director->PlaceOf(Racer(0)), 3);
  ASSERT_TRUE(director->ArrivalSeconds(Racer(2)).has_value());
  EXPECT_FALSE(director->ArrivalSeconds(Racer(0)).has_value());
}

// Each racer's place is where Standings lists it, level racers in the order
// they are listed among the players.
TEST_F(GameDirectorTest, EachPlaceIsTheRacersPlaceInTheStandings) {
  AddLevel(0, 100);
  director->Setup();
  director->Go();
  const auto expectPlaces = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto order = director->Standings();
    // The two functions are compared with each other and not with fixed places, since what matters
    // is that they agree on every row, ties included.
    for (std::size_t i = 0; i < order.size(); ++i)
      EXPECT_EQ(director->PlaceOf(*order[i]), static_cast<std::int32_t>(i) + 1) << order[i]->object().name;
  };
  const auto at = [&](int i, float z) { Racer(i).transform().SetPosition(Vector3(2.0f * i, 0, z)); };
  // Each row holds the z of racers 0, 1 and 2. The first has no ties, the second is level
  // throughout, and the last two have a pair level behind a leader. With {10, 30, 10} the order is
  // Opponent1, the player, Opponent2, because level racers keep their order in the players list.
  const float rows[][3] = {{20, 25, 15}, {20, 20, 20}, {10, 30, 10}, {30, 10, 10}};
  for (const auto& row : rows) {
    for (int i = 0; i < 3; ++i) at(i, row[i]);
    expectPlaces("all running");
  }
  director->FinishPlayer(Racer(1));
  expectPlaces("one arrived");
  // Both remaining racers go back to z 5, so they are level behind one whose place no longer
  // depends on where it stands.
  at(0, 5);
  at(2, 5);
  expectPlaces("one arrived, the others level");
}

TEST_F(GameDirectorTest, ProgressRunsFromSpawnZeroToTheExitUnclamped) {
  AddLevel(10, 30);
  director->Setup();
  SetState(GameState::Game);
  struct Case {
    float z;
    float progress;
  };
  // Progress is (z - 10) / (30 - 10), so z 20 gives 0.5. Behind the spawn it turns negative, with
  // z 0 giving -0.5, and past the exit it goes over 1, with z 40 giving 1.5.
  for (const Case c : {Case{10, 0}, Case{20, 0.5f}, Case{30, 1}, Case{0, -0.5f}, Case{40, 1.5f}}) {
    Racer(0).transform().SetPosition(Vector3(0, 0, c.z));
    EXPECT_NEAR(director->Progress(), c.progress, 1e-5f) << c.z;
  }
}

TEST_F(GameDirectorTest, FinishedRaceShowsTheArrivalPositionAndAddsCoinsAndALevel) {
  AddLevel(0, 100);
  struct Case {
    int opponentsBefore;
    int position;
  };
  // The position is the number of opponents that arrived earlier plus one: with two before the
  // player it is 3.
  for (const Case c : {Case{0, 1}, Case{2, 3}, Case{1, 2}}) {
    // The profile outlives a race, so coins and level are reset on each pass. Each pass then ends
    // at 10 + 3 + 2 = 15 coins and level 4 + 1 = 5.
    profile->coins = 10;
    profile->level = 4;
    director->Setup();
    SetState(GameState::Game);
    // Setup notes its own panel calls. They are dropped so that the list begins with the first
    // coins of the race.
    director->calls.clear();
    director->AddCollectable(3);
    director->AddCollectable(2);
    for (int i = 1; i <= c.opponentsBefore; ++i) director->FinishPlayer(Racer(i));
    director->FinishPlayer(Racer(0));
    director->GoToEndPhase();
    EXPECT_EQ(GameManager::instance->gameState, GameState::EndPhase);
    director->GameOver();

    EXPECT_EQ(GameManager::instance->gameState, GameState::GameOver);
    EXPECT_EQ(director->listPositionPlayer().size(), static_cast<std::size_t>(c.position));
    // Both opponents are told to finish in every case, even those that have already arrived, so
    // the last two lines do not change with the position.
    const std::vector<std::string> expected{"AddCoins 3", "AddCoins 2",
                                            "PanelGameOver.Setup " + std::to_string(c.position) + " 5 1",
                                            "Finish Opponent1", "Finish Opponent2"};
    EXPECT_EQ(director->calls, expected);
    EXPECT_EQ(profile->coins, 15);
    EXPECT_EQ(profile->level, 5);
    // The text is compared letter by letter, so the keys and their order in the saved profile are
    // fixed here too. Level0 is raced again on each pass and must still be listed only once.
    EXPECT_EQ(Settings::GetString("PLAYER"),
              R"({"nickname":"You","coins":15,"level":5,"racedCourses":["Level0"],"lastCourse":"Level0"})");
  }
}

TEST_F(GameDirectorTest, LostRaceAddsTheCoinsButNoLevel) {
  AddLevel(0, 100);
  profile->coins = 10;
  profile->level = 4;
  director->Setup();
  SetState(GameState::Game);
  director->calls.clear();
  director->AddCollectable(7);
  // A loss goes from the race straight to GameOver, with no arrival and no end phase. The coins
  // are still paid, 10 + 7 = 17, while the level stays at 4.
  director->LoseGame();
  EXPECT_EQ(GameManager::instance->gameState, GameState::GameOver);
  const std::vector<std::string> expected{"AddCoins 7", "PanelLose.Setup 1", "Finish Opponent1",
                                          "Finish Opponent2"};
  EXPECT_EQ(director->calls, expected);
  EXPECT_EQ(profile->coins, 17);
  EXPECT_EQ(profile->level, 4);
  EXPECT_EQ(Settings::GetString("PLAYER"),
            R"({"nickname":"You","coins":17,"level":4,"racedCourses":["Level0"],"lastCourse":"Level0"})");
}

TEST_F(GameDirectorTest, EveryRaceReportsStartAndEndWithTheLevelText) {
  AddLevel(0, 100);
  AddLevel(0, 100);
  AddLevel(0, 100);
  for (bool finished : {true, false}) {
    // Cleared before Setup and not after it, because the start event is sent while the race is
    // being set up.
    analytics->events.clear();
    director->Setup();
    SetState(GameState::Game);
    director->AddCollectable(4);
    if (finished) {
      director->FinishPlayer(Racer(0));
      director->GameOver();
    } else {
      director->LoseGame();
    }
    const std::string level = "Level" + std::to_string(director->idLevel());
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].name, "game_started");
    EXPECT_EQ(analytics->events[0].fields, (nlohmann::json{{"level", level}}));
    EXPECT_EQ(analytics->events[1].name, "game_finished");
    EXPECT_EQ(analytics->events[1].fields,
              (nlohmann::json{{"levelComplete", finished}, {"score", 4.0f}, {"level", level}}));
  }
}

TEST_F(GameDirectorTest, AGoalMetPaysItsRewardAndIsReported) {
  AddLevel(0, 100);
  profile->coins = 10;
  // The race is won with 50 coins. That meets win1, takes coins50 from 49 past its mark, and
  // leaves races15 unmet, so two of the three goals pay.
  profile->progress.goals.active = {{"win1", 0}, {"coins50", 49}, {"races15", 0}};
  director->Setup();
  SetState(GameState::Game);
  // Cleared after Setup, so the start event is gone. The end of the race then comes first in the
  // list, followed by one event for each goal met.
  analytics->events.clear();
  director->AddCollectable(50);
  director->FinishPlayer(Racer(0));
  director->GameOver();
  EXPECT_EQ(director->lastReward.goalsDone, (std::vector<std::string>{"win1", "coins50"}));
  ASSERT_EQ(director->rewards.size(), 1u);
  EXPECT_EQ(director->rewards[0].goalsDone, director->lastReward.goalsDone);
  EXPECT_TRUE(director->lastReward.newRecord);
  EXPECT_EQ(director->lastReward.stars, 3);
  // The coins held before, those of the race, and the two rewards, which add up to 145.
  EXPECT_EQ(profile->coins, 10 + 50 + 25 + 60);
  ASSERT_EQ(analytics->events.size(), 3u);
  EXPECT_EQ(analytics->events[1].name, "GoalDone");
  EXPECT_EQ(analytics->events[1].fields, (nlohmann::json{{"goal", "win1"}, {"reward", 25.0f}}));
  EXPECT_EQ(analytics->events[2].fields, (nlohmann::json{{"goal", "coins50"}, {"reward", 60.0f}}));
  // The records are saved with the profile.
  const std::string course = director->CourseName();
  // Records are kept under a settings key of their own, apart from the profile's "PLAYER", and are
  // looked up by course name.
  EXPECT_EQ(nlohmann::json::parse(Settings::GetString("RECORDS"))[course]["stars"], 3);
}

TEST_F(GameDirectorTest, HideHandTutorialEndsTheHandOnThePanel) {
  AddLevel(0, 100);
  director->Setup();
  director->calls.clear();
  director->HideHandTutorial();
  EXPECT_FALSE(director->showingHandTutorial);
  EXPECT_EQ(director->calls, std::vector<std::string>{"PanelGame.HideHandTutorial"});
}

TEST_F(GameDirectorTest, TheProfileLevelChoosesTheTierAndItsBagTheCourse) {
  for (int tier : {1, 1, 1, 2, 2}) AddLevel(0, 100).tier = tier;
  // Each pair is a tier and the profile level from which it applies. Level 2 is therefore still in
  // tier 1, with three courses, while levels 3 and 50 are in tier 2, with two.
  director->tierStarts = {{1, 1}, {2, 3}};
  Random::Seed(4);
  struct Case {
    std::int32_t level;
    std::int32_t tier;
    std::size_t courses;
  };
  for (const Case c : {Case{1, 1, 3}, Case{2, 1, 3}, Case{3, 2, 2}, Case{50, 2, 2}}) {
    profile->level = c.level;
    std::string previous;
    // A cycle has as many races as the tier has courses, so it empties the bag exactly once and
    // each insert has to succeed. The previous name is carried over from one cycle to the next,
    // which also catches a new bag that starts with the course just raced.
    for (int cycle = 0; cycle < 4; ++cycle) {
      std::set<std::string> seen;
      for (std::size_t k = 0; k < c.courses; ++k) {
        director->Setup();
        const std::string name = director->currentLevel().object().name;
        EXPECT_EQ(director->currentTier(), c.tier) << "level " << c.level;
        EXPECT_TRUE(seen.insert(name).second) << "level " << c.level << ": " << name << " again in a cycle";
        EXPECT_NE(name, previous) << "level " << c.level;
        previous = name;
      }
    }
    // The bag is kept at once, before the race ends.
    EXPECT_NE(Settings::GetString("PLAYER").find("\"lastCourse\":\"" + previous + "\""), std::string::npos);
  }
}

TEST_F(GameDirectorTest, TheTierOfALevelIsTheHighestReachedThatHasACourse) {
  for (int tier : {2, 3, 5}) AddLevel(0, 100).tier = tier;
  // Level 29 has reached tier 4, which starts at 12, but no course has that tier, so it falls back
  // to 3. Levels 1 and 3 have reached only tier 1, which has no course either, and with nothing
  // below it they move up to tier 2.
  director->tierStarts = {{1, 1}, {2, 4}, {3, 8}, {4, 12}, {5, 30}};
  struct Case {
    std::int32_t level;
    std::int32_t tier;
  };
  // No course of tier 1 or 4: below level 4 the lowest tier with a course.
  for (const Case c :
       {Case{1, 2}, Case{3, 2}, Case{4, 2}, Case{8, 3}, Case{29, 3}, Case{30, 5}, Case{1000, 5}})
    EXPECT_EQ(director->CourseTierFor(c.level), c.tier) << "level " << c.level;
}

TEST_F(GameDirectorTest, TheUniformDrawTakesEveryLevelWithRepeats) {
  for (int tier : {1, 1, 2, 2}) AddLevel(0, 100).tier = tier;
  director->tierStarts = {{1, 1}, {2, 10}};
  // With the flag set, neither tiers nor the bag may limit the draw. All four courses turning up
  // shows that the tiers are passed over, and one coming twice in a row shows that the bag is. The
  // flag sits in the shared parameters, so it is switched off again after the loop.
  GameParameters::Instance().uniformLevelDraw = true;
  Random::Seed(8);
  std::set<std::int32_t> drawn;
  bool twiceInARow = false;
  // No level has the index -1, so the first race cannot count as a repeat.
  std::int32_t previous = -1;
  for (int race = 0; race < 60; ++race) {
    director->Setup();
    drawn.insert(director->idLevel());
    twiceInARow = twiceInARow || director->idLevel() == previous;
    previous = director->idLevel();
  }
  GameParameters::Instance().uniformLevelDraw = false;
  EXPECT_EQ(drawn.size(), 4u);
  EXPECT_TRUE(twiceInARow);
}

// The game's own courses, drawn for a new player who finishes a share of
// the races (a level for each): no course comes again in the first 12 races
// whatever the share, and 240 races visit at least 36 courses.
TEST_F(GameDirectorTest, ANewPlayerMeetsNewCoursesAndInTimeAllOfThem) {
  const auto names = LevelBuilder::LevelNames();
  for (const std::string& name : names) {
    // Only the name and the tier come from the real course files. Spawns and exit are the plain
    // ones of AddLevel, since nothing but the draw is tested.
    LevelManager& level = AddLevel(0, 100);
    level.object().name = name;
    const Json json = Resources::LoadJson("Levels/" + name);
    // A course file that gives no tier counts as tier 1.
    level.tier = json.value("tier", 1);
  }
  director->tierStarts = LevelBuilder::TierStarts();
  // The share is the chance that a race adds a level. At 1.0 the player climbs with each race and
  // soon passes through the tiers; at 0.0 the profile stays at level 1.
  for (const double finishing : {1.0, 0.8, 0.5, 0.0}) {
    profile->level = 1;
    // The raced courses and the last one make up the memory of the draw. Unless both are emptied,
    // the next share would carry on with the bag of the one before and not start as a new player.
    profile->racedCourses.clear();
    profile->lastCourse.clear();
    Random::Seed(11);
    std::vector<std::string> raced;
    for (int race = 0; race < 240; ++race) {
      director->Setup();
      raced.push_back(director->currentLevel().object().name);
      if (race > 0) {
        EXPECT_NE(raced[race], raced[race - 1]) << "race " << race;
      }
      // The seed fixes this sequence as well, so one more random draw anywhere in the loop changes
      // which races add a level and which courses follow.
      if (Random::Value() < finishing) profile->AddLevels(1);
    }
    const std::set<std::string> first12(raced.begin(), raced.begin() + 12);
    EXPECT_EQ(first12.size(), 12u) << "finishing " << finishing;
    const std::set<std::string> all(raced.begin(), raced.end());
    // A player who never gains a level stays in one tier and cannot be expected to see 36 courses,
    // so only shares from 0.5 up are held to that.
    if (finishing >= 0.5) {
      EXPECT_GE(all.size(), 36u) << "finishing " << finishing;
    }
  }
}

}  // namespace
}  // namespace hop
