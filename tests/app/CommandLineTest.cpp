// The command line: every number is a whole token in its range, folders must
// exist, --help prints the usage; the binary exits 0 for --help and 2 for a
// bad command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace hop {
namespace {

// Checks the option parser from two sides: in process through this wrapper, which turns a braced
// list into the argument vector, and from outside by running the built binary with RunGame. A
// returned string is the refusal message and an empty optional means success, so accepted lines
// are asserted false. The options land in the CommandLine passed in; every parse here gets a fresh
// one, so no value carries over from an earlier case.
std::optional<std::string> Parse(std::vector<std::string> args, CommandLine& out) {
  return CommandLine::Parse(args, out);
}

TEST(CommandLineTest, AcceptedValues) {
  CommandLine o;
  // The upper ends are accepted themselves: 10000 races, and a seed of 2^64 - 1, the largest
  // 64-bit unsigned value. Seconds may carry an exponent, so 2.5e1 reads as 25, and a lone dash
  // counts as the value of --report, not as an option.
  ASSERT_FALSE(Parse(
      {"--headless", "--autoplay", "--races", "10000", "--seconds", "2.5e1", "--seed", "18446744073709551615",
       "--name", "Zoë", "--data-dir", "d", "--content", HOP_SOURCE_DIR "/content", "--report", "-"},
      o));
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.races, 10000);
  EXPECT_EQ(o.seconds, 25);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.name, "Zoë");
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.contentDir, HOP_SOURCE_DIR "/content");
  CommandLine window;
  ASSERT_FALSE(
      Parse({"--window", "1080x1920", "--shots", "0.5,1,1,2.25", "--press-play", "1.5", "--press-gear", "2",
             "--dev", "--screenshot", "a.png", "--scene-on-screen", "a.json", "--boxes", "--no-particles"},
            window));
  EXPECT_EQ(window.windowWidth, 1080);
  EXPECT_EQ(window.windowHeight, 1920);
  // Shot times may repeat but not fall: 1,1 passes here, while 1,0.5 is refused in the next test.
  EXPECT_EQ(window.shots, (std::vector<double>{0.5, 1, 1, 2.25}));
  EXPECT_EQ(window.pressPlay, 1.5);
  EXPECT_EQ(window.pressGear, 2);
  EXPECT_TRUE(window.dev);
  EXPECT_EQ(window.sceneOnScreen, "a.json");
  EXPECT_TRUE(window.boxes);
  EXPECT_FALSE(window.particles);
  CommandLine zero;
  ASSERT_FALSE(Parse({"--races", "0", "--seconds", "0", "--seed", "0"}, zero));
  EXPECT_EQ(zero.races, 0);
  CommandLine help;
  // Help is no error even beside other options, so the result must be empty with the flag set.
  ASSERT_FALSE(Parse({"--help", "--races", "5"}, help));
  EXPECT_TRUE(help.help);
}

