/*
 * Checks how the two authored JSON assets, GameParameters and LayerManager, are loaded, shared and
 * refused, and that Emojis hands out its pictures without repeats. The fixture unloads both assets
 * before and after its tests, so the first Instance() call in a test reads from the content
 * directory set at that moment. Tests of bad input make a temporary copy of the content with one
 * file spoiled, point Resources at it, and then read the error lines kept by Log. The tests at the
 * end that use no fixture have to look after the shared state themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "platform/anim/AnimationGraph.h"
#include "platform/core/Log.h"

namespace hop {
namespace {
namespace fs = std::filesystem;

class DataAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    Log::SetEcho(false);
    GameParameters::Unload();
    LayerManager::Unload();
  }
  void TearDown() override {
    // The content directory is shared by the whole process. It is put back before the unloading,
    // so the next test loads the real files and not a temporary copy.
    Resources::SetContentDir(HOP_SOURCE_DIR "/content");
    GameParameters::Unload();
    LayerManager::Unload();
  }
  // A content folder holding the real assets, with one file replaced.
  void UseContentWith(const std::string& name, const std::string& text) {
    // Process id and test name keep the folders of test runs at the same time apart. The folder is
    // emptied first because one test calls this once per case, and copy_file fails on a file that
    // is already there.
    const fs::path dir =
        fs::temp_directory_path() / ("hop-content-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& entry : fs::directory_iterator(HOP_SOURCE_DIR "/content"))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
    // Empty text means a missing file, so the copy is deleted and not just emptied. Otherwise the
    // stream is a temporary, closed at the end of its statement, so the text is on disk before the
    // directory is switched.
    if (text.empty())
      fs::remove(dir / (name + ".json"));
    else
      std::ofstream(dir / (name + ".json"), std::ios::trunc) << text;
    Resources::SetContentDir(dir.string());
  }
};

TEST_F(DataAssetsTest, TheAuthoredAssetsLoadOnceAndAreShared) {
  // The count is compared with its earlier value, so loads made by other tests in the process do
  // not matter.
  const int loads = GameParameters::LoadCount();
  GameParameters& first = GameParameters::Instance();
  GameParameters& second = GameParameters::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(GameParameters::LoadCount(), loads + 1);
  EXPECT_EQ(Log::ErrorCount(), 0u);
  EXPECT_GE(first.iaNames.size(), 40u);
  EXPECT_EQ(std::set<std::string>(first.iaNames.begin(), first.iaNames.end()).size(), first.iaNames.size())
      << "every name once, so a race never shows one twice";
  first.speedDrag = 42;  // a run-time change is seen by every later reader
  EXPECT_EQ(GameParameters::Instance().speedDrag, 42);
  EXPECT_NE(LayerManager::Instance().floorMask & LayerManager::Instance().playerMask, ~0);
  EXPECT_EQ(LayerManager::Instance().floorMask & LayerManager::Instance().worldLimitsMask, 0);
}

TEST_F(DataAssetsTest, ATrampolineJumpLastsOneHopSoTheModelMakesOneArc) {
  // The model's height over a trampoline jump follows the hop's height
  // curve: one loop of the racer's "Jump" state must last the whole jump.
  const GameParameters& p = GameParameters::Instance();
  const auto graph = AnimationGraph::Load("Animations/Character000");
  const AnimationGraph::Layer& layer = graph->layers().at(0);
  const int jump = graph->FindState(layer, AnimationName("Jump"));
  // A negative index would turn into a huge size_t in the cast below, so the test stops here.
  ASSERT_GE(jump, 0);
  // A faster clip is a shorter one, hence the division: a loop of 1 second at a multiplier of 2
  // would last 0.5 seconds.
  const float hopSeconds =
      layer.states.at(static_cast<std::size_t>(jump)).length / p.jumpAnimationSpeedMultiplier;
  EXPECT_NEAR(p.trampolineJumpDuration, hopSeconds, 0.02f);
}

// The authored tuning with one field changed, as text.
std::string Tuning(const char* field, const Json& value) {
  // Starting from the real file leaves exactly one field at fault. It is read from the source
  // folder and not through Resources, so a temporary content folder cannot get in.
  std::ifstream in(HOP_SOURCE_DIR "/content/GameParameters.json");
  Json tuning = Json::parse(in);
  tuning[field] = value;
  return tuning.dump();
}

TEST_F(DataAssetsTest, ABadFileGivesOneErrorNamingTheFileAndTheField) {
  struct Case {
    const char* asset;
    std::string text;
    const char* mentions;
  };
  // Several values sit just past what the target type holds: layer 40 has no bit in a 32-bit mask,
  // 9223372036854775808 is 2^63, and 1e39 is a finite double but more than a float can hold. The
  // hundred thousand brackets must end in an error and not in exhausted stack.
  const Case cases[] = {
      {"GameParameters", R"({"controlType": "ChangePosition"})", "moveAutomaticallyForward"},
      {"GameParameters", "{ not json", "not valid JSON"},
      {"GameParameters", "", "missing"},
      {"LayerManager",
       R"({"floorMask": [40], "collectableMask": [], "playerMask": [], "worldLimitsMask": []})", "floorMask"},
      {"LayerManager",
       R"({"floorMask": 9223372036854775808, "collectableMask": 1, "playerMask": 2, "worldLimitsMask": 4})",
       "field 'floorMask' is not a 32-bit mask"},
      {"LayerManager", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"},
      {"GameParameters", Tuning("speedForward", 1e39), "field 'speedForward' must be a finite number"},
      {"GameParameters", Tuning("deadzone", 2), "field 'deadzone' must be from 0 to 1"},
      {"GameParameters", Tuning("trampolineJumpDuration", 0),
       "field 'trampolineJumpDuration' must be from 0.01"},
      {"GameParameters", Tuning("maxCollectablesForCamera", 0),
       "field 'maxCollectablesForCamera' must be from 1"},
      {"GameParameters", Tuning("playerSoftRotationFrames", 9223372036854775807LL),
       "field 'playerSoftRotationFrames' must be an integer"},
      {"GameParameters", Tuning("jumpHeightCurve", Json{{"keys", {{0, 0}, {1, 1e39}}}}),
       "'jumpHeightCurve': key 1"},
      {"GameParameters", Tuning("colorTrampolineLine", "#GG0000"), "colorTrampolineLine"},
  };
  for (const auto& c : cases) {
    // The cases share one test, so SetUp is repeated by hand. Without it the second case would
    // still find the first one's error line and its loaded assets.
    SetUp();
    UseContentWith(c.asset, c.text);
    // The spoiled asset is asked for first, then both again. A failed load must not be reported a
    // second time, and the other asset, an unchanged copy, must load without an error, which
    // leaves exactly one line.
    if (std::string(c.asset) == "GameParameters")
      GameParameters::Instance();
    else
      LayerManager::Instance();
    GameParameters::Instance();
    LayerManager::Instance();
    const auto errors = Log::LinesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(std::string(c.asset) + ".json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
  }
}

TEST_F(DataAssetsTest, ABadCurveNamesTheCurveAndTheKey) {
  std::ifstream in(HOP_SOURCE_DIR "/content/GameParameters.json");
  Json params = Json::parse(in);
  // Keys are counted from 0, so the text "high" in the second pair must be reported as key 1.
  params["jumpHeightCurve"] = {{"keys", {{0, 0}, {0.5, "high"}}}};
  UseContentWith("GameParameters", params.dump());
  GameParameters::Instance();
  const auto errors = Log::LinesOf(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("jumpHeightCurve"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("key 1"), std::string::npos) << errors[0];
}

TEST(GameParametersTest, RandomNamesComeFromTheList) {
  GameParameters& p = GameParameters::Instance();
  // The list belongs to the shared parameters and no fixture reloads them here, so it is saved and
  // put back for later tests.
  const auto saved = p.iaNames;
  p.iaNames = {"Solo"};
  EXPECT_EQ(GameParameters::GetRandomName(), "Solo");
  p.iaNames.clear();
  EXPECT_EQ(GameParameters::GetRandomName(), std::nullopt);
  p.iaNames = saved;
}

}  // namespace
}  // namespace hop

#include "game/flow/Emojis.h"

namespace hop {
namespace {

TEST(EmojisTest, BagsRepeatNoPictureUntilAllWereGiven) {
  // Unloading gives full bags whatever earlier tests drew. A half-used bag could refill in the
  // middle of the loop and repeat a picture.
  Emojis::Unload();
  const Emojis& e = Emojis::Instance();
  EXPECT_EQ(e.dead.name, "Emojis/Dead");
  std::set<std::string> seen;
  // There are as many draws as pictures and the set drops doubles, so equal sizes mean that each
  // picture came exactly once.
  for (std::size_t i = 0; i < e.positive.size(); ++i) seen.insert(Emojis::GetRandomPositive().name);
  EXPECT_EQ(seen.size(), e.positive.size());
  seen.clear();
  for (std::size_t i = 0; i < e.negative.size(); ++i) seen.insert(Emojis::GetRandomNegative().name);
  EXPECT_EQ(seen.size(), e.negative.size());
}

}  // namespace
}  // namespace hop
