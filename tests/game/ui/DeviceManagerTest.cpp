/*
 * Checks what the DeviceManager derives from the screen's size, safe area and orientation, and
 * when it tells its subscribers about a change. The manager measures the screen as soon as Create
 * adds it, so tests of the creation values set the Screen beforehand. Later changes are noticed
 * either by a direct CheckForChange or by update events that advance its timer. The screen and the
 * engine are static state shared by the tests, so SetUp restores a plain portrait screen each
 * time.
 */
#include <gtest/gtest.h>

#include "game/ui/DeviceManager.h"
#include "platform/core/Engine.h"

namespace hop {
namespace {

class DeviceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Log::Clear();
    Log::SetEcho(false);
    Screen::SetSize(1080, 1920);
    Screen::SetOrientation(ScreenOrientation::Portrait);
  }
  void TearDown() override { Engine::Get().Reset(); }
  DeviceManager& Create() {
    return Engine::Get().ActiveScene().CreateObject("Device").AddComponent<DeviceManager>();
  }
};

// Tablet-like screens are scaled to a height of 1920 and the others to a width of 1080. 1536 x
// 2048 has ratio 1.33 and gives 1920 * 1536 / 2048 = 1440 wide; 1000 x 1800 gives 1080 * 1.8 =
// 1944 high.
TEST_F(DeviceManagerTest, MeasuresRatioAndReferenceResolution) {
  struct Case {
    int width, height;
    bool normal, ipad;
    Vector2 resolution;
  } cases[] = {
      {1080, 1920, true, false, {1080, 1920}},
      {1080, 2340, false, false, {1080, 2340}},
      {1536, 2048, true, true, {1440, 1920}},
      {1200, 1800, true, true, {1280, 1920}},    // exactly 1.5 counts as tablet-like
      {1000, 1800, false, false, {1080, 1944}},  // exactly 1.8 is not a normal ratio
  };
  DeviceManager& manager = Create();
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    manager.CalculateResolution();
    EXPECT_EQ(manager.isNormalRatio, c.normal) << c.width << "x" << c.height;
    EXPECT_EQ(manager.isIpad, c.ipad) << c.width << "x" << c.height;
    EXPECT_NEAR(manager.currentResolution.x, c.resolution.x, 1e-3f) << c.width << "x" << c.height;
    EXPECT_NEAR(manager.currentResolution.y, c.resolution.y, 1e-3f) << c.width << "x" << c.height;
  }
}

TEST_F(DeviceManagerTest, UnsafeBandsComeFromTheSafeArea) {
  Screen::SetSize(1080, 2000);
  Screen::SetSafeArea({0, 50.7f, 1080, 1850.9f});  // fractions are truncated
  DeviceManager& manager = Create();
  // Position and height are truncated before the subtraction: 2000 - 50 - 1850 = 100. Truncating
  // only the result would give 98.
  EXPECT_EQ(manager.notchTop, 100);
  EXPECT_EQ(manager.notchBottom, 50);
}

TEST_F(DeviceManagerTest, CreationRecordsPixelSizeAndOrientation) {
  Screen::SetSize(1536, 2048);
  DeviceManager& manager = Create();
  // This is the raw pixel size; CalculateResolution would turn the same screen into 1440 x 1920.
  EXPECT_EQ(manager.currentResolution, Vector2(1536, 2048));
  EXPECT_EQ(manager.currentOrientation, ScreenOrientation::Portrait);
  EXPECT_EQ(DeviceManager::instance, &manager);
}

TEST_F(DeviceManagerTest, ChangesAreNotifiedOnceEach) {
  DeviceManager& manager = Create();
  std::vector<Vector2> sizes;
  std::vector<ScreenOrientation> orientations;
  manager.OnResolutionChange.Subscribe([&](Vector2 s) { sizes.push_back(s); });
  manager.OnOrientationChange.Subscribe([&](ScreenOrientation o) { orientations.push_back(o); });
  // Nothing has changed since creation, so this check must stay silent, as must the third one
  // below.
  manager.CheckForChange();
  Screen::SetSize(1920, 1080);
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  manager.CheckForChange();
  manager.CheckForChange();
  EXPECT_EQ(sizes, (std::vector<Vector2>{{1920, 1080}}));
  EXPECT_EQ(orientations, (std::vector<ScreenOrientation>{ScreenOrientation::LandscapeLeft}));
}

TEST_F(DeviceManagerTest, UpdateChecksOnlyAfterMoreThanTheDelay) {
  DeviceManager& manager = Create();
  int checks = 0;
  manager.OnOrientationChange.Subscribe([&](ScreenOrientation) { ++checks; });
  const ScreenOrientation turns[] = {ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait,
                                     ScreenOrientation::LandscapeRight};
  // Each update turns the screen; only a check can notice.
  std::vector<int> checksAfterUpdate;
  for (int i = 0; i < 3; ++i) {
    Engine::Get().Frame(0.25f);
    Screen::SetOrientation(turns[i]);
    EventsManager::CastUpdate();
    checksAfterUpdate.push_back(checks);
  }
  // 0.25, then 0.5 (not more than the delay), then 0.75: one check.
  EXPECT_EQ(checksAfterUpdate, (std::vector<int>{0, 0, 1}));
  // The timer restarts from zero after a check; the 0.25 beyond the delay is not carried over.
  EXPECT_EQ(manager.checkTimer, 0);
}

TEST_F(DeviceManagerTest, SecondManagerStaysInertAndDestroyedOneLeavesTheBus) {
  // Compared as a difference, since other subscribers may already be on the bus.
  const std::size_t before = EventsManager::OnUpdate.size();
  DeviceManager& first = Create();
  DeviceManager& second = Create();
  EXPECT_EQ(DeviceManager::instance, &first);
  // The screen is in portrait, so Unknown shows that the second manager never took a measurement.
  EXPECT_EQ(second.currentOrientation, ScreenOrientation::Unknown);
  EXPECT_EQ(EventsManager::OnUpdate.size(), before + 1);
  DestroyImmediate(first.object());
  EXPECT_EQ(EventsManager::OnUpdate.size(), before);
  EventsManager::CastUpdate();  // reaches no destroyed manager
}

}  // namespace
}  // namespace hop
