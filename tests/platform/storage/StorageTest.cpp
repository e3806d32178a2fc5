#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Serialise.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("hop-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

 private:
  fs::path path_;
};

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
  }
  void TearDown() override { Settings::Use(std::make_unique<MemorySettings>()); }
  TempDir dir;
};

TEST_F(SettingsFileTest, ValuesSurviveARelaunch) {
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  Settings::SetString("PLAYER", R"({"nickname":"Zoé \"Z\" \\","coins":3,"level":2})");
  Settings::SetFloat("speedDrag", 2.5f);
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_EQ(Settings::GetString("PLAYER"), R"({"nickname":"Zoé \"Z\" \\","coins":3,"level":2})");
  EXPECT_EQ(Settings::FindFloat("speedDrag"), 2.5f);
  EXPECT_EQ(Settings::FindFloat("PLAYER"), std::nullopt) << "a text is not a number";
  EXPECT_FALSE(fs::exists(dir.str() + "/settings.json.tmp")) << "the temporary file is renamed into place";
}

TEST_F(SettingsFileTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string cut = R"({"PLAYER": "{\"nickname\":\"A)";
  dir.Write("settings.json", cut);
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_FALSE(Settings::HasKey("PLAYER"));
  EXPECT_EQ(dir.Read("settings.json.unreadable"), cut);
  const auto warnings = Log::LinesOf(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("settings.json.unreadable"), std::string::npos);
  Settings::SetString("k", "v");
  EXPECT_EQ(dir.Read("settings.json.unreadable"), cut) << "the backup is never overwritten";
  dir.Write("settings.json", "[1, 2]");
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_TRUE(fs::exists(dir.str() + "/settings.json.unreadable-1"));
}

TEST_F(SettingsFileTest, AnalyticsAppendOneLinePerEvent) {
  Analytics::Use(std::make_unique<FileAnalytics>(dir.str()));
  Analytics::Record("game_started", {{"level", "Level 1"}});
  Analytics::Record("game_finished", {{"level", "Level 1"}, {"levelComplete", true}, {"score", 12}});
  Analytics::Use(std::make_unique<MemoryAnalytics>());
  std::istringstream lines(dir.Read("analytics.jsonl"));
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(lines, line)) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["event"], "game_finished");
  EXPECT_EQ(events[1]["fields"]["score"], 12);
}

struct Record {
  std::string nickname;
  int coins = 0;
  int level = 1;
  template <class V>
  void Fields(V& v) {
    v("nickname", nickname);
    v("coins", coins);
    v("level", level);
  }
};

TEST(SerialiseTest, CompactJsonOfPublicFieldsRoundTrips) {
  const std::string names[] = {"", std::string(200, 'x'), "quote \" back \\ slash", "Ñandú 東京 Привет"};
  for (const auto& name : names) {
    Record r{name, 7, 3};
    const std::string text = ToJson(r);
    const auto parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed.size(), 3u);
    EXPECT_EQ(text.find(": "), std::string::npos) << "compact form";
    Record back;
    FromJson(text, back);
    EXPECT_EQ(back.nickname, name);
    EXPECT_EQ(back.coins, 7);
    EXPECT_EQ(back.level, 3);
  }
  Record ordered{"a", 1, 2};
  EXPECT_EQ(ToJson(ordered), R"({"nickname":"a","coins":1,"level":2})") << "fields in declaration order";
  Record bad;
  EXPECT_ANY_THROW(FromJson(R"({"coins":"many"})", bad));
  EXPECT_ANY_THROW(FromJson("not json", bad));
}

}  // namespace
}  // namespace hop
