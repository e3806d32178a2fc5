// The race record's bytes: a record reads back exactly as it was (its start,
// every frame's time and every step's touches), a steering minute stays
// small, and damaged or foreign bytes are refused with a reason, never read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/flow/RaceRecord.h"

namespace hop {
namespace {

Touch At(int id, TouchPhase phase, float x, float y, float dx = 0, float dy = 0) {
  return {id, phase, {x, y}, {dx, dy}};
}

RaceRecord Sample() {
  RaceRecord record;
  RaceStart& s = record.start;
  s.random = {{0x1234567890ABCDEFull, 2, 3, 0xFFFFFFFFFFFFFFFFull}, 99, 7};
  s.clockTicks = 12'345'678;
  s.fixedAccumulator = 0.0125f;
  s.setupFrameSeconds = 1.0f / 60.0f;
  s.showsAfterSteps = 42;
  s.course = "PuddleJump";
  s.opponentTier = 2;
  s.racesSetUp = 3;
  s.daily = true;
  s.day = 20'000;
  s.nickname = "Zoë";
  s.player = "careful";
  s.screenWidth = 1080;
  s.screenHeight = 2340;
  s.speedDrag = 1.5f;
  s.maxDragForce = 0.75f;
  s.courseRecord = {2, 28'000, 2, 4};
  s.dailyRecord = {19'999, 3, 5, 6};
  s.goals.active = {{"coins35", 12}, {"races5", 1}};
  s.goals.done = 4;
  s.goals.next = 7;
  record.end = RaceRecord::End::Left;
  // A tap, a hold with sideways moves, a lift, still frames, a frame time
  // that changes and one off the 1/960 s grid, a long frame (of three
  // steps) and two fingers at once.
  auto frame = [&](float seconds, std::vector<std::vector<Touch>> steps) {
    record.frames.push_back({seconds, std::move(steps)});
  };
  const float f = 1.0f / 60.0f;
  frame(f, {{}});
  frame(f, {{At(0, TouchPhase::Began, 360, 320)}});
  frame(f, {{At(0, TouchPhase::Moved, 361.25f, 320, 1.25f, 0)}});
  frame(f, {{At(0, TouchPhase::Moved, 341.25f, 330.5f, -20, 10.5f)}});
  for (int i = 0; i < 5; ++i) frame(f, {{At(0, TouchPhase::Stationary, 341.25f, 330.5f)}});
  frame(17.0f / 960.0f, {{At(0, TouchPhase::Stationary, 341.25f, 330.5f)}});
  frame(1.0f / 144.0f, {{At(0, TouchPhase::Ended, 341.25f, 330.5f)}});
  frame(0.1f, {{At(3, TouchPhase::Began, 10, 20), At(4, TouchPhase::Began, 30.5f, 40)},
               {At(3, TouchPhase::Stationary, 10, 20), At(4, TouchPhase::Stationary, 30.5f, 40)},
               {}});
  frame(f, {{}});
  frame(f, {{}});
  return record;
}

void ExpectSame(const RaceRecord& a, const RaceRecord& b) {
  EXPECT_EQ(0, std::memcmp(&a.start.random, &b.start.random, sizeof a.start.random));
  EXPECT_EQ(a.start.clockTicks, b.start.clockTicks);
  EXPECT_EQ(a.start.fixedAccumulator, b.start.fixedAccumulator);
  EXPECT_EQ(a.start.setupFrameSeconds, b.start.setupFrameSeconds);
  EXPECT_EQ(a.start.showsAfterSteps, b.start.showsAfterSteps);
  EXPECT_EQ(a.start.course, b.start.course);
  EXPECT_EQ(a.start.opponentTier, b.start.opponentTier);
  EXPECT_EQ(a.start.racesSetUp, b.start.racesSetUp);
  EXPECT_EQ(a.start.daily, b.start.daily);
  EXPECT_EQ(a.start.day, b.start.day);
  EXPECT_EQ(a.start.nickname, b.start.nickname);
  EXPECT_EQ(a.start.player, b.start.player);
  EXPECT_EQ(a.start.screenWidth, b.start.screenWidth);
  EXPECT_EQ(a.start.screenHeight, b.start.screenHeight);
  EXPECT_EQ(a.start.speedDrag, b.start.speedDrag);
  EXPECT_EQ(a.start.maxDragForce, b.start.maxDragForce);
  EXPECT_EQ(a.start.courseRecord.bestMillis, b.start.courseRecord.bestMillis);
  EXPECT_EQ(a.start.dailyRecord.lastDay, b.start.dailyRecord.lastDay);
  ASSERT_EQ(a.start.goals.active.size(), b.start.goals.active.size());
  for (std::size_t i = 0; i < a.start.goals.active.size(); ++i) {
    EXPECT_EQ(a.start.goals.active[i].id, b.start.goals.active[i].id);
    EXPECT_EQ(a.start.goals.active[i].progress, b.start.goals.active[i].progress);
  }
  EXPECT_EQ(a.start.goals.next, b.start.goals.next);
  EXPECT_EQ(a.end, b.end);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    EXPECT_EQ(a.frames[i].seconds, b.frames[i].seconds) << "frame " << i;
    ASSERT_EQ(a.frames[i].steps.size(), b.frames[i].steps.size()) << "frame " << i;
    for (std::size_t k = 0; k < a.frames[i].steps.size(); ++k) {
      const auto& x = a.frames[i].steps[k];
      const auto& y = b.frames[i].steps[k];
      ASSERT_EQ(x.size(), y.size()) << "frame " << i << " step " << k;
      for (std::size_t t = 0; t < x.size(); ++t) {
        EXPECT_EQ(x[t].fingerId, y[t].fingerId);
        EXPECT_EQ(x[t].phase, y[t].phase) << "frame " << i;
        EXPECT_EQ(x[t].position, y[t].position) << "frame " << i;
        EXPECT_EQ(x[t].deltaPosition, y[t].deltaPosition) << "frame " << i;
      }
    }
  }
}

TEST(RaceRecord, ReadsBackExactlyWhatWasWritten) {
  const RaceRecord record = Sample();
  std::string why;
  const auto back = DecodeRaceRecord(EncodeRaceRecord(record), &why);
  ASSERT_TRUE(back) << why;
  ExpectSame(record, *back);
  // And the bytes of what was read are the bytes it was read from.
  EXPECT_EQ(EncodeRaceRecord(*back), EncodeRaceRecord(record));
}

TEST(RaceRecord, AMinuteOfSteeringAtSixtyFramesIsFarUnderEightKilobytes) {
  RaceRecord record = Sample();
  record.frames.clear();
  const float f = 1.0f / 60.0f;
  record.frames.push_back({f, {{At(0, TouchPhase::Began, 360, 320)}}});
  float x = 360;
  for (int i = 1; i < 3600; ++i) {
    // A finger that weaves a few pixels a frame, rests a while, weaves again.
    const float dx = (i / 90) % 3 == 2 ? 0.0f : ((i / 30) % 2 ? 2.75f : -2.5f);
    x += dx;
    record.frames.push_back(
        {f, {{At(0, dx == 0 ? TouchPhase::Stationary : TouchPhase::Moved, x, 320, dx, 0)}}});
  }
  const std::string bytes = EncodeRaceRecord(record);
  EXPECT_LT(bytes.size(), 4000u);
  ASSERT_TRUE(DecodeRaceRecord(bytes));
  ExpectSame(record, *DecodeRaceRecord(bytes));
}

TEST(RaceRecord, TextOfARecordReadsBackAndNothingElseDoes) {
  const std::string bytes = EncodeRaceRecord(Sample());
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, bytes.size()}) {
    const std::string text = RecordToText(bytes.substr(0, n));
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(RecordFromText(text), bytes.substr(0, n));
  }
  for (const char* text : {"ab=c", "a b", "abcde", "ab/+", "AB"})
    EXPECT_FALSE(RecordFromText(text)) << text;  // "AB": bits left over that are not zero
}

TEST(RaceRecord, RefusesDamagedOrForeignBytes) {
  const std::string good = EncodeRaceRecord(Sample());
  auto flipped = [&](std::size_t at) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ 0x20);
    return b;
  };
  auto withVersion = [&](char v) {
    std::string b = good;
    b[4] = v;
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the reason given
  };
  const std::vector<Case> cases = {
      {"empty", "", "not a race record"},
      {"another file", std::string("\x89PNG\r\n\x1a\n0000000000", 18), "not a race record"},
      {"a later version", withVersion(2), "another version"},
      {"cut short", good.substr(0, good.size() / 2), "damaged"},
      {"one bit changed in the start", flipped(20), "damaged"},
      {"one bit changed in the frames", flipped(good.size() - 8), "damaged"},
      {"bytes added", good + "x", "damaged"},
      {"too large", std::string(RaceRecord::kMaxBytes + 1, 'H'), "too large"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(DecodeRaceRecord(c.bytes, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST(RaceRecord, ACheckedRecordThatLiesAboutItsSizesIsRefused) {
  // Bytes whose check is right but whose counts are not: the reader still
  // refuses them (the check guards against damage, not against a forger).
  auto sealed = [](std::string body) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : body) {
      crc ^= static_cast<std::uint8_t>(ch);
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(crc >> (8 * i)));
    return body;
  };
  const std::string good = EncodeRaceRecord(Sample());
  const std::string body = good.substr(0, good.size() - 4);
  ASSERT_TRUE(DecodeRaceRecord(sealed(body)));
  // A frame count far beyond the frames there are; and a record cut after
  // its start (its frames gone) but sealed again.
  RaceRecord many = Sample();
  std::string why;
  std::string start = EncodeRaceRecord(many.start, many.end, 300'000, "");
  EXPECT_FALSE(DecodeRaceRecord(start, &why));
  EXPECT_NE(why.find("ends too soon"), std::string::npos) << why;
  std::string huge = EncodeRaceRecord(many.start, many.end, RaceRecord::kMaxFrames + 1, "");
  EXPECT_FALSE(DecodeRaceRecord(huge, &why));
  EXPECT_NE(why.find("out of range"), std::string::npos) << why;
  // A move of a finger that is not down.
  std::string lonely = EncodeRaceRecord(many.start, many.end, 1, std::string("\xC2\x20\x02\x00", 4));
  EXPECT_FALSE(DecodeRaceRecord(lonely, &why));
  EXPECT_NE(why.find("not down"), std::string::npos) << why;
  // An unknown goal and a nickname with a control character.
  RaceRecord odd = Sample();
  odd.start.goals.active = {{"no-such-goal", 1}};
  EXPECT_FALSE(DecodeRaceRecord(EncodeRaceRecord(odd), &why));
  EXPECT_NE(why.find("goal"), std::string::npos) << why;
  odd = Sample();
  odd.start.nickname = "a\x01b";
  EXPECT_FALSE(DecodeRaceRecord(EncodeRaceRecord(odd), &why));
  EXPECT_NE(why.find("nickname"), std::string::npos) << why;
}

}  // namespace
}  // namespace hop
