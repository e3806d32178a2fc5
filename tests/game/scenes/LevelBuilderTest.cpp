#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    Log::Clear();
    Log::SetEcho(false);
    root = &Engine::Get().ActiveScene().CreateObject("Levels").transform();
  }
  void TearDown() override {
    Resources::SetContentDir(HOP_SOURCE_DIR "/content");
    Engine::Get().Reset();
  }
  Transform* root = nullptr;
};

TEST_F(LevelBuilderTest, EveryAuthoredLevelBuildsARaceableCourse) {
  const auto names = LevelBuilder::LevelNames();
  ASSERT_GE(names.size(), 6u);
  bool anyTurn = false, anyFork = false, anyBigCoin = false;
  for (const auto& name : names) {
    LevelManager* level = LevelBuilder::Build(name, *root, 4);
    ASSERT_NE(level, nullptr) << name << ": " << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    level->object().SetActive(true);
    EXPECT_EQ(level->listSpawns.size(), 4u);
    ASSERT_TRUE(level->exitZone);
    EXPECT_GT(level->exitZone->position().z, level->listSpawns[0]->position().z);
    ASSERT_TRUE(level->startingPoint);
    EXPECT_FALSE(level->startingPoint->nextPoints.empty());
    // Every spawn point stands on floor.
    for (auto& spawn : level->listSpawns) {
      RaycastHit hit;
      EXPECT_TRUE(
          Physics::Raycast(spawn->position() + Vector3(0, 1, 0), {0, -1, 0}, 1.1f, 1 << Layers::kFloor, &hit))
          << name;
    }
    for (auto& t : level->object().GetComponentsInChildren<Trampoline>())
      if (std::abs(Quat::Angle(t->jumpDestination->rotation(), t->transform().rotation())) > 10)
        anyTurn = true;
    for (auto& p : level->object().GetComponentsInChildren<HelpAIPoint>())
      if (p->nextPoints.size() > 1 &&
          p->nextPoints[0]->alternativeProbability != p->nextPoints[1]->alternativeProbability)
        anyFork = true;
    for (auto& c : level->object().GetComponentsInChildren<Collectable>())
      if (c->collectableValue == 5) anyBigCoin = true;
    EXPECT_EQ(level->object().GetComponentsInChildren<Transform>().size() > 20, true);
    level->object().SetActive(false);
  }
  EXPECT_TRUE(anyTurn) << "a trampoline turns the course";
  EXPECT_TRUE(anyFork) << "a fork with differently weighted branches";
  EXPECT_TRUE(anyBigCoin);
  EXPECT_EQ(Log::ErrorCount(), 0u);
}

TEST_F(LevelBuilderTest, ABrokenLevelIsLeftOutWithAnErrorNamingTheLevelAndTheField) {
  std::ifstream in(HOP_SOURCE_DIR "/content/Levels/Level01.json");
  const Json good = Json::parse(in);
  struct Case {
    std::function<void(Json&)> breakIt;
    const char* mentions;
  };
  const Case cases[] = {
      {[](Json& j) { j.erase("exit"); }, "'exit'"},
      {[](Json& j) { j["spawns"].erase(3); }, "'spawns' has 3 entries"},
      {[](Json& j) { j["guidePoints"][0]["next"][0] = "nowhere"; }, "\"nowhere\""},
      {[](Json& j) { j["floors"][0]["size"] = "wide"; }, "floors[0]"},
  };
  const fs::path dir =
      fs::temp_directory_path() / ("hop-levels-test-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir / "Levels");
    fs::copy(HOP_SOURCE_DIR "/content/Animations", dir / "Animations");
    Json broken = good;
    c.breakIt(broken);
    std::ofstream(dir / "Levels" / "Broken.json") << broken.dump();
    Resources::SetContentDir(dir.string());
    Log::Clear();
    EXPECT_EQ(LevelBuilder::Build("Broken", *root, 4), nullptr);
    const auto errors = Log::LinesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Levels/Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
  }
  EXPECT_EQ(root->childCount(), 0u) << "nothing of a refused level stays in the scene";
}

}  // namespace
}  // namespace hop
