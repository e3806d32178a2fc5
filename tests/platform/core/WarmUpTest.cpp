/*
 * Checks a queue of named jobs that are worked off in steps. A job is called again and again until
 * it returns true, and only then does the next one begin. Run works within a time budget and
 * respects a hold, while RunAll finishes the queue regardless of either.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/WarmUp.h"

namespace hop {
namespace {

class WarmUpTest : public ::testing::Test {
 protected:
  WarmUpTest() {
    WarmUp::Clear();
    Log::Clear();
    Log::SetEcho(false);
  }
  // The jobs hold a pointer to this fixture, so none may stay in the shared queue after it is
  // gone.
  ~WarmUpTest() override { WarmUp::Clear(); }

  // A job of `steps` steps that writes "name1", "name2", ... as it goes.
  void AddJob(const std::string& name, int steps) {
    // The counter lives in the job itself. With 2 steps, the first call writes "name1" and returns
    // false, the second writes "name2" and returns true.
    WarmUp::Add(name, [this, name, steps, done = 0]() mutable {
      done_.push_back(name + std::to_string(++done));
      return done >= steps;
    });
  }

  std::vector<std::string> done_;
};

TEST_F(WarmUpTest, JobsRunInTheirOrderAStepAtATime) {
  AddJob("a", 2);
  AddJob("b", 1);
  EXPECT_TRUE(WarmUp::Pending());
  // No time to spare still makes one step.
  WarmUp::Run(0);
  EXPECT_EQ(done_, (std::vector<std::string>{"a1"}));
  WarmUp::Run(0);
  WarmUp::Run(0);
  EXPECT_EQ(done_, (std::vector<std::string>{"a1", "a2", "b1"}));
  EXPECT_FALSE(WarmUp::Pending());
  WarmUp::Run(0);
  EXPECT_EQ(done_.size(), 3u);
}

TEST_F(WarmUpTest, ABudgetRunsStepsUntilItIsSpent) {
  AddJob("a", 50);
  WarmUp::Run(60 * 1000.0);
  EXPECT_EQ(done_.size(), 50u) << "a minute is enough for every step";
  EXPECT_FALSE(WarmUp::Pending());
}

TEST_F(WarmUpTest, HeldNothingRunsButRunAllFinishesEverything) {
  AddJob("a", 3);
  WarmUp::SetHeld(true);
  EXPECT_TRUE(WarmUp::held());
  WarmUp::Run(1000);
  EXPECT_TRUE(done_.empty());
  WarmUp::RunAll();
  EXPECT_EQ(done_, (std::vector<std::string>{"a1", "a2", "a3"}));
  WarmUp::SetHeld(false);
  EXPECT_FALSE(WarmUp::held());
}

TEST_F(WarmUpTest, AStepThatThrowsEndsItsJobAndTheNextGoesOn) {
  // A throw counts as the end of the job: one error naming it is logged, and the queue moves on.
  WarmUp::Add("broken", []() -> bool { throw std::runtime_error("no such glyph"); });
  AddJob("b", 1);
  WarmUp::RunAll();
  EXPECT_EQ(done_, (std::vector<std::string>{"b1"}));
  ASSERT_EQ(Log::ErrorCount(), 1u);
  EXPECT_NE(Log::LinesOf(LogLevel::Error).front().find("broken"), std::string::npos);
}

TEST_F(WarmUpTest, AJobAddedByAStepComesAfterTheJobsAlreadyWaiting) {
  // Adds a job while the queue is being run; it must go behind "b", which was already waiting.
  WarmUp::Add("first", [this] {
    done_.push_back("first");
    AddJob("late", 1);
    return true;
  });
  AddJob("b", 1);
  WarmUp::RunAll();
  EXPECT_EQ(done_, (std::vector<std::string>{"first", "b1", "late1"}));
}

}  // namespace
}  // namespace hop
