/*
 * Covers the small gameplay helpers: clamping, chance draws, list functions, the random bag, scene
 * singletons and transform copying. Tests with random results seed the shared generator first, so
 * they repeat exactly, and compare counts with wide margins. The singleton tests run against the
 * global Engine and Log, which their fixture resets around each test. They follow an instance from
 * lookup through duplicate removal and scene change to quitting.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/common/BrivantUtils.h"
#include "game/common/CollectionExtensions.h"
#include "game/common/MathUtil.h"
#include "game/common/RandomBag.h"
#include "game/common/Singleton.h"
#include "game/common/TransformExtensions.h"
#include "platform/maths/Random.h"

namespace hop {
namespace {

TEST(MathUtilTest, ClampTestsTheLowerBoundFirst) {
  struct Case {
    float x, min, max, expected;
  };
  // The last two cases have min above max, where the order of the tests decides. 0.5 is below min
  // 1 and gives 1; 2 passes the lower test, then exceeds max 0 and gives 0.
  const Case cases[] = {{5, 0, 1, 1}, {-5, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 1, 0, 1}, {2, 1, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(MathUtil::Clamp(c.x, c.min, c.max), c.expected) << c.x;
  // NaN fails both comparisons and so comes through unchanged.
  EXPECT_TRUE(std::isnan(MathUtil::Clamp(NAN, 0, 1)));
}

TEST(BrivantUtilsGameplay, ClampComponentsAndDistance2D) {
  EXPECT_EQ(BrivantUtils::ClampComponents({3, -3}, -1, 1), Vector2(1, -1));
  // Height is ignored: the steps are 3 in x and 4 in z, giving 5, although y differs by 12.
  EXPECT_FLOAT_EQ(BrivantUtils::Distance2D({0, 5, 0}, {3, -7, 4}), 5);
}

TEST(BrivantUtilsGameplay, LoteryOnAHundredPointScale) {
  Random::Seed(7);
  int wins50 = 0;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_TRUE(BrivantUtils::Lotery(100));
    EXPECT_FALSE(BrivantUtils::Lotery(-1));
    wins50 += BrivantUtils::Lotery(50);
  }
  // With 2000 even draws the standard deviation is about 22, so a margin of 120 leaves room for
  // more than five of them.
  EXPECT_NEAR(wins50, 1000, 120);
}

TEST(CollectionExtensionsTest, PickRandomMeanAndShuffle) {
  EXPECT_EQ(CollectionExtensions::PickRandom(std::vector<int>{42}), 42);
  EXPECT_EQ(CollectionExtensions::PickRandom(std::vector<int>{}), std::nullopt);
  EXPECT_FLOAT_EQ(CollectionExtensions::Mean(std::vector<float>{1, 2, 6}), 3);
  EXPECT_TRUE(std::isnan(CollectionExtensions::Mean(std::vector<float>{})));

  // Every ordering of three elements comes out about equally often.
  Random::Seed(3);
  // Counts each resulting order. Three elements have 6 orders, so 6000 shuffles give about 1000
  // each; a biased shuffle would push some counts out of the margin.
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> v{1, 2, 3};
    CollectionExtensions::Shuffle(v);
    ++seen[v];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);
}

TEST(CollectionExtensionsTest, ListHelpers) {
  const std::vector<int> v{1, 2, 3, 4};
  auto even = [](int x) { return x % 2 == 0; };
  auto never = [](int) { return false; };
  EXPECT_EQ(CollectionExtensions::FirstElement(v), 1);
  EXPECT_EQ(CollectionExtensions::LastElement(v), 4);
  EXPECT_EQ(CollectionExtensions::LastElement(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(CollectionExtensions::FindWithCondition(v, even), 2);
  EXPECT_EQ(CollectionExtensions::FindWithCondition(v, never), std::nullopt);
  EXPECT_EQ(CollectionExtensions::FindAll(v, even), (std::vector<int>{2, 4}));
  const auto before = Random::Next();
  Random::Seed(9);
  // The comma expression seeds and then draws, which records the first value after seed 9. Seeding
  // again below means that a hidden draw inside the call would make the next value the second one,
  // and the comparison would fail.
  const auto expectedNext = (Random::Seed(9), Random::Next());
  Random::Seed(9);
  EXPECT_EQ(CollectionExtensions::PickRandomWithCondition(v, never), std::nullopt);
  EXPECT_EQ(Random::Next(), expectedNext) << "no draw when nothing matches";
  (void)before;
  std::vector<char> letters{'a', 'b', 'c', 'd'};
  // Keeps the first two elements and drops the tail; a negative size, further down, empties the
  // list.
  CollectionExtensions::ReduceList(letters, 2);
  EXPECT_EQ(letters, (std::vector<char>{'a', 'b'}));
  // The result tells whether the element was added: 'b' is present and leaves the list alone, 'z'
  // goes to the end.
  EXPECT_FALSE(CollectionExtensions::AddUnique(letters, 'b'));
  EXPECT_TRUE(CollectionExtensions::AddUnique(letters, 'z'));
  EXPECT_EQ(letters, (std::vector<char>{'a', 'b', 'z'}));
  CollectionExtensions::ReduceList(letters, -1);
  EXPECT_TRUE(letters.empty());
}

TEST(RandomBagTest, EachCycleHandsOutEveryElementOnce) {
  Random::Seed(11);
  RandomBag<std::string> bag(std::vector<std::string>{"a", "b", "c"});
  for (int cycle = 0; cycle < 4; ++cycle) {
    // A multiset keeps repeats, so an element handed out twice within a cycle would show.
    std::multiset<std::string> got;
    for (int i = 0; i < 3; ++i) got.insert(bag.NextElement());
    EXPECT_EQ(got, (std::multiset<std::string>{"a", "b", "c"}));
  }
  // Leaves a cycle one element in. If Reset did not start over, the next three draws would be the
  // two left plus one from a new cycle, which could repeat one of them.
  bag.NextElement();
  bag.Reset();
  std::set<std::string> fresh;
  for (int i = 0; i < 3; ++i) fresh.insert(bag.NextElement());
  EXPECT_EQ(fresh.size(), 3u) << "after Reset a new cycle starts at once";
  RandomBag<int> one(std::vector<int>{5});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(one.NextElement(), 5);
}

struct Solo : Singleton<Solo> {};
struct Kept : Singleton<Kept> {};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    // The log is cleared after the engine reset so that the line counts in the tests start from
    // zero whatever the reset logs.
    Log::Clear();
    Log::SetEcho(false);
    SingletonBase::ResetQuittingForTests();
    // Fetched after Reset, so the pointer belongs to the scene the test will use.
    scene = &Engine::Get().ActiveScene();
  }
  void TearDown() override {
    Engine::Get().Reset();
    // The quitting flag is static and would otherwise make later lookups return nothing.
    SingletonBase::ResetQuittingForTests();
  }
  Scene* scene = nullptr;
};

TEST_F(SingletonTest, NoInstanceLogsEachTime) {
  EXPECT_FALSE(Solo::Instance());
  EXPECT_FALSE(Solo::Instance());
  const auto infos = Log::LinesOf(LogLevel::Info);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(
      infos[0],
      "[Singleton<Solo>] An instance is needed in the scene and no existing instances were found, returning "
      "null");
}

TEST_F(SingletonTest, DuplicatesAreDestroyedKeepingTheFirst) {
  auto& first = scene->CreateObject("one").AddComponent<Solo>();
  auto& second = scene->CreateObject("two").AddComponent<Solo>();
  // A handle turns false once its target is destroyed, so it can be tested after the frame, when a
  // reference could not.
  Handle<Solo> secondHandle(second);
  EXPECT_EQ(Solo::Instance().Raw(), &first);
  const auto warnings = Log::LinesOf(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(
      warnings[0].find("There should never be more than one Singleton of type Solo in the scene, but 2 were"),
      std::string::npos);
  // The lookup merely marks the duplicate; it goes when the frame is run.
  Engine::Get().Frame(0.016f);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(Solo::Instance().Raw(), &first);
}

TEST_F(SingletonTest, PersistentDuplicateRemovesItsOwnObjectAtOnce) {
  auto& a = scene->CreateObject("a");
  // The object is switched off while the component is added, so _persistent is already true when
  // switching it on lets the singleton act.
  a.SetActive(false);
  a.AddComponent<Kept>()._persistent = true;
  a.SetActive(true);
  ASSERT_TRUE(Kept::Instance());
  auto& b = scene->CreateObject("b");
  Handle<SceneObject> bh(b);
  b.SetActive(false);
  b.AddComponent<Kept>()._persistent = true;
  b.SetActive(true);
  EXPECT_FALSE(bh) << "removed immediately, not at the end of the frame";
  // The surviving instance is the first one, moved out of the scene it was made in to the one kept
  // across loads.
  EXPECT_EQ(Kept::Instance()->object().scene().name(), "DontDestroyOnLoad");
}

// Asks for the Kept singleton when it is created, before Kept itself is.
struct AsksEarly : Behaviour {
  void OnCreated() override { found = Kept::Instance(); }
  Handle<Kept> found;
};

TEST_F(SingletonTest, PersistentSingletonFoundBeforeItsCreationKeepsItself) {
  Engine::Get().RegisterScene("Early", [](Scene& s) {
    // The asker is made first so that its OnCreated runs first and looks up a Kept that exists but
    // has not been created. When Kept's own turn comes it finds an instance already registered,
    // and has to notice that this is itself.
    s.CreateObject("asker").AddComponent<AsksEarly>();
    s.CreateObject("kept").AddComponent<Kept>()._persistent = true;
  });
  Engine::Get().LoadSceneNow("Early");
  auto asker = Engine::Get().FindFirst<AsksEarly>(true);
  ASSERT_TRUE(asker);
  ASSERT_TRUE(asker->found) << "the earlier call registered the not yet created component";
  ASSERT_TRUE(Kept::Instance()) << "it must not remove itself as its own duplicate";
  EXPECT_EQ(Kept::Instance().Raw(), asker->found.Raw());
  EXPECT_EQ(Kept::Instance()->object().scene().name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, QuitReachesDisabledSingletons) {
  auto& kept = scene->CreateObject("one").AddComponent<Kept>();
  // A disabled component must still hear the quit, or the flag would stay false here.
  kept.SetEnabled(false);
  Engine::Get().Quit();
  EXPECT_TRUE(SingletonBase::Quitting());
}

TEST_F(SingletonTest, QuittingReturnsNone) {
  scene->CreateObject("one").AddComponent<Solo>();
  Engine::Get().Quit();
  // The component is still in the scene, so the empty result comes from the quitting state and not
  // from a failed search.
  EXPECT_FALSE(Solo::Instance());
  EXPECT_EQ(Log::LinesOf(LogLevel::Warning).back(),
            "[Singleton<Solo>] Instance will not be returned because the application is quitting.");
}

TEST(TransformExtensionsTest, CopyFollowAndCreate) {
  Engine::Get().Reset();
  Scene& scene = Engine::Get().ActiveScene();
  auto& mover = scene.CreateObject("mover").transform();
  auto& target = scene.CreateObject("target").transform();
  target.localPosition = {4, 0, 0};
  target.SetEulerAngles({0, 90, 0});
  TransformExtensions::LerpPositionAndRotation(mover, target, 0.25f);
  EXPECT_NEAR(mover.position().x, 1, 1e-5);
  // The factor is limited to 1: 0.25 of the way to x = 4 gave 1, and 2 ends on the target instead
  // of passing it.
  TransformExtensions::LerpPositionAndRotation(mover, target, 2);
  EXPECT_NEAR(mover.position().x, 4, 1e-5);
  EXPECT_NEAR(Quat::Angle(mover.rotation(), target.rotation()), 0, 1e-3);

  // The third argument is an offset added to the target position: (4, 0, 0) plus (0, 1, 0).
  TransformExtensions::SetPositionAndRotation(mover, target, Vector3(0, 1, 0));
  EXPECT_NEAR(glm::length(mover.position() - Vector3(4, 1, 0)), 0, 1e-5);

  auto& parent = scene.CreateObject("parent").transform();
  parent.localPosition = {0, 2, 0};
  parent.localScale = {2, 2, 2};
  Transform& child = TransformExtensions::GetOrAddChild(parent, "Camera target position");
  // The second call finds the child by name and returns the same object, so the count stays at 1.
  EXPECT_EQ(&TransformExtensions::GetOrAddChild(parent, "Camera target position"), &child);
  EXPECT_EQ(parent.childCount(), 1u);
  EXPECT_NEAR(glm::length(child.position() - parent.position()), 0, 1e-5);
  // The parent is scaled by 2, so the child's local scale must be a half for its world scale to be
  // 1.
  EXPECT_NEAR(child.lossyScale().x, 1, 1e-5) << "keeps the world scale of a fresh object";

  TransformExtensions::SetYPosition(mover, -3);
  EXPECT_NEAR(glm::length(mover.position() - Vector3(4, -3, 0)), 0, 1e-5);
  Engine::Get().Reset();
}

}  // namespace
}  // namespace hop
