// The course draw's shuffle bag: each course of a tier once per cycle, never
// the same course twice in a row (a refill included), and a bag kept in the
// profile goes on where it was after a restart.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/flow/CourseBag.h"
#include "game/flow/PlayerDirector.h"
#include "platform/maths/Random.h"
#include "platform/storage/Settings.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

std::vector<std::string> Names(int count, const std::string& prefix = "C") {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

TEST(CourseBag, EachCycleHandsOutEveryCourseOnceAndNeverRepeatsTheLast) {
  for (int size : {1, 2, 3, 5, 12}) {
    for (unsigned long long seed : {1ull, 2ull, 77ull}) {
      Random::Seed(seed);
      const auto tier = Names(size);
      std::vector<std::string> raced;
      std::string last;
      std::string previous;
      for (int cycle = 0; cycle < 20; ++cycle) {
        std::set<std::string> seen;
        for (int k = 0; k < size; ++k) {
          const std::size_t pick = CourseBag::Draw(tier, tier, raced, last);
          ASSERT_LT(pick, tier.size());
          EXPECT_EQ(last, tier[pick]);
          EXPECT_TRUE(seen.insert(tier[pick]).second) << "size " << size << " cycle " << cycle;
          if (size > 1) {
            EXPECT_NE(tier[pick], previous) << "size " << size << " cycle " << cycle;
          }
          previous = tier[pick];
        }
        EXPECT_EQ(seen.size(), tier.size());
      }
    }
  }
}

TEST(CourseBag, TiersKeepTheirOwnCyclesAndUnknownNamesAreDropped) {
  Random::Seed(5);
  const auto easy = Names(3, "E"), hard = Names(3, "H");
  std::vector<std::string> known = easy;
  known.insert(known.end(), hard.begin(), hard.end());
  std::vector<std::string> raced = {"Gone", "E0", "E0"};
  std::string last = "E0";
  // E0 was raced this cycle: the next two easy draws are E1 and E2.
  std::set<std::string> next;
  next.insert(easy[CourseBag::Draw(easy, known, raced, last)]);
  // A hard draw in between neither ends nor refills the easy cycle.
  const std::string h = hard[CourseBag::Draw(hard, known, raced, last)];
  next.insert(easy[CourseBag::Draw(easy, known, raced, last)]);
  EXPECT_EQ(next, (std::set<std::string>{"E1", "E2"}));
  EXPECT_EQ(std::count(raced.begin(), raced.end(), "Gone"), 0);
  EXPECT_EQ(std::count(raced.begin(), raced.end(), h), 1);
  EXPECT_EQ(std::count(raced.begin(), raced.end(), "E0"), 1);
}

class CourseBagProfileTest : public EngineFixture {};

TEST_F(CourseBagProfileTest, ARestartedGameGoesOnWithTheSameBag) {
  Settings::Use(std::make_unique<MemorySettings>());
  const auto tier = Names(6);
  std::set<std::string> seen;
  Random::Seed(9);
  {
    SceneObject& o = engine.ActiveScene().CreateObject("Profile");
    auto& profile = o.AddComponent<PlayerDirector>();
    for (int k = 0; k < 3; ++k)
      seen.insert(tier[CourseBag::Draw(tier, tier, profile.racedCourses, profile.lastCourse)]);
    profile.SavePlayer();
    PlayerDirector::instance = {};
    engine.DestroyImmediate(o);
  }
  // The same random numbers as a fresh game would draw: only the kept bag
  // keeps the courses apart.
  Random::Seed(9);
  auto& profile = engine.ActiveScene().CreateObject("Profile again").AddComponent<PlayerDirector>();
  EXPECT_EQ(profile.racedCourses.size(), 3u);
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(
        seen.insert(tier[CourseBag::Draw(tier, tier, profile.racedCourses, profile.lastCourse)]).second);
  EXPECT_EQ(seen.size(), tier.size());
}

}  // namespace
}  // namespace hop
