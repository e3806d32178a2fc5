/*
 * Builds all the authored levels and checks that each gives a course that can be raced, then
 * damages copies of one level and checks that each is refused with a single error. Both tests go
 * through LevelBuilder::Build, which returns null on refusal and otherwise a LevelManager under
 * the given root. They share the engine's active scene, the log and the content directory, all
 * global, so the fixture resets the engine around each test and a test must clear the log before
 * counting errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "game/ai/HelpAIPoint.h"
#include "game/flow/LayerManager.h"
#include "game/flow/LevelManager.h"
#include "game/racers/Collectable.h"
#include "game/racers/Trampoline.h"
#include "game/scenes/LevelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

class LevelBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    // Root is created only after the reset, so that it belongs to the scene the test then uses.
    Log::Clear();
    Log::SetEcho(false);
    root = &Engine::Get().ActiveScene().CreateObject("Levels").transform();
  }
  void TearDown() override {
    // The broken-level test points Resources at a temporary folder; without this, later tests in
    // the process would look for their content there.
    Resources::SetContentDir(HOP_SOURCE_DIR "/content");
    Engine::Get().Reset();
  }
  Transform* root = nullptr;
};

TEST_F(LevelBuilderTest, EveryAuthoredLevelBuildsARaceableCourse) {
  const auto names = LevelBuilder::LevelNames();
  ASSERT_GE(names.size(), 36u);
  bool anyTurn = false, anyFork = false, anyBigCoin = false;
  std::map<std::int32_t, int> tiers;  // courses per tier
  for (const auto& name : names) {
    LevelManager* level = LevelBuilder::Build(name, *root, 4);
    // ASSERT, because the checks below dereference the level. The last log line is added as the
    // likely reason for a refusal.
    ASSERT_NE(level, nullptr) << name << ": " << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    // All courses stay under one root, so each is active only for its own checks. If an earlier
    // one stayed active, its floor could answer the spawn rays of a later course.
    level->object().SetActive(true);
    EXPECT_EQ(level->listSpawns.size(), 4u);
    ASSERT_TRUE(level->exitZone);
    EXPECT_GT(level->exitZone->position().z, level->listSpawns[0]->position().z);
    ASSERT_TRUE(level->startingPoint);
    EXPECT_FALSE(level->startingPoint->nextPoints.empty());
    // Every spawn point stands on floor.
    for (auto& spawn : level->listSpawns) {
      // The ray starts 1 above the spawn and is 1.1 long, so the floor may lie at most 0.1 below
      // the spawn point.
      RaycastHit hit;
      EXPECT_TRUE(
          Physics::Raycast(spawn->position() + Vector3(0, 1, 0), {0, -1, 0}, 1.1f, 1 << Layers::kFloor, &hit))
          << name;
    }
    bool turnsHere = false;
    // A trampoline turns the course when its destination is rotated more than 10 degrees from the
    // trampoline itself.
    for (auto& t : level->object().GetComponentsInChildren<Trampoline>())
      if (std::abs(Quat::Angle(t->jumpDestination->rotation(), t->transform().rotation())) > 10)
        turnsHere = true;
    // The course knows it turns (for the goal of a win on such a course).
    EXPECT_EQ(level->hasTurn, turnsHere) << name;
    anyTurn = anyTurn || turnsHere;
    // Only the first two branches are compared, and a fork with equal weights does not count. One
    // such point in any level is enough for the check after the loop.
    for (auto& p : level->object().GetComponentsInChildren<HelpAIPoint>())
      if (p->nextPoints.size() > 1 &&
          p->nextPoints[0]->alternativeProbability != p->nextPoints[1]->alternativeProbability)
        anyFork = true;
    for (auto& c : level->object().GetComponentsInChildren<Collectable>())
      if (c->collectableValue == 5) anyBigCoin = true;
    EXPECT_EQ(level->object().GetComponentsInChildren<Transform>().size() > 20, true);
    ++tiers[level->tier];
    EXPECT_FALSE(level->courseName.empty()) << name;
    level->object().SetActive(false);
  }
  // Four tiers of at least 6 courses, with 12 on tier 1, need 12 + 3 * 6 = 30 levels.
  EXPECT_GE(tiers.size(), 4u);
  for (const auto& [tier, count] : tiers) EXPECT_GE(count, 6) << "tier " << tier;
  // A new player's first twelve races are on tier 1, none of them twice.
  EXPECT_GE(tiers[1], 12);
  EXPECT_TRUE(anyTurn) << "a trampoline turns the course";
  EXPECT_TRUE(anyFork) << "a fork with differently weighted branches";
  EXPECT_TRUE(anyBigCoin);
  // Catches errors that were logged although the level was still built.
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

// Stands in a level as an ordinary string value until the level is dumped; the test then replaces
// it, quotes included, with 100000 opening and closing brackets.
constexpr const char* kDeep = "(100000 nested lists)";

TEST_F(LevelBuilderTest, ABrokenLevelIsLeftOutWithAnErrorNamingTheLevelAndTheField) {
  std::ifstream in(HOP_SOURCE_DIR "/content/Levels/Level01.json");
  const Json good = Json::parse(in);
  struct Case {
    std::function<void(Json&)> breakIt;
    const char* mentions;
  };
  // Each case edits its own copy of a good level, so the damage never adds up. The cases separate
  // checks that could hide one another: a count of 1000000 or 2147483647 is an integer but out of
  // range, while 9223372036854775807 is already refused as an integer.
  const Case cases[] = {
      {[](Json& j) { j.erase("exit"); }, "'exit'"},
      {[](Json& j) { j["spawns"].erase(3); }, "'spawns' has 3 entries"},
      {[](Json& j) { j["guidePoints"][0]["next"][0] = "nowhere"; }, "\"nowhere\""},
      {[](Json& j) { j["floors"][0]["size"] = "wide"; }, "floors[0]"},
      // Numbers out of range, bounded counts, wrong kinds: each names the field.
      {[](Json& j) {
         // 1e39 is a valid double but above the largest float, about 3.4e38, so it must be refused
         // as not finite.
         j["floors"][0] = {{"z", {-1e39, 1e39}}};
       },
       "floors[0]: field 'z' entry 0 must be a finite"},
      {[](Json& j) {
         j["floors"][0] = {{"z", {"a", 10}}};
       },
       "floors[0]: field 'z' entry 0 must be a number"},
      {[](Json& j) {
         // 1e6 fits a float and passes the finite check, so only the range check can stop it.
         j["floors"][0] = {{"z", {0, 1e6}}};
       },
       "floors[0]: field 'z' must lie within"},
      {[](Json& j) {
         j["floors"][0]["center"] = {0, 1e39, 0};
       },
       "floors[0]: field 'center'"},
      {[](Json& j) {
         j["spawns"][1]["at"] = {0, 0, 2e5};
       },
       "spawns[1]: field 'at' must lie within"},
      {[](Json& j) { j["coinLines"][0]["count"] = 1000000; },
       "coinLines[0]: field 'count' must be from 1 to 1000"},
      {[](Json& j) { j["coinLines"][0]["count"] = 2147483647; }, "field 'count' must be from 1 to 1000"},
      {[](Json& j) { j["coinLines"][0]["count"] = 9223372036854775807LL; },
       "field 'count' must be an integer"},
      {[](Json& j) { j["guidePoints"][0]["alternativeProbability"] = -5; },
       "'alternativeProbability' must be from 0"},
      {[](Json& j) {
         j["coins"] = Json::array();
         // One entry more than the limit of 10000.
         for (int i = 0; i < 10001; ++i) j["coins"].push_back({{"at", {0, 1, 1}}});
       },
       "field 'coins' has 10001 entries, at most 10000"},
      {[](Json& j) { j["walls"] = kDeep; }, "nested deeper than 64"},
      {[](Json& j) { j["tier"] = 0; }, "field 'tier' must be from 1"},
      {[](Json& j) { j["name"] = 5; }, "field 'name'"},
  };
  // The process id and the test's name keep runs that go on at the same time out of each other's
  // folder.
  const fs::path dir =
      fs::temp_directory_path() / ("hop-levels-test-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir / "Levels");
    // The animations and models come along so that a missing asset cannot add an error of its own
    // to the one expected below.
    fs::copy(HOP_SOURCE_DIR "/content/Animations", dir / "Animations");
    fs::copy(HOP_SOURCE_DIR "/content/Models", dir / "Models");
    Json broken = good;
    c.breakIt(broken);
    std::string text = broken.dump();
    // Nesting too deep to build as a value here: spliced into the text.
    if (const auto at = text.find(std::string("\"") + kDeep + "\""); at != std::string::npos)
      text.replace(at, std::strlen(kDeep) + 2, std::string(100000, '[') + std::string(100000, ']'));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Build reads it.
    std::ofstream(dir / "Levels" / "Broken.json") << text;
    Resources::SetContentDir(dir.string());
    Log::Clear();
    EXPECT_EQ(LevelBuilder::Build("Broken", *root, 4), nullptr);
    const auto errors = Log::LinesOf(LogLevel::Error);
    // Exactly one error: the first problem must not set off others. ASSERT, because errors[0] is
    // read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Levels/Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
  }
  EXPECT_EQ(root->childCount(), 0u) << "nothing of a refused level stays in the scene";
}

}  // namespace
}  // namespace hop
