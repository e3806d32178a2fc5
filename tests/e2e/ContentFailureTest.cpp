// The game binary on damaged content (--content DIR): a broken optional file
// is left out and the game plays on; a broken file it cannot run without ends
// the run at once with the error screen, the problem in the report and a
// non-zero exit, never an endless splash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Copies the authored content to a temporary folder, damages the copy, runs the real binary on it
// and judges the run by its exit code and JSON report. A test passes Content a function that does
// the damage, hands the returned path to Run and reads the Result, with AnyErrorMentions searching
// the report's error lines. Content has to come first, because it wipes and creates the folder in
// which Run also places the report and the game's data. Cases in one test reuse that folder in
// turn, so each starts without the saved data of the one before.
class ContentFailureTest : public ::testing::Test {
 protected:
  // Process id and test name together keep tests run in parallel processes apart. Only the path is
  // built here; Content creates the folder.
  ContentFailureTest()
      : dir_(fs::temp_directory_path() / ("hop-content-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
  ~ContentFailureTest() override { fs::remove_all(dir_); }

  // A fresh copy of the authored content, damaged by `damage`.
  fs::path Content(const std::function<void(const fs::path&)>& damage) {
    // Wipes the whole folder, not just the content: without it the copy would throw on files that
    // already exist, and an earlier case's profile would carry over.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(HOP_SOURCE_DIR "/content", dir_ / "content", fs::copy_options::recursive);
    damage(dir_ / "content");
    return dir_ / "content";
  }

  // The code is -1 when the game did not exit normally, and the report is a null JSON value when
  // none was written. Tests therefore assert is_object before they index it.
  struct Result {
    int code;
    json report;
  };
  Result Run(const fs::path& content, const std::string& arguments) {
    const fs::path report = dir_ / "report.json";
    // Without this, a run that dies before writing its report could be judged by the previous one.
    fs::remove(report);
    const std::string command = std::string("'") + HOP_BINARY + "' --headless " + arguments + " --content '" +
                                content.string() + "' --data-dir '" + (dir_ / "data").string() +
                                "' --report '" + report.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(report);
    // A report that exists but is not valid JSON makes parse throw, which fails the test.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, in ? json::parse(in) : json()};
  }

  fs::path dir_;
};

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// Both texts must stand in the same error line, so a file named in one and a problem in another do
// not count. The report must hold an "errors" array of strings, since indexing a const json by an
// absent key is undefined.
bool AnyErrorMentions(const json& report, const std::string& a, const std::string& b) {
  for (const auto& line : report["errors"])
    if (line.get<std::string>().find(a) != std::string::npos &&
        line.get<std::string>().find(b) != std::string::npos)
      return true;
  return false;
}

TEST_F(ContentFailureTest, ABrokenOptionalFileIsLeftOutAndTheGamePlaysOn) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* file;
    const char* mentions;
  } cases[] = {
      {"one palette missing", [](const fs::path& c) { fs::remove(c / "Palettes" / "Candy.json"); },
       "Palettes/Candy.json", "Palette left out"},
      {"one palette with a bad colour",
       [](const fs::path& c) {
         std::ifstream in(c / "Palettes" / "Candy.json");
         json palette = json::parse(in);
         // G is no hexadecimal digit. The other fields stay as authored, so the expected error can
         // only come from this one.
         palette["skTop"] = "#GG0000";
         // The input stream is still open, but parse has already read the file to its end, so
         // truncating it now loses nothing.
         Write(c / "Palettes" / "Candy.json", palette.dump());
       },
       "Palettes/Candy.json", "field 'skTop'"},
      {"one level that is no JSON", [](const fs::path& c) { Write(c / "Levels" / "Level03.json", "{ nope"); },
       "Levels/Level03.json", "Level left out"},
  };
  for (const Case& c : cases) {
    const Result r = Run(Content(c.damage), "--autoplay --races 2 --seed 3");
    EXPECT_EQ(r.code, 0) << c.what;
    ASSERT_TRUE(r.report.is_object()) << c.what;
    EXPECT_EQ(r.report["races"].size(), 2u) << c.what;
    EXPECT_FALSE(r.report.contains("content_error")) << c.what;
    EXPECT_TRUE(AnyErrorMentions(r.report, c.file, c.mentions))
        << c.what << ": " << r.report["errors"].dump();
  }
}

