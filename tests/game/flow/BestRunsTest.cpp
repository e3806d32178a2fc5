// The best run of each course in the settings store: only a faster finish
// replaces it, and a damaged one is kept aside and dropped alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/flow/BestRuns.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

RaceReplay::Recorded Finished(const std::string& course, double seconds, bool finished = true) {
  RaceRecord record;
  record.start.random.words[0] = 1;
  record.start.course = course;
  record.frames.push_back({1.0f / 60.0f, {{}}});
  RaceReplay::Recorded done;
  done.start = record.start;
  done.bytes = EncodeRaceRecord(record);
  done.finished = finished;
  done.raceSeconds = seconds;
  return done;
}

TEST(BestRuns, OnlyAFasterFinishReplacesTheCoursesBestRun) {
  Settings::Use(std::make_unique<MemorySettings>());
  struct Step {
    const char* course;
    double seconds;
    bool finished;
    bool kept;
  };
  const Step steps[] = {
      {"A", 30.0, false, false},  // a fall keeps nothing
      {"A", 30.0, true, true},   {"A", 31.5, true, false}, {"A", 30.0, true, false},
      {"A", 28.25, true, true},  {"B", 40.0, true, true},  {"A", 29.0, true, false},
  };
  for (const Step& s : steps) EXPECT_EQ(BestRuns::Offer(Finished(s.course, s.seconds, s.finished)), s.kept);
  const auto a = BestRuns::Of("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->millis, 28250);
  EXPECT_EQ(a->record.start.course, "A");
  EXPECT_EQ(BestRuns::Of("B")->millis, 40000);
  EXPECT_FALSE(BestRuns::Of("C"));
}

TEST(BestRuns, ADamagedBestRunIsKeptAsideAndDroppedAlone) {
  Settings::Use(std::make_unique<MemorySettings>());
  ASSERT_TRUE(BestRuns::Offer(Finished("B", 40.0)));
  const std::string good = *Settings::FindString("BESTRUN.B");
  const std::string damaged[] = {
      "28000 not-a-record!", "28000 " + good.substr(good.find(' ') + 1, 20),  // cut short
      "abc " + good.substr(good.find(' ') + 1),                               // no time
      good,  // another course's run under this key
  };
  int n = 0;
  for (const std::string& text : damaged) {
    Settings::SetString("BESTRUN.A", text);
    EXPECT_FALSE(BestRuns::Of("A")) << text;
    EXPECT_FALSE(Settings::HasKey("BESTRUN.A"));
    const std::string aside =
        n == 0 ? "BESTRUN.A.unreadable" : "BESTRUN.A.unreadable-" + std::to_string(n + 1);
    EXPECT_EQ(Settings::FindString(aside), text);
    ++n;
  }
  // The other course's run is untouched, and a new run on A is kept again.
  EXPECT_EQ(BestRuns::Of("B")->millis, 40000);
  EXPECT_TRUE(BestRuns::Offer(Finished("A", 50.0)));
  EXPECT_EQ(BestRuns::Of("A")->millis, 50000);
}

}  // namespace
}  // namespace hop
