// The stored profile: first launch, round trips of awkward names, partial
// and damaged records, and a second holder.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/flow/PlayerDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {

// Tests put a record into an in-memory settings store, launch a PlayerDirector on an empty scene,
// then check its fields, the text stored under "PLAYER" and the warnings logged. Adding the
// component is enough to load and store the profile, so a record must be in the store before
// Launch. Engine, Settings and Log are shared by the whole process. An engine reset leaves the
// settings alone, which lets Relaunch play a second run on the same store.
class PlayerDirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Engine::Get().Reset();
    Settings::Use(std::make_unique<MemorySettings>());
    // Cleared last, so that nothing logged while setting up is counted by a test that counts
    // warnings.
    Log::Clear();
  }
  void TearDown() override { Engine::Get().Reset(); }

  static PlayerDirector& Launch() {
    return Engine::Get().ActiveScene().CreateObject("Player").AddComponent<PlayerDirector>();
  }
  // A new run of the game: the scene is gone, the store stays.
  static PlayerDirector& Relaunch() {
    // Without the reset the new component would meet the old one as a second holder and give way
    // to it, as the last test shows.
    Engine::Get().Reset();
    return Launch();
  }
};

TEST_F(PlayerDirectorTest, FirstLaunchStoresTheDefaultProfileAtOnce) {
  PlayerDirector& profile = Launch();
  // No frame has run yet: the instance, the defaults and the stored text are all there when
  // AddComponent returns.
  EXPECT_EQ(PlayerDirector::instance.Raw(), &profile);
  EXPECT_EQ(profile.nickname, "You");
  EXPECT_EQ(profile.coins, 0);
  EXPECT_EQ(profile.level, 1);
  EXPECT_EQ(Settings::GetString("PLAYER"),
            R"({"nickname":"You","coins":0,"level":1,"racedCourses":[],"lastCourse":""})");
}

TEST_F(PlayerDirectorTest, SettingsWithoutAProfileButOtherKnownValuesSaySo) {
  // Both records lack "PLAYER", so both give a new profile. The warning is expected just for the
  // one that also holds "sound".
  for (const bool others : {true, false}) {
    auto store = std::make_unique<MemorySettings>();
    store->record = others ? R"({"PNAYER":"{\"nickname\":\"Kim\",\"coins\":3,\"level\":4}","sound":0})"
                           : R"({"PNAYER":"{}"})";
    Settings::Use(std::move(store));
    // The warning of the first pass would otherwise still be found in the second, where none is
    // expected.
    Log::Clear();
    PlayerDirector& profile = Relaunch();
    EXPECT_EQ(profile.level, 1) << "a new profile";
    bool said = false;
    for (const std::string& line : Log::LinesOf(LogLevel::Warning))
      said = said || line.find("no player profile") != std::string::npos;
    EXPECT_EQ(said, others);
  }
}

TEST_F(PlayerDirectorTest, NamesRoundTripCutTo24CharactersWithoutControlCharacters) {
  const struct {
    std::string name, kept;
  } cases[] = {
      {"", ""},
      {"say \"hi\"", "say \"hi\""},
      {R"(back\slash\)", R"(back\slash\)"},
      {"Jürgen Łukasz Ψ 名前 جمل", "Jürgen Łukasz Ψ 名前 جمل"},
      // Counted as characters, not bytes: 24 of them, each of 3 bytes.
      {std::string(200, 'n'), std::string(24, 'n')},
      {[] {
         // Thirty characters make 90 bytes and the 24 kept make 72. A cut at 24 bytes would leave
         // 8 characters.
         std::string s;
         for (int i = 0; i < 30; ++i) s += "名";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 24; ++i) s += "名";
         return s;
       }()},
      {"line\nbreak\ttab\x1b[31m\x7f", "linebreaktab[31m"},
  };
  // The name is set on the field directly, so the cleaning has to happen on the way through save
  // and load. CleanNickname alone must give the same result. Of an escape sequence just the
  // control byte goes: "[31m" is printable and stays.
  for (const auto& c : cases) {
    PlayerDirector& first = Relaunch();
    first.nickname = c.name;
    first.coins = 42;
    first.level = 7;
    first.SavePlayer();
    // Parsing throws if a quote or backslash in the name went out unescaped. The five members are
    // the name, coins, level, raced courses and last course.
    EXPECT_EQ(nlohmann::json::parse(Settings::GetString("PLAYER")).size(), 5u);

    PlayerDirector& again = Relaunch();
    EXPECT_EQ(again.nickname, c.kept);
    EXPECT_EQ(again.coins, 42);
    EXPECT_EQ(again.level, 7);
    EXPECT_EQ(PlayerDirector::CleanNickname(c.name), c.kept);
  }
}