TEST_F(ContentFailureTest, AMissingOrBrokenSoundIsNamedAndTheRaceGoesOnWithoutIt) {
  // Two kinds of damage with two different messages: a file that is absent, and one that opens
  // with the Ogg page marker "OggS" but has no valid page after it.
  const fs::path content = Content([](const fs::path& c) {
    fs::remove(c / "Sounds" / "Coin.ogg");
    Write(c / "Sounds" / "Hop.ogg", "OggS and then nothing a decoder could use");
  });
  const Result r = Run(content, "--autoplay --races 1 --seed 3");
  EXPECT_EQ(r.code, 0);
  ASSERT_TRUE(r.report.is_object());
  EXPECT_EQ(r.report["races"].size(), 1u);
  EXPECT_FALSE(r.report.contains("content_error"));
  EXPECT_TRUE(AnyErrorMentions(r.report, "Sounds/Coin.ogg", "cannot be opened")) << r.report["errors"].dump();
  EXPECT_TRUE(AnyErrorMentions(r.report, "Sounds/Hop.ogg", "stays silent")) << r.report["errors"].dump();
  EXPECT_FALSE(r.report["cues"].contains("Coin"));
  EXPECT_FALSE(r.report["cues"].contains("Hop"));
  // One race need not trigger both sounds, so a single cue of either is enough; value gives 0 for
  // a name that is absent.
  EXPECT_GT(r.report["cues"].value("Trampoline", 0) + r.report["cues"].value("Button_Tap", 0), 0)
      << "the other sounds play: " << r.report["cues"].dump();
}

TEST_F(ContentFailureTest, ABrokenFileTheGameCannotRunWithoutShowsTheErrorScreenAndFails) {
  // An empty array is valid JSON but not an object with colours. The palette list itself stays
  // intact, yet the failure is expected under Palettes.json, because nothing it lists can be used.
  const auto allPalettesBroken = [](const fs::path& c) {
    for (auto& entry : fs::directory_iterator(c / "Palettes")) Write(entry.path(), "[]");
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* file;
    const char* problem;
  } cases[] = {
      {"level list missing", [](const fs::path& c) { fs::remove(c / "Levels.json"); }, "Levels.json",
       "missing"},
      {"level list empty", [](const fs::path& c) { Write(c / "Levels.json", R"({"levels": []})"); },
       "Levels.json", "no level"},
      {"no level raceable",
       [](const fs::path& c) {
         // Each level still parses but has no floors. As with the palettes, the problem is
         // reported against the list, not against a single level.
         for (auto& entry : fs::directory_iterator(c / "Levels")) Write(entry.path(), R"({"floors": []})");
       },
       "Levels.json", "no level"},
      {"palette list broken", [](const fs::path& c) { Write(c / "Palettes.json", "{"); }, "Palettes.json",
       "not valid JSON"},
      {"palette list empty", [](const fs::path& c) { Write(c / "Palettes.json", R"({"palettes": []})"); },
       "Palettes.json", "no palette"},
      {"every palette broken", allPalettesBroken, "Palettes.json", "no palette"},
      {"racer state machine broken",
       [](const fs::path& c) { Write(c / "Animations" / "Character000.json", R"({"layers": 3})"); },
       "Animations/Character000.json", "layers"},
      {"tuning missing", [](const fs::path& c) { fs::remove(c / "GameParameters.json"); },
       "GameParameters.json", "missing"},
      {"tuning out of range",
       [](const fs::path& c) {
         std::ifstream in(c / "GameParameters.json");
         json tuning = json::parse(in);
         // 1e39 is above the largest float, about 3.4e38, but finite as a double, so it survives
         // the JSON round trip and has to be refused for its value.
         tuning["speedForward"] = 1e39;
         Write(c / "GameParameters.json", tuning.dump());
       },
       "GameParameters.json", "speedForward"},
  };
  for (const Case& c : cases) {
    // Three races are asked for, so the empty race list checked below shows that the run stopped
    // before any was recorded.
    const Result r = Run(Content(c.damage), "--autoplay --races 3");
    EXPECT_EQ(r.code, 1) << c.what;
    ASSERT_TRUE(r.report.is_object()) << c.what;
    // The empty default turns a missing content_error into failed expectations that name the case,
    // where a plain lookup would not be allowed.
    const std::string problem = r.report.value("content_error", "");
    EXPECT_NE(problem.find(c.file), std::string::npos) << c.what << ": " << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    EXPECT_TRUE(AnyErrorMentions(r.report, "cannot start", c.file)) << c.what;
    // This is game time, not wall time, so a slow machine does not upset the limit.
    EXPECT_LT(r.report["game_seconds"].get<double>(), 2.0) << c.what << ": the run ends at once";
    const auto panels = r.report["panels"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(panels.begin(), panels.end(), "PanelContentError"), panels.end()) << c.what;
    EXPECT_EQ(r.report["races"].size(), 0u) << c.what;
  }
}

}  // namespace
