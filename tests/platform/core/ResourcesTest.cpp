// Content files read back whole and exact, whatever their size or bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Resources.h"

namespace hop {
namespace {

// Points the content directory at a fresh folder for one test and puts the former setting back
// afterwards. That setting outlives the fixture, so without the restore later tests would look in
// a deleted folder.
class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    std::filesystem::create_directories(dir_);
    kept_ = Resources::ContentDir();
    Resources::SetContentDir(dir_.string());
  }
  ~ResourcesTest() override {
    Resources::SetContentDir(kept_);
    std::filesystem::remove_all(dir_);
  }
  // The unnamed stream closes at the end of the statement, so the bytes are on file before a test
  // loads them. Binary mode keeps newlines as they are.
  void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(dir_ / file, std::ios::binary) << bytes;
  }

  // The test's name keeps the folders of these tests apart. The initialiser runs before the
  // constructor's body, which needs the path.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() /
      ("hop-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string kept_;
};

TEST_F(ResourcesTest, FilesReadWholeAndExact) {
  // Every byte value, zeros among them, and more than any stream buffer holds.
  std::string bytes;
  // Since 7 is odd, i * 7 goes through all 256 values in each run of 256, and i / 256 shifts the
  // next run by one (i = 0 gives 0, i = 256 gives 1), so a dropped or repeated buffer shows up.
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xff));
  Write("Blob.bin", bytes);
  const std::vector<std::uint8_t> read = Resources::LoadBytes("Blob", "bin");
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);

  const std::string text = "{\"name\": \"Zo\xc3\xab\"}\n";
  Write("Level.json", text);
  EXPECT_EQ(Resources::LoadTextFile("Level", "json"), text);
  EXPECT_EQ(Resources::LoadJson("Level")["name"], "Zo\xc3\xab");

  Write("Empty.txt", "");
  // An empty file is a valid result, unlike a missing one, which throws.
  EXPECT_TRUE(Resources::LoadBytes("Empty", "txt").empty());
  EXPECT_EQ(Resources::LoadTextFile("Empty", "txt"), "");
}

TEST_F(ResourcesTest, OnlyARegularFileOfAtMostTheCapIsReadAndAnythingElseIsAContentErrorNamingIt) {
  std::filesystem::create_directories(dir_ / "Folder.json");
  // A blocking open for reading would wait here for a writer that never comes, so a loader doing
  // that would hang.
  ASSERT_EQ(::mkfifo((dir_ / "Fifo.json").c_str(), 0644), 0);
  // The link's target counts, not the link: this source never ends, so reading until the end would
  // not stop.
  std::filesystem::create_symlink("/dev/zero", dir_ / "Zero.json");
  {
    std::ofstream big(dir_ / "Big.bin", std::ios::binary);
    // Seeking to the cap and writing one byte makes the file one byte too long, the smallest size
    // to be refused. The block closes the stream before the loads.
    big.seekp(static_cast<std::streamoff>(Resources::kMaxContentBytes));
    big.put('x');
  }
  const struct {
    const char* name;
    const char* extension;
    const char* says;
  } cases[] = {
      {"Folder", "json", "a folder"},
      {"Fifo", "json", "a FIFO"},
      {"Zero", "json", "a character device"},
      {"Big", "bin", "larger than"},
  };
  for (const auto& c : cases) {
    const std::string file = std::string(c.name) + "." + c.extension;
    try {
      Resources::LoadBytes(c.name, c.extension);
      ADD_FAILURE() << file << " was read";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_THROW(Resources::LoadTextFile(c.name, c.extension), ContentError) << file;
  }
}

TEST_F(ResourcesTest, AMissingFileIsAContentErrorNamingIt) {
  try {
    Resources::LoadBytes("Nowhere", "png");
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere.png"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Resources::LoadTextFile("Nowhere", "txt"), ContentError);
}

}  // namespace
}  // namespace hop
