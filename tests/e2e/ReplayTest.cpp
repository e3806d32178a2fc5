// Race records as the real binary writes and replays them: every race of a
// run, replayed alone in a fresh game, ends as it did (its report entry, and
// a digest of every racer's position at every frame), for bots that play
// differently and at frame rates from 10 to 144; a damaged or foreign file is
// refused with a message, and nothing of the player's data is touched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest()
      : dir_(fs::temp_directory_path() / ("hop-replay-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "records");
  }
  ~ReplayTest() override { fs::remove_all(dir_); }

  // The game's exit status for `arguments`; its report is read into `report`.
  int Run(const std::string& arguments, json* report = nullptr, std::string* errors = nullptr) {
    const fs::path out = dir_ / "report.json", err = dir_ / "errors.txt";
    fs::remove(out);
    const std::string command = std::string("'") + HOP_BINARY + "' --headless " + arguments +
                                " --data-dir '" + (dir_ / "data").string() + "' --report '" + out.string() +
                                "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    if (report) {
      std::ifstream in(out);
      *report = in ? json::parse(in) : json();
    }
    if (errors) {
      std::ifstream in(err);
      std::ostringstream s;
      s << in.rdbuf();
      *errors = s.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Records() const { return (dir_ / "records").string(); }

  fs::path dir_;
};

TEST_F(ReplayTest, EveryRaceReplaysAsItWasRun) {
  struct Case {
    const char* arguments;
  };
  const std::vector<Case> cases = {
      {"--seed 3 --races 3 --bot human"},                    // through the menu, then the result panel
      {"--seed 7 --races 2 --bot careful --frame-rate 30"},  // lifts at random moments
      {"--seed 2 --races 2 --bot watch"},                    // races set up between frames
      {"--seed 4 --races 2 --bot expert --frame-rate 144"},  // a frame time off the 1/960 s grid
      {"--seed 5 --races 1 --bot hold --frame-rate 10"},     // frames of three steps
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "records");
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "records");
    json run;
    ASSERT_EQ(Run(std::string("--autoplay ") + c.arguments + " --record '" + Records() + "'", &run), 0)
        << c.arguments;
    const json& races = run["races"];
    ASSERT_FALSE(races.empty()) << c.arguments;
    for (std::size_t i = 0; i < races.size(); ++i) {
      const json& made = run["race_records"][i];
      json replayed;
      ASSERT_EQ(Run("--replay '" + Records() + "/" + made["file"].get<std::string>() + "'", &replayed), 0)
          << c.arguments << " race " << i + 1;
      ASSERT_EQ(replayed["races"].size(), 1u) << c.arguments << " race " << i + 1;
      EXPECT_EQ(replayed["races"][0], races[i]) << c.arguments << " race " << i + 1;
      EXPECT_EQ(replayed["replay"]["digest"], made["digest"]) << c.arguments << " race " << i + 1;
      EXPECT_EQ(replayed["replay"]["race_frames"], made["race_frames"]) << c.arguments << " race " << i + 1;
      // Replaying records the race again, byte for byte.
      EXPECT_TRUE(replayed["replay"]["same_record"].get<bool>()) << c.arguments << " race " << i + 1;
      EXPECT_EQ(races[i]["record_bytes"], made["bytes"]);
    }
  }
}

TEST_F(ReplayTest, ADamagedOrForeignFileIsRefusedWithAMessage) {
  json run;
  ASSERT_EQ(Run("--autoplay --seed 1 --races 1 --record '" + Records() + "'", &run), 0);
  const fs::path good = dir_ / "records" / "race-0001.hoprec";
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 64u);
  const std::string settingsBefore = [&] {
    std::ifstream s(dir_ / "data" / "settings.json");
    std::ostringstream o;
    o << s.rdbuf();
    return o.str();
  }();
  std::string flipped = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 1);
  struct Case {
    const char* what;
    std::string contents;  // empty with `folder`: a folder of that name
    bool folder;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"cut short", bytes.substr(0, bytes.size() - 10), false, "damaged"},
      {"one bit changed", flipped, false, "damaged"},
      {"a text file", "hello, this is not a race\n", false, "not a race record"},
      {"an empty file", "", false, "not a race record"},
      {"a folder", "", true, "not replayed"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / "input.hoprec";
    fs::remove_all(file);
    if (c.folder) {
      fs::create_directories(file);
    } else {
      std::ofstream(file, std::ios::binary) << c.contents;
    }
    std::string errors;
    EXPECT_EQ(Run("--replay '" + file.string() + "'", nullptr, &errors), 1) << c.what;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ": " << errors;
  }
  std::string errors;
  EXPECT_EQ(Run("--replay '" + (dir_ / "no-such-file").string() + "'", nullptr, &errors), 1);
  EXPECT_NE(errors.find("cannot be opened"), std::string::npos) << errors;
  // A good record replays, and no replay touched the player's profile.
  EXPECT_EQ(Run("--replay '" + good.string() + "'"), 0);
  std::ifstream s(dir_ / "data" / "settings.json");
  std::ostringstream after;
  after << s.rdbuf();
  EXPECT_EQ(after.str(), settingsBefore);
}

}  // namespace
