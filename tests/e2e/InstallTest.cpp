// The game as `cmake --install` lays it out in a prefix: the installed copy
// reads the content installed with it, the font included, and --content
// reaches the font too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/pictures/WindowPictures.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing report or error log shows up
// later, in the caller's parse or search.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `std::system` returns a wait status, not an exit code. A shell ended by a signal gives -1, which
// matches neither the 0 nor the 1 the tests expect.
int Exit(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Each test installs into its own fresh folder, so it may damage the installed files without
// touching the build or the other test.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = WindowPictures::FreshFolder("install");
    prefix_ = dir_ / "prefix";
    // `cmake --install` wants the build folder, taken here as the one holding the built binary.
    const std::string install = "cmake --install '" + fs::path(HOP_BINARY).parent_path().string() +
                                "' --prefix '" + prefix_.string() + "' >/dev/null 2>&1";
    // A fatal failure here skips the test body, while `TearDown` still removes the folder.
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    binary_ = prefix_ / "bin" / "hoprace";
    content_ = prefix_ / "share" / "hoprace" / "content";
    ASSERT_TRUE(fs::is_regular_file(binary_));
    ASSERT_TRUE(fs::is_regular_file(content_ / "Levels.json"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The installed font cut to its first twentieth.
  void CutFont(const fs::path& content) {
    const fs::path font = content / "Fonts" / "Comfortaa-Bold.ttf";
    // Read whole before the truncating open below empties the file; 100000 bytes would leave 5000.
    const std::string bytes = ReadAll(font);
    std::ofstream(font, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 20);
  }

  fs::path dir_, prefix_, binary_, content_;
};

TEST_F(InstallTest, TheInstalledGameReadsTheContentInstalledBesideIt) {
  // The installed level list emptied: the installed game must say so, naming
  // its own copy (the source tree's is whole).
  std::ofstream(content_ / "Levels.json", std::ios::trunc) << R"({"levels": []})";
  const fs::path report = dir_ / "report.json";
  // Starting from / keeps the working directory from leading the game to the source tree's
  // content.
  const std::string run = "cd / && '" + binary_.string() + "' --headless --autoplay --races 1 --data-dir '" +
                          (dir_ / "data").string() + "' --report '" + report.string() + "' 2>/dev/null";
  EXPECT_EQ(Exit(std::system(run.c_str())), 1);
  const nlohmann::json r = nlohmann::json::parse(ReadAll(report));
  // A report without the key gives an empty string, so the search below fails with a message
  // instead of throwing.
  const std::string problem = r.value("content_error", "");
  EXPECT_NE(problem.find((content_ / "Levels.json").string()), std::string::npos) << problem;
}

TEST_F(InstallTest, TheWindowLoadsTheInstalledFontAndFallsBackWhenItIsBroken) {
  DISPLAY_OR_SKIP(display);
  const fs::path other = dir_ / "other";
  // Copied while the font is still whole: a copy made after the first cut would be cut twice, to a
  // four-hundredth.
  fs::copy(content_, other, fs::copy_options::recursive);
  CutFont(content_);
  CutFont(other);
  const struct {
    const char* what;
    std::string arguments;
    fs::path font;
  } cases[] = {
      {"installed", "", content_ / "Fonts" / "Comfortaa-Bold.ttf"},
      {"--content", " --content '" + other.string() + "'", other / "Fonts" / "Comfortaa-Bold.ttf"},
  };
  for (const auto& c : cases) {
    const fs::path shot = dir_ / "shot.png", errors = dir_ / "errors.txt";
    // Both cases share this path; a picture left by the first would let the second pass without
    // drawing one.
    fs::remove(shot);
    // The window's GL driver leaves allocations of its own at exit (see WithDisplay).
    const std::string run =
        "cd / && " + WindowPictures::WithDisplay("'" + binary_.string() + "' --screenshot '" + shot.string() +
                                                     "' --seconds 1 --data-dir '" + (dir_ / "data").string() +
                                                     "'" + c.arguments + " 2>'" + errors.string() + "'",
                                                 display);
    EXPECT_EQ(Exit(std::system(run.c_str())), 0) << c.what;
    const std::string said = ReadAll(errors);
    EXPECT_TRUE(fs::is_regular_file(shot)) << c.what << ": " << said;
    EXPECT_EQ(said.find("headless instead"), std::string::npos) << c.what << ": " << said;
    // Both fonts are broken alike, so the path in the message is what tells which folder the game
    // read.
    EXPECT_NE(said.find(c.font.string()), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find("built-in face"), std::string::npos) << c.what << ": " << said;
  }
}

}  // namespace
}  // namespace hop