TEST_F(PlayerDirectorTest, RecordsLoadTheMembersTheyHave) {
  struct Case {
    const char* record;
    const char* nickname;
    int coins;
    int level;
  };
  // A missing member takes its default, as in {"coins":5}, which gives "You", 5 and level 1. The
  // unknown "skin" is passed over. Neither counts as damage.
  for (const Case c :
       {Case{R"({"nickname":"Ana","coins":12,"level":3})", "Ana", 12, 3}, Case{R"({"coins":5})", "You", 5, 1},
        Case{R"({"level":9,"nickname":"Bo","coins":1,"skin":"red"})", "Bo", 1, 9}, Case{"{}", "You", 0, 1}}) {
    Engine::Get().Reset();
    Settings::SetString("PLAYER", c.record);
    PlayerDirector& profile = Launch();
    EXPECT_EQ(profile.nickname, c.nickname) << c.record;
    EXPECT_EQ(profile.coins, c.coins) << c.record;
    EXPECT_EQ(profile.level, c.level) << c.record;
    EXPECT_FALSE(Settings::HasKey(PlayerDirector::kUnreadableKey)) << c.record;
  }
}

TEST_F(PlayerDirectorTest, DamagedRecordIsKeptAsideAndTheDefaultProfileUsed) {
  for (const char* record : {R"({"nickname":"Ana","coins":)", "not json", "[1,2,3]",
                             R"({"nickname":"Ana","coins":"many"})", R"({"nickname":null})"}) {
    Engine::Get().Reset();
    // A new store for each record, so that the copy lands under the first key and not under a
    // numbered one.
    Settings::Use(std::make_unique<MemorySettings>());
    Settings::SetString("PLAYER", record);
    Log::Clear();
    PlayerDirector& profile = Launch();
    // One bad member spoils the whole record: "Ana" is readable beside "coins":"many", yet the
    // name falls back to "You" too.
    EXPECT_EQ(profile.nickname, "You") << record;
    EXPECT_EQ(profile.coins, 0) << record;
    EXPECT_EQ(profile.level, 1) << record;
    EXPECT_EQ(Settings::GetString(PlayerDirector::kUnreadableKey), record);
    EXPECT_EQ(Settings::GetString("PLAYER"),
              R"({"nickname":"You","coins":0,"level":1,"racedCourses":[],"lastCourse":""})")
        << record;
    EXPECT_EQ(Log::LinesOf(LogLevel::Warning).size(), 1u) << record;
  }
}

TEST_F(PlayerDirectorTest, ARecordOfTheWrongTypeIsKeptAsideToo) {
  // Here the settings parse, but "PLAYER" holds something other than a string. Even an object with
  // good members is refused, since the profile is stored as text.
  for (const char* stored : {"true", "null", "[1,2]", R"({"nickname":"Ana","coins":4})", "12.5"}) {
    Engine::Get().Reset();
    auto store = std::make_unique<MemorySettings>();
    // Written to the raw record because SetString would store a string.
    store->record = std::string(R"({"PLAYER":)") + stored + "}";
    Settings::Use(std::move(store));
    Log::Clear();
    PlayerDirector& profile = Launch();
    EXPECT_EQ(profile.nickname, "You") << stored;
    // The value was parsed with the settings, so what is kept is its compact dump.
    EXPECT_EQ(Settings::GetString(PlayerDirector::kUnreadableKey), nlohmann::json::parse(stored).dump())
        << stored;
    EXPECT_EQ(Settings::GetString("PLAYER"),
              R"({"nickname":"You","coins":0,"level":1,"racedCourses":[],"lastCourse":""})")
        << stored;
    EXPECT_EQ(Log::LinesOf(LogLevel::Warning).size(), 1u) << stored;
  }
}

TEST_F(PlayerDirectorTest, EveryDamagedRecordIsKeptUnderANumberedKey) {
  // The store lives through all three passes. Each launch puts a default profile back under
  // "PLAYER", and the next pass overwrites it with new damage.
  for (const char* record : {"first damage", "second damage", "third damage"}) {
    Engine::Get().Reset();
    Settings::SetString("PLAYER", record);
    Launch();
  }
  EXPECT_EQ(Settings::GetString("PLAYER.unreadable"), "first damage");
  EXPECT_EQ(Settings::GetString("PLAYER.unreadable-2"), "second damage");
  EXPECT_EQ(Settings::GetString("PLAYER.unreadable-3"), "third damage");
}

