/*
 * Checks that a level's Setup, run after a coin was taken and two obstacles were fired, restores
 * the coin and the active obstacle but leaves the inactive one alone.
 */
#include <gtest/gtest.h>

#include "game/flow/LevelManager.h"
#include "game/racers/Collectable.h"
#include "game/racers/Obstacle.h"
#include "platform/core/Engine.h"

namespace hop {
namespace {

TEST(LevelManagerTest, SetupBringsCoinsBackAndRearmsActiveObstaclesOnly) {
  Engine::Get().Reset();
  Scene& scene = Engine::Get().ActiveScene();
  auto& level = scene.CreateObject("Level").AddComponent<LevelManager>();
  auto& coins = scene.CreateObject("Coins", &level.transform());
  auto& coin = scene.CreateObject("Coin", &coins.transform());
  coin.AddComponent<Collectable>();
  auto& obstacle = scene.CreateObject("Obstacle", &level.transform()).AddComponent<Obstacle>();
  auto& hidden = scene.CreateObject("Hidden", &level.transform());
  auto& hiddenObstacle = hidden.AddComponent<Obstacle>();
  hidden.SetActive(false);

  coin.GetComponent<Collectable>()->DoDestroy();
  coins.SetActive(false);  // a coin under an inactive parent is still found
  // Both obstacles are fired beforehand, so one that still reads as fired after Setup must have
  // been skipped.
  obstacle.isOneUse = hiddenObstacle.isOneUse = true;
  obstacle.Activate();
  hiddenObstacle.Activate();
  level.Setup();
  // activeSelf is the coin's own flag, so the inactive parent doesn't affect this check.
  EXPECT_TRUE(coin.activeSelf());
  EXPECT_FALSE(obstacle.alreadyFired);
  EXPECT_TRUE(hiddenObstacle.alreadyFired) << "an obstacle on an inactive object is not reset";
  Engine::Get().Reset();
}

}  // namespace
}  // namespace hop
