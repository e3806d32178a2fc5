/*
 * Checks that settings, analytics events and JSON records survive relaunches, damaged files, full
 * or read-only disks and competing processes. Most tests install a file store on a temporary
 * folder through Settings::Use, change values, then install a fresh store on the same folder,
 * which stands for a relaunch and has to read everything back from disk. Others put a prepared
 * record into a MemorySettings before installing it. The installed store, the analytics sink and
 * the log are shared by the whole process, so the fixture resets the log and the store around each
 * test, and tests clear the log again before counting its lines.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Serialise.h"
#include "platform/storage/Settings.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

// A folder named after the running test and removed with the object. It has to be created while a
// test runs, because the name comes from current_test_info(), which is null outside one.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("hop-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended early may have left under the same name; otherwise old settings
    // would be loaded as if this test had saved them.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  // A missing file reads as "", so comparing with a non-empty text also proves that the file
  // exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is written out before the next line runs.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

 private:
  fs::path path_;
};

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log outlives a single test, so lines of an earlier one would upset the counts below.
    Log::Clear();
    Log::SetEcho(false);
  }
  // Runs before the member dir is destroyed, so the installed store no longer refers to a folder
  // that is about to be deleted. Only Settings is replaced here: a test that installs a
  // FileAnalytics has to replace it itself.
  void TearDown() override { Settings::Use(std::make_unique<MemorySettings>()); }
  TempDir dir;
};

TEST_F(SettingsFileTest, ValuesSurviveARelaunch) {
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  // The value is itself JSON with quotes, backslashes and a non-ASCII letter, so it must be
  // escaped once more inside the settings file and come back byte for byte.
  Settings::SetString("PLAYER", R"({"nickname":"Zoé \"Z\" \\","coins":3,"level":2})");
  Settings::SetFloat("speedDrag", 2.5f);
  // A fresh store on the same folder has nothing in memory, so the values checked below can only
  // come from the file.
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
  // Well-formed JSON, but an array and not an object of keys, so it is kept aside like a damaged
  // file. The plain backup name is already taken, which gives the suffix -1.
  dir.Write("settings.json", "[1, 2]");
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_TRUE(fs::exists(dir.str() + "/settings.json.unreadable-1"));
}

TEST_F(SettingsFileTest, AnalyticsAppendOneLinePerEvent) {
  Analytics::Use(std::make_unique<FileAnalytics>(dir.str()));
  Analytics::Record("game_started", {{"level", "Level 1"}});
  Analytics::Record("game_finished", {{"level", "Level 1"}, {"levelComplete", true}, {"score", 12}});
  // Takes the file sink out of use before its file is read back and the folder goes away.
  Analytics::Use(std::make_unique<MemoryAnalytics>());
  std::istringstream lines(dir.Read("analytics.jsonl"));
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(lines, line)) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["event"], "game_finished");
  EXPECT_EQ(events[1]["fields"]["score"], 12);
}

// True when at least one line contains `part`; an empty list gives false.
bool Mentions(const std::deque<std::string>& lines, const std::string& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// A 12 KiB tmpfs at a folder of its own, to run out of space for real; the
// test is skipped where mounting is not allowed.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& path) : path_(path) {
    fs::create_directories(path_);
    // Mounting needs privileges, so failure is an expected outcome that is remembered and not
    // asserted; the tests ask mounted() and skip themselves.
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=12k") == 0;
  }
  // A SmallDisk is a local of the test body, so it is unmounted before the fixture's TempDir
  // deletes the folder around it. MNT_DETACH lets the unmount succeed even if a file on the disk
  // is still open.
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Writes a filler file until the disk is full.
  void Fill() const {
    std::FILE* f = std::fopen((path_ + "/filler").c_str(), "wb");
    // A failed ASSERT returns from Fill only; the calling test would go on.
    ASSERT_NE(f, nullptr);
    const std::string block(512, 'x');
    // Each block is flushed at once, as stdio would otherwise hold it in its buffer and report the
    // full disk late. The loop ends at the first block that does not fit.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  void Free() const { fs::remove(path_ + "/filler"); }

 private:
  std::string path_;
  bool mounted_ = false;
};

// Like TempDir::Read but for a full path, as the small disks lie in a subfolder. A missing file
// also gives "".
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the names are sorted to be compared with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SettingsFileTest, TextThatIsNotUtf8IsStoredMendedAndLaterSavesGoOn) {
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  // The byte FF never occurs in UTF-8. It is expected back as EF BF BD, the replacement character
  // U+FFFD, with the text around it unchanged.
  Settings::SetString("PLAYER", "{\"nickname\":\"\xffMira\"}");
  Settings::SetString("k", "v");
  EXPECT_TRUE(Settings::saved());
  EXPECT_EQ(Log::ErrorCount(), 0u);
  // The second SetString saves the whole store again, yet no second warning comes: the text is
  // mended once, not at each save.
  EXPECT_EQ(Log::LinesOf(LogLevel::Warning).size(), 1u) << "one warning for the mended text";
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_EQ(Settings::GetString("PLAYER"), "{\"nickname\":\"\xef\xbf\xbdMira\"}");
  EXPECT_EQ(Settings::GetString("k"), "v");

  // A file written by hand with a bad byte inside a text still loads, mended.
  dir.Write("settings.json", "{\"a\":\"x\xc3\",\"b\":2}");
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  // C3 opens a two-byte character, but the closing quote follows it, so that one byte is replaced
  // and the quote still ends the text.
  EXPECT_EQ(Settings::GetString("a"), "x\xef\xbf\xbd");
  EXPECT_EQ(Settings::FindFloat("b"), 2.0f);
}

TEST_F(SettingsFileTest, NumbersThatAreNotFiniteAreRefusedAndHugeOnesKept) {
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  Settings::SetFloat("speedDrag", 3);
  // JSON has no form for these values. Each is refused with one error naming the key, and the
  // earlier 3 stays both in memory and in the file.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    Log::Clear();
    Settings::SetFloat("speedDrag", bad);
    EXPECT_EQ(Settings::FindFloat("speedDrag"), 3.0f) << bad;
    EXPECT_EQ(Log::ErrorCount(), 1u) << bad;
    EXPECT_TRUE(Mentions(Log::LinesOf(LogLevel::Error), "speedDrag")) << bad;
  }
  EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json"))["speedDrag"], 3.0);

  // A number beyond a float's range is not read as one, but saving keeps it as it was.
  dir.Write("settings.json", R"({"k": 2e200, "j": 1})");
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  // The largest float is about 3.4e38, so 2e200 does not fit and is reported as absent, not as
  // infinity.
  EXPECT_EQ(Settings::FindFloat("k"), std::nullopt);
  // Changing another key rewrites the whole file, which shows that k is carried over at full
  // precision and not through a float.
  Settings::SetFloat("j", 2);
  const auto saved = nlohmann::json::parse(dir.Read("settings.json"));
  EXPECT_EQ(saved["k"], 2e200);
  EXPECT_EQ(saved["j"], 2.0);
}

TEST_F(SettingsFileTest, ValuesOfOtherTypesAreKeptAsTheyStand) {
  dir.Write("settings.json",
            R"({"PLAYER": {"nickname": "Ana"}, "flag": true, "list": [1, 2], "none": null})");
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_TRUE(Settings::HasKey("PLAYER"));
  // An object is not a text, so FindString gives nothing, while FindJson returns the value as
  // compact JSON.
  EXPECT_EQ(Settings::FindString("PLAYER"), std::nullopt);
  EXPECT_EQ(Settings::FindJson("PLAYER"), R"({"nickname":"Ana"})");
  EXPECT_EQ(Settings::FindJson("flag"), "true");
  // This unrelated save must write back the list and the null, which nothing here has read.
  Settings::SetString("k", "v");
  const auto saved = nlohmann::json::parse(dir.Read("settings.json"));
  EXPECT_EQ(saved["list"], nlohmann::json::array({1, 2}));
  EXPECT_TRUE(saved["none"].is_null());
}

TEST_F(SettingsFileTest, OnlyRegularFilesOfASaneSizeAreRead) {
  // `make` puts something other than a regular file at the settings path, and `logged` is the word
  // the error must use for it.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* logged;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "FIFO"},
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "device"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.str() + "/settings.json";
    // The previous round may have left a folder. For a link, remove_all deletes the link itself
    // and not its target.
    fs::remove_all(path);
    c.make(path);
    Log::Clear();
    // Opening a FIFO for reading blocks until a writer comes, and /dev/zero never ends, so a store
    // that simply read the path would hang the test here.
    Settings::Use(std::make_unique<FileSettings>(dir.str()));  // returns at once, without reading
    EXPECT_FALSE(Settings::HasKey("PLAYER")) << c.what;
    EXPECT_TRUE(Mentions(Log::LinesOf(LogLevel::Error), c.logged)) << c.what;
    EXPECT_TRUE(Mentions(Log::LinesOf(LogLevel::Error), path)) << c.what;
  }
  // In place of a FIFO or a link the next save writes a proper file.
  fs::remove_all(dir.str() + "/settings.json");
  ASSERT_EQ(::mkfifo((dir.str() + "/settings.json").c_str(), 0644), 0);
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  // The save must replace the directory entry: opening the FIFO itself for writing would wait for
  // a reader.
  Settings::SetString("k", "v");
  EXPECT_TRUE(fs::is_regular_file(dir.str() + "/settings.json"));
  EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json"))["k"], "v");

  // A file too large to be settings is moved aside whole, not read nor overwritten.
  const std::string big = "{\"k\":\"" + std::string(FileSettings::kMaxBytes, 'x') + "\"}";
  // The text is valid JSON of kMaxBytes + 8 bytes, so its size alone is the reason to refuse it.
  dir.Write("settings.json", big);
  Log::Clear();
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_FALSE(Settings::HasKey("k"));
  // The plain backup name was still free, so none of the special files above had been moved aside.
  EXPECT_EQ(dir.Read("settings.json.unreadable"), big);
  EXPECT_TRUE(Mentions(Log::LinesOf(LogLevel::Warning), "settings.json.unreadable"));
}

TEST_F(SettingsFileTest, KeptAsideCopiesAreNumberedAndNeverOverwritten) {
  for (int i = 0; i < 3; ++i) {
    dir.Write("settings.json", "damaged " + std::to_string(i));
    // Each new store finds a damaged file and moves it aside under the next free name: no suffix
    // first, then -1 and -2.
    Settings::Use(std::make_unique<FileSettings>(dir.str()));
  }
  EXPECT_EQ(dir.Read("settings.json.unreadable"), "damaged 0");
  EXPECT_EQ(dir.Read("settings.json.unreadable-1"), "damaged 1");
  EXPECT_EQ(dir.Read("settings.json.unreadable-2"), "damaged 2");
}

TEST_F(SettingsFileTest, ADamagedRecordRestoresEveryValueStillWholeInIt) {
  // The quotes belong to the value: this is a JSON string literal ready to be pasted into a
  // record, with its inner quotes escaped.
  const std::string profile = R"("{\"nickname\":\"Ana\",\"coins\":5,\"level\":3}")";
  const struct {
    std::string record;
    // Keys that must be present after loading and keys that must not. A key in neither list is not
    // checked, such as "music" in the second case, which stands right at the damage.
    std::vector<std::string> whole, lost;
  } cases[] = {
      // Cut short: everything before the cut comes back.
      {R"({"sound": 0, "music": 0, "PLAYER": )" + profile + R"(, "vibration": 0, "speedDrag": 2.)",
       {"sound", "music", "PLAYER", "vibration"},
       {"speedDrag"}},
      // Damaged in the middle: the pairs around the damage come back.
      {"{\"sound\": 0, \"music\": 0\x01\x02, \"PLAYER\": " + profile + ", \"list\": [1, {\"a\": 2}]}",
       {"sound", "PLAYER", "list"},
       {}},
      // Cut inside the profile: the switches before it still come back.
      {R"({"vibration": 0, "sound": 0, "PLAYER": "{\"nickname\":\"An)", {"vibration", "sound"}, {"PLAYER"}},
  };
  for (const auto& c : cases) {
    auto store = std::make_unique<MemorySettings>();
    // The record has to be set before Use installs the store, as that is when it is loaded.
    store->record = c.record;
    Settings::Use(std::move(store));
    for (const std::string& key : c.whole) EXPECT_TRUE(Settings::HasKey(key)) << key << " in " << c.record;
    for (const std::string& key : c.lost) EXPECT_FALSE(Settings::HasKey(key)) << key << " in " << c.record;
    if (Settings::HasKey("sound")) {
      // The fallback 1 differs from the stored 0, so a value that was not really restored cannot
      // pass.
      EXPECT_EQ(Settings::GetFloat("sound", 1), 0);
    }
    if (Settings::HasKey("PLAYER")) {
      // Parsing the inner text shows that the profile came back whole and not as a piece of it.
      EXPECT_EQ(nlohmann::json::parse(Settings::GetString("PLAYER"))["nickname"], "Ana");
    }
  }
}

TEST_F(SettingsFileTest, ADeeplyNestedOrOversizedRecordIsKeptAsideAndTheStoreStartsEmpty) {
  std::string deep = R"({"PLAYER":"{}","x":)";
  // 50,000 open arrays would need as many nested calls in a recursive reader, enough to endanger
  // the stack.
  for (int i = 0; i < 50000; ++i) deep += '[';
  for (int i = 0; i < 50000; ++i) deep += ']';
  deep += '}';
  std::string within = R"({"PLAYER":"p","x":)";
  // 63 arrays inside the outer object make 64 levels, the deepest record this test expects to be
  // read.
  for (int i = 0; i < 63; ++i) within += '[';
  for (int i = 0; i < 63; ++i) within += ']';
  within += '}';
  const std::string huge = R"({"x":")" + std::string(FileSettings::kMaxBytes, 'a') + R"("})";
  for (const std::string* record : std::initializer_list<const std::string*>{&deep, &huge}) {
    auto store = std::make_unique<MemorySettings>();
    // Moving the unique_ptr below hands over ownership but does not move the object, so this
    // reference stays usable while the store is installed.
    MemorySettings& memory = *store;
    memory.record = *record;
    Settings::Use(std::move(store));
    EXPECT_FALSE(Settings::HasKey("x"));
    ASSERT_EQ(memory.aside.size(), 1u);
    EXPECT_EQ(memory.aside[0], *record);
    // With the copy kept aside nothing stands in the way of a save, so the store works normally
    // from here.
    Settings::SetString("k", "v");
    EXPECT_TRUE(Settings::saved());
  }
  // 64 levels in all are read as they stand.
  auto store = std::make_unique<MemorySettings>();
  store->record = within;
  Settings::Use(std::move(store));
  EXPECT_EQ(Settings::GetString("PLAYER"), "p");
  EXPECT_TRUE(Settings::HasKey("x"));
}

TEST_F(SettingsFileTest, ACopyThatCouldNotBeKeptIsNotReportedAndTheDamagedRecordIsNotWrittenOver) {
  auto store = std::make_unique<MemorySettings>();
  MemorySettings& memory = *store;
  memory.record = "damaged";
  // Set before Use, so the very first attempt to keep the damaged record aside fails.
  memory.failing = true;
  Settings::Use(std::move(store));
  EXPECT_FALSE(Mentions(Log::LinesOf(LogLevel::Warning), "kept aside at"));
  EXPECT_TRUE(Mentions(Log::LinesOf(LogLevel::Error), "no space left"));
  // The failure counts as an unsaved state although no value has been changed yet.
  EXPECT_FALSE(Settings::saved());
  Settings::SetString("k", "v");
  EXPECT_EQ(memory.record, "damaged") << "no copy yet, so not written over";
  // Space again: the next change keeps the copy first, then writes.
  memory.failing = false;
  Settings::SetString("k", "w");
  // Exactly one copy: the failed attempts left none behind, and it holds the damaged text, not the
  // new record, so it was made before the write.
  ASSERT_EQ(memory.aside.size(), 1u);
  EXPECT_EQ(memory.aside[0], "damaged");
  EXPECT_EQ(nlohmann::json::parse(*memory.record)["k"], "w");
  EXPECT_TRUE(Settings::saved());
}

TEST_F(SettingsFileTest, AFullDiskKeepsTheLastGoodFileLogsWhyAndSavesAgainLater) {
  // Declared after the fixture's dir and destroyed before it, which unmounts the disk before the
  // folder is removed.
  SmallDisk disk(dir.str() + "/small");
  if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const std::string folder = dir.str() + "/small";
  Settings::Use(std::make_unique<FileSettings>(folder));
  Settings::SetString("PLAYER", R"({"level":22})");
  ASSERT_TRUE(Settings::saved());
  // The file's exact bytes while there is still room; the failed saves below must not change one
  // of them.
  const std::string good = Slurp(folder + "/settings.json");
  disk.Fill();
  Log::Clear();
  // Seven saves, levels 23 to 29, each of more than 600 bytes, while not even another 512-byte
  // filler block fitted. All of them fail for the same reason, so one error line is expected.
  for (int level = 23; level < 30; ++level)
    Settings::SetString(
        "PLAYER", "{\"level\":" + std::to_string(level) + ",\"pad\":\"" + std::string(600, 'p') + "\"}");
  EXPECT_FALSE(Settings::saved());
  EXPECT_EQ(Slurp(folder + "/settings.json"), good) << "the last good file is kept";
  EXPECT_EQ(Settings::StoredString("PLAYER"), R"({"level":22})") << "what is on disk, not in memory";
  const auto errors = Log::LinesOf(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << "the same reason is logged once";
  EXPECT_NE(errors[0].find(folder + "/settings.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"filler", "settings.json"}))
      << "no temporary file left";

  disk.Free();
  // Saving is not given up after a failure: the next change writes the current values as soon as
  // there is room.
  Settings::SetString("PLAYER", R"({"level":30})");
  EXPECT_TRUE(Settings::saved()) << "the next change tries again";
  EXPECT_EQ(Settings::StoredString("PLAYER"), R"({"level":30})");
}

TEST_F(SettingsFileTest, TemporaryFilesOfKilledSavesAreRemovedAtStartAndARunningGamesKept) {
  // A child that has ended: its process id is free (until reused, which a
  // just-reaped id is not so soon).
  const pid_t child = ::fork();
  // _exit leaves the child at once, without running destructors or exit handlers that would delete
  // the parent's temporary folder or report test results twice.
  if (child == 0) ::_exit(0);
  // The wait that follows also reaps the child; until then the ended process would still hold its
  // id and look as if it were running.
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = "settings.json.tmp-" + std::to_string(child);
  // The parent of the test process serves as the running game: its id is in use and differs from
  // this process's own.
  const std::string running = "settings.json.tmp-" + std::to_string(::getppid());
  dir.Write(dead, "{\"cut");
  dir.Write(running, "{\"half");
  dir.Write("settings.json.tmp-notanumber", "x");
  dir.Write("settings.json", R"({"k":"v"})");
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  EXPECT_EQ(Settings::GetString("k"), "v");
  const auto files = FilesIn(dir.str());
  EXPECT_EQ(std::count(files.begin(), files.end(), dead), 0);
  EXPECT_EQ(std::count(files.begin(), files.end(), running), 1) << "a running game's own save";
  // The ending is no process id, so nothing shows that the file belongs to an ended save, and it
  // is left alone.
  EXPECT_EQ(std::count(files.begin(), files.end(), "settings.json.tmp-notanumber"), 1);
}

TEST_F(SettingsFileTest, OnAFullDiskAnalyticsMakeRoomForTheProfile) {
  SmallDisk disk(dir.str() + "/small");
  if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const std::string folder = dir.str() + "/small";
  Settings::Use(std::make_unique<FileSettings>(folder));
  Settings::SetString("PLAYER", R"({"level":1})");
  ASSERT_TRUE(Settings::saved());
  // Analytics take the disk's last space.
  FileAnalytics analytics(folder);
  Log::Clear();
  // Stops at the first logged error. At over 200 bytes an event, 2000 of them come to more than
  // 400,000 bytes, far beyond 12 KiB, so the count only keeps the loop from running forever.
  for (int i = 0; i < 2000 && Log::LinesOf(LogLevel::Error).empty(); ++i)
    analytics.Record({"Race", {{"pad", std::string(200, 'a')}}});
  ASSERT_FALSE(Log::LinesOf(LogLevel::Error).empty()) << "the disk never filled";
  Log::Clear();
  const std::string profile = "{\"level\":2,\"pad\":\"" + std::string(3000, 'p') + "\"}";
  // The 3000 bytes of padding do not fit beside the analytics, so this save succeeds only if their
  // space is given up first. That loss is logged as a warning, not as an error.
  Settings::SetString("PLAYER", profile);
  EXPECT_TRUE(Settings::saved());
  EXPECT_EQ(Settings::StoredString("PLAYER"), profile);
  EXPECT_TRUE(Mentions(Log::LinesOf(LogLevel::Warning), "analytics.jsonl"));
  EXPECT_TRUE(Log::LinesOf(LogLevel::Error).empty());
}

TEST_F(SettingsFileTest, AReadOnlyFolderIsAFailedSaveWithItsReason) {
  SmallDisk disk(dir.str() + "/small");
  if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const std::string folder = dir.str() + "/small";
  Settings::Use(std::make_unique<FileSettings>(folder));
  Settings::SetString("k", "before");
  // Remounting makes the disk read-only in place with its files kept. Permission bits would not
  // do, as they do not stop root, which the mount usually needs.
  ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=12k"), 0);
  Log::Clear();
  Settings::SetString("k", "after");
  EXPECT_FALSE(Settings::saved());
  EXPECT_TRUE(Mentions(Log::LinesOf(LogLevel::Error), "Read-only file system"));
  EXPECT_EQ(Settings::StoredString("k"), "before");
}

TEST_F(SettingsFileTest, TwoGamesSavingToOneFolderNeverSeeAPartOrEmptyRecord) {
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  Settings::SetString("k", "start");
  constexpr int kSaves = 150;
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must not return from this block, or it would carry on as a second test runner;
    // _exit with the failure count turned into 0 or 1 is its only way to report.
    if (pid == 0) {
      // Each game saves its own values; any failure is the exit status.
      Settings::Use(std::make_unique<FileSettings>(dir.str()));
      int failures = 0;
      for (int i = 0; i < kSaves; ++i) {
        // The values grow from 200 to 349 characters, all 'a' or all 'b', so successive records
        // differ in length and a partly written one would not parse.
        Settings::SetString("k", std::string(200 + i, static_cast<char>('a' + child)));
        failures += !Settings::saved();
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Meanwhile, every read finds a whole record.
  int reads = 0, broken = 0;
  // -1 marks a child that has not been reaped yet. Waiting again for a reaped id would fail, so
  // each is waited for only until its status is known.
  std::vector<int> statuses(children.size(), -1);
  for (std::size_t ended = 0; ended < children.size();) {
    const std::string text = Slurp(dir.str() + "/settings.json");
    ++reads;
    // Empty text is not valid JSON either, so a file caught just after being truncated counts as
    // broken too.
    if (!nlohmann::json::accept(text)) ++broken;
    for (std::size_t i = 0; i < children.size(); ++i) {
      int status = 0;
      // WNOHANG returns at once while the child is still running, so the reads go on during the
      // saves instead of after them.
      if (statuses[i] == -1 && ::waitpid(children[i], &status, WNOHANG) == children[i]) {
        statuses[i] = status;
        ++ended;
      }
    }
  }
  for (int status : statuses)
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in a child: " << status;
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  Settings::Use(std::make_unique<FileSettings>(dir.str()));
  // Whichever child saved last, its final value has 200 + 150 - 1 = 349 characters.
  EXPECT_EQ(Settings::GetString("k").size(), 200u + kSaves - 1);
  for (const auto& name : FilesIn(dir.str())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(SettingsFileTest, AnalyticsRollOverAtOneMebibyteKeepingOneOlderFile) {
  Analytics::Use(std::make_unique<FileAnalytics>(dir.str()));
  const std::string padding(10 * 1024, 'p');
  // About 3.3 MiB of events: two roll-overs.
  for (int i = 0; i < 330; ++i) Analytics::Record("game_started", {{"n", i}, {"padding", padding}});
  Analytics::Use(std::make_unique<MemoryAnalytics>());
  // More than two files' worth was recorded, so the older file has been replaced along the way and
  // no third one is kept.
  EXPECT_EQ(FilesIn(dir.str()), (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
  EXPECT_LE(fs::file_size(dir.str() + "/analytics.jsonl"), FileAnalytics::kRollBytes);
  EXPECT_LE(fs::file_size(dir.str() + "/analytics.jsonl.1"), FileAnalytics::kRollBytes);
  // An event takes a little over 10 KiB and a file is rolled when the next one no longer fits, so
  // the older file ends within about one event of the limit; 20 KiB leaves some slack.
  EXPECT_GT(fs::file_size(dir.str() + "/analytics.jsonl.1"), FileAnalytics::kRollBytes - 20 * 1024);
  const auto lines = FileAnalytics::ReadLines(dir.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["fields"]["n"], 329);
  // Only the steps between neighbours are checked, as the first events are gone with the replaced
  // file. A step other than 1 would show a lost event or the two files read in the wrong order.
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["fields"]["n"], lines[i - 1]["fields"]["n"].get<int>() + 1)
        << "oldest first, none missing";
}

TEST_F(SettingsFileTest, ATornLastAnalyticsLineIsSkippedAndTheNextEventStartsALineOfItsOwn) {
  // The second event stops in the middle with no newline after it, as when a process is killed
  // while writing.
  dir.Write("analytics.jsonl", "{\"event\":\"game_started\",\"fields\":{}}\n{\"event\":\"game_fin");
  Analytics::Use(std::make_unique<FileAnalytics>(dir.str()));
  // Without a line break first, this event would be joined to the torn text and lost with it.
  Analytics::Record("game_finished", {{"score", 3}});
  Analytics::Use(std::make_unique<MemoryAnalytics>());
  const auto lines = FileAnalytics::ReadLines(dir.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "game_started");
  EXPECT_EQ(lines[1]["fields"]["score"], 3);
}

TEST_F(SettingsFileTest, AnAnalyticsWriteOnAFullDiskIsLoggedAndLeavesNoTornLine) {
  SmallDisk disk(dir.str() + "/small");
  if (!disk.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const std::string folder = dir.str() + "/small";
  Analytics::Use(std::make_unique<FileAnalytics>(folder));
  // Written while there is room, so the file has one whole line that the failed writes must leave
  // intact.
  Analytics::Record("game_started", {{"level", "Level 1"}});
  disk.Fill();
  Log::Clear();
  // Several events larger than what is left, so each write is cut short.
  for (int i = 0; i < 3; ++i) Analytics::Record("game_finished", {{"padding", std::string(4096, 'p')}});
  Analytics::Use(std::make_unique<MemoryAnalytics>());
  const auto errors = Log::LinesOf(LogLevel::Error);
  // Three failed writes give one error line, as with the settings: a repeated reason is not logged
  // again.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(folder + "/analytics.jsonl"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
  const std::string text = Slurp(folder + "/analytics.jsonl");
  ASSERT_FALSE(text.empty());
  // Some bytes of a large event may reach the disk before it is full; the file must still end with
  // a whole line, or later events would follow a fragment.
  EXPECT_EQ(text.back(), '\n') << "no torn line";
  EXPECT_EQ(FileAnalytics::ReadLines(folder).size(), 1u);
}

// Names its fields once, in Fields, which calls the visitor with each key and a reference to the
// member. The one template serves both ways: ToJson reads through the references and FromJson
// assigns through them. The order of the calls is the order of the keys in the text.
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
  // An empty name, a long one, characters JSON must escape, and letters that take several bytes in
  // UTF-8.
  const std::string names[] = {"", std::string(200, 'x'), "quote \" back \\ slash", "Ñandú 東京 Привет"};
  for (const auto& name : names) {
    Record r{name, 7, 3};
    const std::string text = ToJson(r);
    const auto parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed.size(), 3u);
    // None of the names contains ": ", so finding it could only mean spaces between keys and
    // values.
    EXPECT_EQ(text.find(": "), std::string::npos) << "compact form";
    Record back;
    FromJson(text, back);
    EXPECT_EQ(back.nickname, name);
    EXPECT_EQ(back.coins, 7);
    EXPECT_EQ(back.level, 3);
  }
  Record ordered{"a", 1, 2};
  // The text itself is compared, because nlohmann::json sorts its keys by default and parsing
  // would hide the order.
  EXPECT_EQ(ToJson(ordered), R"({"nickname":"a","coins":1,"level":2})") << "fields in declaration order";
  Record bad;
  // A value of the wrong type and a text that is not JSON both have to throw. What `bad` holds
  // afterwards is not checked.
  EXPECT_ANY_THROW(FromJson(R"({"coins":"many"})", bad));
  EXPECT_ANY_THROW(FromJson("not json", bad));
}

}  // namespace
}  // namespace hop
