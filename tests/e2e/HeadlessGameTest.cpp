// The headless game as a player's machine runs it: the real binary, a data
// folder of its own, the report it writes.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class HeadlessGameTest : public ::testing::Test {
 protected:
  HeadlessGameTest()
      : dir_(fs::temp_directory_path() / ("hop-headless-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~HeadlessGameTest() override { fs::remove_all(dir_); }

  // Runs the game with `arguments` on the data folder `data` and returns its report.
  json Run(const std::string& arguments, const std::string& data = "data") {
    const fs::path report = dir_ / "report.json";
    EXPECT_EQ(Status(arguments + " --report '" + report.string() + "'", data), 0) << arguments;
    std::ifstream in(report);
    return json::parse(in);
  }
  // The game's exit status.
  int Status(const std::string& arguments, const std::string& data = "data") {
    const std::string command = std::string("'") + HOP_BINARY + "' --headless " + arguments +
                                " --data-dir '" + (dir_ / data).string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Read(const std::string& file) const {
    std::ifstream in(dir_ / "data" / file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(HeadlessGameTest, EachBotPlaysWholeRacesAtTheFrameRateAsked) {
  struct Case {
    const char* bot;
    int fps;
    std::vector<std::string> outcomes;  // any of these
  };
  const Case cases[] = {
      {"hold", 10, {"finished", "lost"}},
      {"late", 120, {"finished", "lost"}},
      {"watch", 30, {"watched"}},
  };
  for (const Case& c : cases) {
    const json r = Run(std::string("--autoplay --races 1 --seed 3 --bot ") + c.bot + " --frame-rate " +
                       std::to_string(c.fps));
    EXPECT_EQ(r["bot"], c.bot);
    EXPECT_EQ(r["frame_rate"], c.fps);
    EXPECT_EQ(r["errors"], json::array()) << c.bot;
    EXPECT_NEAR(r["frames"].get<double>(), r["game_seconds"].get<double>() * c.fps, 2) << c.bot;
    ASSERT_EQ(r["races"].size(), 1u) << c.bot;
    const std::string outcome = r["races"][0]["outcome"];
    EXPECT_NE(std::find(c.outcomes.begin(), c.outcomes.end(), outcome), c.outcomes.end())
        << c.bot << " " << outcome;
    EXPECT_EQ(r["races"][0]["beyond_walls"], json::array()) << c.bot;
  }
  // Unknown bots and frame rates the engine cannot keep are refused.
  for (const char* bad : {"--bot nobody", "--frame-rate 0", "--frame-rate fast"}) {
    const std::string command =
        std::string("'") + HOP_BINARY + "' --headless " + bad + " 2>/dev/null >/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << bad;
  }
}

TEST_F(HeadlessGameTest, ThreeSecondsReachTheMenuWithoutErrors) {
  const json r = Run("--seconds 3");
  EXPECT_EQ(r["state"], "Menu");
  EXPECT_EQ(r["errors"], json::array());
  const auto scenes = r["scenes"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "1-Game"), scenes.end());
  EXPECT_EQ(std::find(scenes.begin(), scenes.end(), "0-Splash"), scenes.end());
  EXPECT_EQ(r["panels"], json::array({"PanelMenu"}));
}

TEST_F(HeadlessGameTest, RacesAreRepeatableAndTheProfileAddsThemUp) {
  json first = Run("--autoplay --races 2 --seed 7 --name 'Zoë \"Z\" \\ 東京'");
  json again = Run("--autoplay --races 2 --seed 7 --name 'Zoë \"Z\" \\ 東京'", "other");
  first.erase("cpu_ms_per_frame");
  again.erase("cpu_ms_per_frame");
  EXPECT_EQ(first, again) << "the same seed plays the same races";

  ASSERT_EQ(first["races"].size(), 2u);
  int coins = 0, finished = 0;
  for (const json& race : first["races"]) {
    coins += race["coins"].get<int>() + race["bonus"].get<int>() - race["spent"].get<int>();
    finished += race["outcome"] == "finished";
    EXPECT_TRUE(race["level"].get<std::string>().rfind("Level", 0) == 0);
  }
  EXPECT_EQ(first["profile"],
            (json{{"nickname", "Zoë \"Z\" \\ 東京"}, {"coins", coins}, {"level", 1 + finished}}));
  EXPECT_EQ(first["nickname"], "Zoë \"Z\" \\ 東京");
  EXPECT_EQ(first["saved"], true);

  // The saved record is the compact object with these three fields ...
  const json settings = json::parse(Read("settings.json"));
  const std::string record = settings["PLAYER"];
  // ... and the course bag, which ends on the last race's course.
  json stored = json::parse(record);
  EXPECT_EQ(stored["lastCourse"], first["races"].back()["course"]);
  EXPECT_EQ(stored["racedCourses"].back(), stored["lastCourse"]);
  stored.erase("racedCourses");
  stored.erase("lastCourse");
  EXPECT_EQ(stored, first["profile"]);
  EXPECT_EQ(record.find(' '), record.find(" \\\"Z")) << "compact: the only spaces are the name's";

  // Two analytics events per race, in order, with the level text, flag and score.
  std::istringstream lines(Read("analytics.jsonl"));
  std::vector<json> events;
  for (std::string line; std::getline(lines, line);) {
    json event = json::parse(line);
    if (event["event"] == "game_started" || event["event"] == "game_finished") events.push_back(event);
  }
  ASSERT_EQ(events.size(), 4u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(events[2 * i]["event"], "game_started");
    EXPECT_EQ(events[2 * i + 1]["event"], "game_finished");
    EXPECT_EQ(events[2 * i]["fields"]["level"], first["races"][i]["level"]);
    EXPECT_EQ(events[2 * i + 1]["fields"]["levelComplete"], first["races"][i]["outcome"] == "finished");
    EXPECT_EQ(events[2 * i + 1]["fields"]["score"].get<double>(), first["races"][i]["coins"].get<double>());
  }

  // A second launch on the same folder starts from the saved profile.
  const json next = Run("--autoplay --races 1 --seed 8");
  const json& race = next["races"][0];
  EXPECT_EQ(next["profile"]["coins"], coins + race["coins"].get<int>() + race["bonus"].get<int>());
  EXPECT_EQ(next["profile"]["level"], 1 + finished + (race["outcome"] == "finished"));
  EXPECT_EQ(next["profile"]["nickname"], "Zoë \"Z\" \\ 東京");
  EXPECT_EQ(next["errors"], json::array());
}

TEST_F(HeadlessGameTest, APausedRaceCarriesOnAsIfNeverPaused) {
  json plain = Run("--autoplay --races 2 --seed 3", "plain");
  // At 0 s the pause button is tapped as soon as it shows (the countdown);
  // at 12 s the race is on.
  for (const char* pause : {"0,30", "12,200"}) {
    json paused = Run(std::string("--autoplay --races 2 --seed 3 --pause ") + pause, pause);
    const long long frames = std::stoll(std::string(pause).substr(std::string(pause).find(',') + 1));
    EXPECT_EQ(paused["paused_frames"], frames) << pause;
    // The race is the same; its record also holds the taps that paused it.
    for (json* run : {&paused, &plain})
      for (json& race : (*run)["races"]) race.erase("record_bytes");
    EXPECT_EQ(paused["races"], plain["races"]) << pause;
    EXPECT_EQ(paused["profile"], plain["profile"]) << pause;
    EXPECT_EQ(paused["game_seconds"], plain["game_seconds"]) << pause << ": no game time passes while paused";
    // The paused frames, and the carrying-on tap's two, ran besides.
    EXPECT_EQ(paused["frames"].get<long long>(), plain["frames"].get<long long>() + frames + 2) << pause;
    EXPECT_EQ(paused["errors"], json::array()) << pause;
  }
}

TEST_F(HeadlessGameTest, ACorruptSettingsFileIsKeptAsideAndTheGameStarts) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "settings.json") << R"({"PLAYER": "{\"nickname\":\"Cut)";
  const json r = Run("--seconds 3");
  EXPECT_EQ(r["state"], "Menu");
  EXPECT_EQ(r["profile"]["coins"], 0);
  EXPECT_TRUE(fs::exists(dir_ / "data" / "settings.json.unreadable"));
}

TEST_F(HeadlessGameTest, NamesThatAreNotUtf8AreMendedNotFatal) {
  const std::pair<std::string, std::string> cases[] = {{"\xffMira", "\xef\xbf\xbdMira"},
                                                       {"Zo\xc3", "Zo\xef\xbf\xbd"}};
  for (const auto& [name, shown] : cases) {
    const json r = Run("--autoplay --races 1 --seed 3 --name '" + name + "'", "names");
    EXPECT_EQ(r["nickname"], shown);
    EXPECT_EQ(r["errors"], json::array());
    EXPECT_EQ(r["saved"], true);
  }
}

TEST_F(HeadlessGameTest, AReportThatCannotBeWrittenFailsTheCommand) {
  EXPECT_NE(Status("--seconds 3 --report /dev/full"), 0);
  EXPECT_NE(Status("--seconds 3 --report '" + (dir_ / "no" / "such" / "folder" / "r.json").string() + "'"),
            0);
  EXPECT_EQ(Status("--seconds 3 --report '" + (dir_ / "r.json").string() + "'"), 0);
}

TEST_F(HeadlessGameTest, OnAFullDiskTheReportShowsWhatIsSavedAndTheLastGoodFileSurvives) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=12k") != 0)
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{data};

  const json before = Run("--autoplay --races 1 --seed 5");
  ASSERT_EQ(before["saved"], true);
  const std::string good = Read("settings.json");
  // Nothing that could give way: analytics would make room for the profile.
  fs::remove(data / "analytics.jsonl");
  fs::remove(data / "analytics.jsonl.1");
  {
    std::ofstream filler(data / "filler", std::ios::binary);
    const std::string block(512, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  const json after = Run("--autoplay --races 2 --seed 6");
  EXPECT_EQ(after["saved"], false);
  EXPECT_EQ(after["profile"], before["profile"]) << "the profile as it is on disk";
  EXPECT_EQ(Read("settings.json"), good);
  bool named = false;
  for (const json& line : after["errors"]) {
    const std::string text = line;
    named = named || (text.find((data / "settings.json").string()) != std::string::npos &&
                      text.find("No space left on device") != std::string::npos);
  }
  EXPECT_TRUE(named) << after["errors"].dump();

  // With analytics on the full disk, they are removed and the profile saved.
  fs::remove(data / "filler");
  const json third = Run("--autoplay --races 1 --seed 7");
  ASSERT_EQ(third["saved"], true);
  ASSERT_TRUE(fs::exists(data / "analytics.jsonl"));
  {
    std::ofstream filler(data / "filler", std::ios::binary);
    const std::string block(512, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  const json fourth = Run("--autoplay --races 1 --seed 8");
  EXPECT_EQ(fourth["saved"], true) << fourth["errors"].dump();
  EXPECT_EQ(fourth["profile"]["level"], third["profile"]["level"].get<int>() + 1);
}

}  // namespace

namespace hop {
namespace {

// The daily race through the menu's DAILY button: the same race for every
// player on a date whatever their seed, one bonus a day, a streak that
// forgives one missed day, and no second bonus when the date moves back.
TEST_F(HeadlessGameTest, TheDailyRaceIsTheDatesAndPaysOnceADay) {
  const json a = Run("--autoplay --races 2 --daily --date 2027-01-05 --seed 1", "a");
  const json b = Run("--autoplay --races 2 --daily --date 2027-01-05 --seed 9", "b");
  const json& dailyA = a["races"][0];
  for (const char* field : {"level", "outcome", "position", "coins", "seconds", "arrivals"})
    EXPECT_EQ(dailyA[field], b["races"][0][field]) << field;
  EXPECT_EQ(dailyA["daily"], true);
  EXPECT_EQ(a["races"][1]["daily"], false);
  const json other = Run("--autoplay --races 1 --daily --date 2027-01-06 --seed 1", "c");
  EXPECT_NE(other["races"][0]["seconds"], dailyA["seconds"]) << "another date, another race";

  struct Step {
    const char* date;
    bool daily;  // the day's race was open and run
    int streak;
  };
  for (const Step s : {Step{"2027-01-05", false, 1}, Step{"2027-01-03", false, 1},
                       Step{"2027-01-07", true, 2}, Step{"2027-01-10", true, 1}}) {
    const json next = Run(std::string("--autoplay --races 1 --daily --date ") + s.date + " --seed 3", "a");
    EXPECT_EQ(next["races"][0]["daily"], s.daily) << s.date;
    EXPECT_EQ(next["daily"]["streak"], s.streak) << s.date;
    EXPECT_EQ(next["errors"], json::array()) << s.date;
  }
}

}  // namespace
}  // namespace hop
