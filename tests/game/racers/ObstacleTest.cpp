// Obstacle firing on its own: a one-use obstacle stays fired until set up.
#include <gtest/gtest.h>

#include "game/racers/Obstacle.h"

namespace hop {
namespace {

TEST(ObstacleTest, OneUseObstacleFiresUntilSetUpAgain) {
  struct Case {
    bool isOneUse;
    bool firedAfterActivate;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    Obstacle obstacle;
    obstacle.isOneUse = c.isOneUse;
    obstacle.Activate();
    EXPECT_EQ(obstacle.alreadyFired, c.firedAfterActivate) << "one-use " << c.isOneUse;
    obstacle.Setup();
    EXPECT_FALSE(obstacle.alreadyFired);
  }
}

}  // namespace
}  // namespace hop