TEST_F(PlayerDirectorTest, AnIntactProfileInsideDamagedSettingsIsRestored) {
  // Escaped twice, once for the profile's own JSON and once for the settings string around it. The
  // nickname comes out as Ana "A".
  const std::string profile = R"({\"nickname\":\"Ana \\\"A\\\"\",\"coins\":57,\"level\":8})";
  struct Case {
    std::string record;
    bool restored;
  };
  const Case cases[] = {
      {"{\"speedDrag\": 2, \"PLAYER\": \"" + profile + "\", \"maxDragForce\": ", true},  // cut short after it
      {"{\"speedDrag\": 2\x01, \"PLAYER\" : \"" + profile + "\"}", true},                // damaged before it
      {"{\"PLAYER\": \"{\\\"nickname\\\":\\\"Ana", false},                               // itself cut short
      {"{\"PLAYER\": \"not a profile\", ", false},
  };
  for (const Case& c : cases) {
    Engine::Get().Reset();
    auto store = std::make_unique<MemorySettings>();
    // Taken before the move: Settings then owns the store, but the object stays where it is, so
    // its aside list can still be read.
    MemorySettings& memory = *store;
    store->record = c.record;
    Settings::Use(std::move(store));
    PlayerDirector& director = Launch();
    if (c.restored) {
      EXPECT_EQ(director.nickname, "Ana \"A\"") << c.record;
      EXPECT_EQ(director.coins, 57) << c.record;
      EXPECT_EQ(director.level, 8) << c.record;
    } else {
      EXPECT_EQ(director.nickname, "You") << c.record;
      EXPECT_EQ(director.level, 1) << c.record;
    }
    ASSERT_EQ(memory.aside.size(), 1u) << "the damaged settings are kept aside either way";
    EXPECT_EQ(memory.aside[0], c.record);
    // The new settings already hold the outcome, the restored level 8 or the default 1.
    EXPECT_EQ(nlohmann::json::parse(Settings::GetString("PLAYER"))["level"], c.restored ? 8 : 1);
  }
}

TEST_F(PlayerDirectorTest, NumbersAreClampedOnLoadAndSaturateWhenTheyGrow) {
  struct Case {
    const char* record;
    int coins;
    int level;
  };
  // Coins are held to 0 through 2,000,000,000 and levels to 1 through the same top. Numbers too
  // big for 64 bits are clamped as well, and fractions are cut, so 12.9 gives 12.
  for (const Case c :
       {Case{R"({"coins":1e10,"level":3})", 2'000'000'000, 3},
        Case{R"({"coins":2147483647,"level":2147483647})", 2'000'000'000, 2'000'000'000},
        Case{R"({"coins":99999999999999999999,"level":-99999999999999999999})", 2'000'000'000, 1},
        Case{R"({"coins":-5,"level":0})", 0, 1}, Case{R"({"coins":-1e300,"level":-4})", 0, 1},
        Case{R"({"coins":12.9,"level":2.5})", 12, 2}}) {
    Engine::Get().Reset();
    Settings::SetString("PLAYER", c.record);
    PlayerDirector& profile = Launch();
    EXPECT_EQ(profile.coins, c.coins) << c.record;
    EXPECT_EQ(profile.level, c.level) << c.record;
    EXPECT_FALSE(Settings::HasKey(PlayerDirector::kUnreadableKey)) << c.record;
  }
  PlayerDirector& profile = Relaunch();
  profile.coins = 1'999'999'990;
  // The sum would be 2,000,000,015 and stops at the limit.
  profile.AddCoins(25);
  EXPECT_EQ(profile.coins, 2'000'000'000);
  profile.AddCoins(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(profile.coins, 2'000'000'000);
  // The amount itself does not fit 32 bits. Taking it from 2,000,000,000 would give
  // -1,000,000,000, which is raised to 0.
  profile.AddCoins(-3'000'000'000LL);
  EXPECT_EQ(profile.coins, 0);
  profile.level = std::numeric_limits<std::int32_t>::max();
  // Adding 1 to this level in 32 bits would overflow; the result comes down to the limit instead.
  profile.AddLevels(1);
  EXPECT_EQ(profile.level, 2'000'000'000);
}

TEST_F(PlayerDirectorTest, ASecondHolderRemovesItsObjectAndTheFirstKeepsTheProfile) {
  PlayerDirector& first = Launch();
  first.coins = 30;
  PlayerDirector& second = Launch();
  // A handle turns false when its object is destroyed, so it can be asked after the frame, when
  // the reference "second" may no longer be used.
  const Handle<SceneObject> secondObject(second.object());
  Engine::Get().Frame(0.02f);
  EXPECT_EQ(PlayerDirector::instance.Raw(), &first);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(first.coins, 30);
}

}  // namespace
}  // namespace hop
