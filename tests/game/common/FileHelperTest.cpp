#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/common/AssetDatabaseHelper.h"
#include "game/common/FileHelper.h"
#include "platform/core/Log.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this process's own: the same test run at once by another
    // build on the machine must not share it.
    root_ = fs::path(testing::TempDir()) /
            ("hop_files_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Touch(const std::string& name) { std::ofstream(root_ / name) << "x"; }

  fs::path root_;
};

std::string Shell(const std::string& command) {
  // pclose is the deleter, so the pipe is closed on return and the command has ended by then;
  // files it writes can be read straight after the call.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

// A 3 x 2 texture: bottom row red, green, blue; top row white, half-transparent grey, black.
Texture Sample() {
  Texture t(3, 2);
  const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f},
                          {0, 0, 0, 1}};
  t.SetPixels(colors);
  return t;
}

TEST_F(TempFolder, SaveAsPNGWritesAFileOtherDecodersRead) {
  const fs::path path = root_ / "new" / "deeper" / "shot.png";
  // Neither "new" nor "deeper" exists yet, so the save has to create both levels.
  ASSERT_TRUE(FileHelper::SaveAsPNG(Sample(), path.string()));
  EXPECT_EQ(Shell("identify -format '%m %w %h' " + path.string()), "PNG 3 2");
  // ImageMagick's raw RGBA bytes, top row first.
  const std::string raw = Shell("convert " + path.string() + " -depth 8 rgba:-");
  // The length is given because the data holds zero bytes, at which a plain C string would end: 6
  // pixels of 4 bytes make 24. The rows are swapped against Sample, which lists the bottom row
  // first, and 0.5 becomes 0x80, since 127.5 rounds up to 128.
  const std::string expected(
      "\xFF\xFF\xFF\xFF\x80\x80\x80\x80\x00\x00\x00\xFF"
      "\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF",
      24);
  EXPECT_EQ(raw, expected);
  EXPECT_FALSE(fs::exists(path.string() + ".part"));
}

TEST_F(TempFolder, SaveAndLoadRoundTripAndReplace) {
  const std::string path = (root_ / "shot.png").string();
  // Puts a one-byte file at the target first, so the save must replace an existing file.
  Touch("shot.png");
  ASSERT_TRUE(FileHelper::SaveAsPNG(Sample(), path));
  const std::optional<Texture> loaded = FileHelper::LoadTextureFromPNG(path);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->Width(), 3);
  EXPECT_EQ(loaded->Height(), 2);
  EXPECT_EQ(loaded->GetPixels(), Sample().GetPixels());
}

TEST_F(TempFolder, AJpegIsNotDecoded) {
  // Only PNG is decoded: a well-formed JPEG gives no texture and a warning.
  const std::string path = (root_ / "photo.jpg").string();
  Shell("convert -size 5x4 xc:'#FF0000' " + path);
  Log::Clear();
  EXPECT_FALSE(FileHelper::LoadTextureFromPNG(path).has_value());
  EXPECT_FALSE(Log::LinesOf(LogLevel::Warning).empty());
}

TEST_F(TempFolder, LoadMissingOrUndecodableFile) {
  EXPECT_FALSE(FileHelper::LoadTextureFromPNG((root_ / "none.png").string()).has_value());
  // Bytes that are no image, and a folder, give no texture and a warning that names the path.
  Touch("junk.png");
  fs::create_directories(root_ / "folder.png");
  for (const char* name : {"junk.png", "folder.png"}) {
    // The log keeps earlier lines, so the test counts before the call and expects exactly one
    // more.
    const std::size_t warnings = Log::LinesOf(LogLevel::Warning).size();
    EXPECT_FALSE(FileHelper::LoadTextureFromPNG((root_ / name).string()).has_value()) << name;
    const auto lines = Log::LinesOf(LogLevel::Warning);
    ASSERT_EQ(lines.size(), warnings + 1) << name;
    EXPECT_NE(lines.back().find(name), std::string::npos) << lines.back();
  }
}

TEST_F(TempFolder, SaveWithoutFolderWritesNothing) {
  const fs::path before = fs::current_path();
  // A bare file name is relative to the working directory; moving it here means a stray file would
  // land where the next check looks. The setting is process-wide and is put back at the end.
  fs::current_path(root_);
  EXPECT_FALSE(FileHelper::SaveAsPNG(Sample(), "loose.png"));
  EXPECT_FALSE(fs::exists(root_ / "loose.png"));
  fs::current_path(before);
}

TEST_F(TempFolder, SaveFailuresThrowAndLeaveNoPartialFile) {
  // The folder cannot be created: a file stands where it should be.
  Touch("blocker");
  EXPECT_THROW(FileHelper::SaveAsPNG(Sample(), (root_ / "blocker" / "sub" / "x.png").string()),
               fs::filesystem_error);
  // The target is a folder: the finished bytes cannot replace it.
  fs::create_directory(root_ / "taken.png");
  // Makes the target a non-empty folder; its survival is checked last, so a failed save must not
  // have cleared the way by deleting it.
  fs::create_directory(root_ / "taken.png" / "inside");
  EXPECT_ANY_THROW(FileHelper::SaveAsPNG(Sample(), (root_ / "taken.png").string()));
  std::size_t entries = 0;
  // Adds 1 for each entry directly in the folder whose extension is ".part", the name a
  // half-written file would carry.
  for (const auto& entry : fs::directory_iterator(root_)) entries += entry.path().extension() == ".part";
  EXPECT_EQ(entries, 0u);
  EXPECT_TRUE(fs::is_directory(root_ / "taken.png" / "inside"));
}

TEST_F(TempFolder, GetUniqueFileNameTakesTheFirstFreeNumber) {
  struct Case {
    std::vector<std::string> present;
    bool includeExtension;
    std::string expected;
  };
  // The fourth case shows that a gap is filled: with just 001 present the answer is 000, not one
  // past the highest number. The fifth shows that the extension counts, so a .jpg does not occupy
  // the number for a .png.
  const Case cases[] = {
      {{}, true, "shot000.png"},
      {{}, false, "shot000"},
      {{"shot000.png", "shot001.png"}, true, "shot002.png"},
      {{"shot001.png"}, true, "shot000.png"},
      {{"shot000.jpg"}, true, "shot000.png"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const std::string& name : c.present) Touch(name);
    EXPECT_EQ(AssetDatabaseHelper::GetUniqueFileName(root_.string(), "shot", ".png", c.includeExtension),
              c.expected);
  }
  // Occupies s000 to s999. Three digits are a minimum width, so the next free name grows to s1000
  // instead of wrapping or failing.
  for (int n = 0; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "s%03d.png", n);
    Touch(name);
  }
  EXPECT_EQ(AssetDatabaseHelper::GetUniqueFileName(root_.string(), "s", ".png", true), "s1000.png");
  EXPECT_EQ(AssetDatabaseHelper::SaveAsset(Sample(), root_.string(), "a", ".asset"), "");
}

}  // namespace
}  // namespace hop