TEST(CommandLineTest, RefusedValuesSayWhatIsWrong) {
  // The message is matched in part, so most rows need only the quoted token. Many tokens are ones
  // the C library's number parsers would take in whole or in part: " 3", "+5", "0x10", "inf",
  // "10abc". Others sit at a limit: 18446744073709551616 is 2^64, one past the largest seed, and
  // 1e999 overflows a double where 1e308 still fits.
  struct Case {
    std::vector<std::string> args;
    const char* message;  // part of the message
  } cases[] = {
      {{"--races", "2147483647"}, "--races: '2147483647' is not a whole number from 0 to 10000"},
      {{"--races", "10001"}, "from 0 to 10000"},
      {{"--races", "10abc"}, "'10abc'"},
      {{"--races", "1.5"}, "'1.5'"},
      {{"--races", "-1"}, "'-1'"},
      {{"--races", " 3"}, "' 3'"},
      {{"--races", ""}, "''"},
      {{"--races"}, "--races needs a number of races"},
      {{"--seconds", "inf"}, "--seconds: 'inf' is not a number of seconds from 0 to 86400"},
      {{"--seconds", "nan"}, "'nan'"},
      {{"--seconds", "1e20"}, "'1e20'"},
      {{"--seconds", "1e308"}, "'1e308'"},
      {{"--seconds", "1e999"}, "'1e999'"},
      {{"--seconds", "0x10"}, "'0x10'"},
      {{"--seconds", "-1"}, "'-1'"},
      {{"--seconds", "3s"}, "'3s'"},
      {{"--seconds", "."}, "'.'"},
      {{"--seconds", "1e"}, "'1e'"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
      {{"--seed", "18446744073709551616"}, "'18446744073709551616'"},
      {{"--seed", "+5"}, "'+5'"},
      {{"--content", "/no/such/folder"}, "--content: '/no/such/folder' is not a folder"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot needs the window"},
      {{"--window", "10x10"}, "--window: '10x10' is not a size WIDTHxHEIGHT, each 64 to 8192"},
      {{"--window", "720"}, "'720'"},
      {{"--window", "720x1280x3"}, "'720x1280x3'"},
      {{"--shots", "1,0.5"}, "--shots: '1,0.5' is not a list of seconds"},
      {{"--shots", "1,,2"}, "'1,,2'"},
      {{"--press-play", "soon"}, "--press-play: 'soon' is not a number of seconds"},
      {{"--press-gear", "-1"}, "--press-gear: '-1' is not a number of seconds from 0 to 86400"},
      {{"--scene-on-screen", "p.json"}, "--scene-on-screen needs --screenshot"},
      {{"--screenshot", "a.png", "--scene-on-screen"}, "--scene-on-screen needs a JSON file"},
  };
  for (const Case& c : cases) {
    CommandLine o;
    const auto problem = Parse(c.args, o);
    // Stops the test before the empty optional would be dereferenced below. The size check is for
    // rows such as a lone --races, which have no second word to print.
    ASSERT_TRUE(problem) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
  }
}

// Runs the game binary and returns its exit code and standard output.
std::pair<int, std::string> RunGame(const std::string& arguments) {
  // The binary's path is quoted but the arguments are not, so the shell splits them into words; a
  // caller must quote any path of its own. Standard error is dropped.
  const std::string command = std::string("'") + HOP_BINARY + "' " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // The pipe is read to its end before pclose waits for the game, which could otherwise block on a
  // full pipe. Only the n bytes just read are appended, as the buffer has no terminator.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // A run ended by a signal gives -1, which no real exit code can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CommandLineTest, TheGameExitsWithZeroForHelpAndTwoForABadCommandLine) {
  const auto [helpCode, usage] = RunGame("--help");
  EXPECT_EQ(helpCode, 0);
  EXPECT_NE(usage.find("usage: hoprace"), std::string::npos);
  // The column spacing is part of the match, so realigning the usage text means changing this line
  // too.
  EXPECT_NE(usage.find("--races N          races the bot plays, 0 to 10000"), std::string::npos);
  for (const char* bad : {"--headless --races 2147483647", "--headless --seconds inf", "--headless --seed -1",
                          "--headless --content /no/such/folder", "--bogus"}) {
    const auto [code, out] = RunGame(bad);
    EXPECT_EQ(code, CommandLine::kBadUsage) << bad;
    EXPECT_EQ(out, "") << "nothing is played: " << bad;
  }
}

TEST(CommandLineTest, TheReportNeverGoesOverTheGamesOwnFiles) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("hop-report-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // The PLAYER value is itself JSON text inside a string, hence the escaped quotes.
  const std::string profile = R"({"PLAYER":"{\"nickname\":\"Kept\",\"coins\":5,\"level\":9}"})";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // game starts.
  std::ofstream(dir / "data" / "settings.json") << profile;
  fs::create_symlink(dir / "data" / "settings.json", dir / "link.json");
  // One file under three spellings: direct, through "..", and through a symlink, so comparing path
  // texts would not be enough. The fourth path is a file this test never creates, and it must be
  // refused all the same.
  for (const fs::path& report :
       {dir / "data" / "settings.json", dir / "data" / ".." / "data" / "settings.json", dir / "link.json",
        dir / "data" / "analytics.jsonl"}) {
    const auto [code, out] = RunGame("--headless --seconds 1 --data-dir '" + (dir / "data").string() +
                                     "' --report '" + report.string() + "'");
    EXPECT_EQ(code, CommandLine::kBadUsage) << report;
    std::ifstream in(dir / "data" / "settings.json");
    // Compared byte for byte after each refusal, so even a rewrite with equal content but other
    // formatting would show.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), profile) << report;
  }
  // Another file in the data folder is fine.
  const auto [code, out] = RunGame("--headless --seconds 0.1 --data-dir '" + (dir / "data").string() +
                                   "' --report '" + (dir / "data" / "report.json").string() + "'");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "data" / "report.json"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hop
