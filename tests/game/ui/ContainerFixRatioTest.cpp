/*
 * Checks how a UI container's anchors move away from the unsafe bands at the ends of the screen.
 * Device describes a screen and creates a manager for it, Container creates a rect with authored
 * anchors and the component under test, and ExpectAnchors reads the outcome through the shared
 * `rect` pointer. The manager has to exist first, because creating a container already adjusts its
 * anchors. Later adjustments come from calling ChangeContainer directly or from turning the screen
 * and asking the manager to check.
 */
#include <gtest/gtest.h>

#include "game/ui/ContainerFixRatio.h"
#include "game/ui/DeviceManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"

namespace hop {
namespace {

using O = ScreenOrientation;

class ContainerFixRatioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Log::Clear();
    Log::SetEcho(false);
  }
  void TearDown() override { Engine::Get().Reset(); }

  // A screen with bands of `top` and `bottom` pixels, and its manager.
  void Device(int width, int height, int top, int bottom, O orientation = O::Portrait) {
    Screen::SetSize(width, height);
    // The area is x, y, width and height with y counted from the bottom edge: a 1080 x 2000 screen
    // with bands of 100 and 50 gives {0, 50, 1080, 1850}.
    Screen::SetSafeArea({0, static_cast<float>(bottom), static_cast<float>(width),
                         static_cast<float>(height - top - bottom)});
    Screen::SetOrientation(orientation);
    // Comes after the Screen calls because the manager reads the bands and the orientation when it
    // is created.
    Engine::Get().ActiveScene().CreateObject("Device").AddComponent<DeviceManager>();
  }
  // A container created with the given authored anchors.
  ContainerFixRatio& Container(AnchorType type, AnchorChange change, Vector2 min, Vector2 max) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject("Container");
    o.SetActive(false);  // fields are authored before creation
    // Repoints the fixture's `rect`, so after several containers ExpectAnchors looks at the newest
    // one.
    rect = &o.AddComponent<UiRect>();
    rect->anchorMin = min;
    rect->anchorMax = max;
    ContainerFixRatio& fix = o.AddComponent<ContainerFixRatio>();
    fix.anchorType = type;
    fix.anchorChange = change;
    // Activation runs the creation step with the fields set above, so the anchors are already
    // adjusted when this returns.
    o.SetActive(true);
    return fix;
  }
  void ExpectAnchors(Vector2 min, Vector2 max, const std::string& what) {
    EXPECT_NEAR(rect->anchorMin.x, min.x, 1e-5f) << what;
    EXPECT_NEAR(rect->anchorMin.y, min.y, 1e-5f) << what;
    EXPECT_NEAR(rect->anchorMax.x, max.x, 1e-5f) << what;
    EXPECT_NEAR(rect->anchorMax.y, max.y, 1e-5f) << what;
  }
  // Null until Container runs, and stale once the engine is reset; create a container before the
  // next ExpectAnchors.
  UiRect* rect = nullptr;
};

TEST_F(ContainerFixRatioTest, AnchorsClearTheBands) {
  // Bands of 100 pixels at the top and 50 at the bottom; portrait screens are
  // 1080 x 2000, landscape ones 2000 x 1080.
  using A = AnchorType;
  using C = AnchorChange;
  struct Case {
    const char* what;
    O orientation;
    A type;
    C change;
    Vector2 min, max, expectedMin, expectedMax;
  } cases[] = {
      // clang-format off
      {"top near",       O::Portrait, A::Top, C::OnlyNearNotch, {0, 0.9f}, {1, 1}, {0, 0.9f}, {1, 0.95f}},
      {"top both",       O::Portrait, A::Top, C::Both,          {0, 0.9f}, {1, 1}, {0, 0.85f}, {1, 0.95f}},
      {"top far",        O::Portrait, A::Top, C::OnlyFarNotch,  {0, 0.9f}, {1, 1}, {0, 0.85f}, {1, 1}},
      {"bottom both",    O::Portrait, A::Bottom, C::Both,       {0, 0}, {1, 0.1f}, {0, 0.025f}, {1, 0.125f}},
      {"upside top",     O::PortraitUpsideDown, A::Top, C::Both,    {0, 0.9f}, {1, 1}, {0, 0.875f}, {1, 0.975f}},
      {"upside bottom",  O::PortraitUpsideDown, A::Bottom, C::Both, {0, 0}, {1, 0.1f}, {0, 0.05f}, {1, 0.15f}},
      {"left, left",     O::LandscapeLeft, A::Left, C::Both,   {0, 0}, {0.1f, 1}, {0.05f, 0}, {0.15f, 1}},
      {"left, right",    O::LandscapeLeft, A::Right, C::Both,  {0.9f, 0}, {1, 1}, {0.875f, 0}, {0.975f, 1}},
      {"right, left",    O::LandscapeRight, A::Left, C::Both,  {0, 0}, {0.1f, 1}, {0.025f, 0}, {0.125f, 1}},
      {"right, right",   O::LandscapeRight, A::Right, C::Both, {0.9f, 0}, {1, 1}, {0.85f, 0}, {0.95f, 1}},
      {"portrait side",  O::Portrait, A::Left, C::Both,      {0, 0}, {0.1f, 1}, {0, 0}, {0.1f, 1}},
      {"landscape top",  O::LandscapeLeft, A::Top, C::Both,  {0, 0.9f}, {1, 1}, {0, 0.9f}, {1, 1}},
      {"unknown",        O::Unknown, A::Top, C::Both,        {0, 0.9f}, {1, 1}, {0, 0.9f}, {1, 1}},
      // clang-format on
  };
  for (const Case& c : cases) {
    // Removes the previous case's manager. A second one would stay inert beside it, and the
    // container would be fitted to the old screen.
    Engine::Get().Reset();
    const bool landscape = c.orientation == O::LandscapeLeft || c.orientation == O::LandscapeRight;
    // The long side is 2000 either way, so the same bands give the same fractions in portrait and
    // landscape.
    Device(landscape ? 2000 : 1080, landscape ? 1080 : 2000, 100, 50, c.orientation);
    Container(c.type, c.change, c.min, c.max);
    ExpectAnchors(c.expectedMin, c.expectedMax, c.what);
  }
}

TEST_F(ContainerFixRatioTest, BothEdgesShiftABarWithoutResizingIt) {
  // The far edge mirrors the near one: in every orientation a bar hugging
  // the edge that orientation fits keeps its authored span.
  struct Case {
    O orientation;
    AnchorType type;
  } cases[] = {{O::Portrait, AnchorType::Top},           {O::Portrait, AnchorType::Bottom},
               {O::PortraitUpsideDown, AnchorType::Top}, {O::PortraitUpsideDown, AnchorType::Bottom},
               {O::LandscapeLeft, AnchorType::Left},     {O::LandscapeLeft, AnchorType::Right},
               {O::LandscapeRight, AnchorType::Left},    {O::LandscapeRight, AnchorType::Right}};
  for (const Case& c : cases) {
    Engine::Get().Reset();
    const bool landscape = c.orientation == O::LandscapeLeft || c.orientation == O::LandscapeRight;
    Device(landscape ? 2000 : 1080, landscape ? 1080 : 2000, 100, 50, c.orientation);
    // The bar touches no screen edge, which tells a shift from a clamp: in portrait a Top bar goes
    // from 0.2..0.5 to 0.15..0.45 in y and still spans 0.3.
    ContainerFixRatio& fix = Container(c.type, AnchorChange::Both, {0.1f, 0.2f}, {0.3f, 0.5f});
    const UiRect& rect = *fix.GetComponent<UiRect>();
    const std::string what = ToString(c.orientation) + " " + std::to_string(static_cast<int>(c.type));
    EXPECT_NEAR(rect.anchorMax.x - rect.anchorMin.x, 0.2f, 1e-5f) << what;
    EXPECT_NEAR(rect.anchorMax.y - rect.anchorMin.y, 0.3f, 1e-5f) << what;
    // Without this check, a component that did nothing at all would pass the two span checks.
    EXPECT_NE(rect.anchorMin, Vector2(0.1f, 0.2f)) << what << ": the bar did not move";
  }
}

TEST_F(ContainerFixRatioTest, WithoutBandsEveryOrientationKeepsTheAuthoredAnchors) {
  Device(1080, 1920, 0, 0);
  for (AnchorType type : {AnchorType::Top, AnchorType::Bottom, AnchorType::Right, AnchorType::Left}) {
    ContainerFixRatio& fix = Container(type, AnchorChange::Both, {0.1f, 0.2f}, {0.7f, 0.9f});
    // The calls run one after another on the same container, so an error that builds up from one
    // orientation to the next would show as well.
    for (O o : {O::Unknown, O::Portrait, O::PortraitUpsideDown, O::LandscapeLeft, O::LandscapeRight,
                O::AutoRotation}) {
      fix.ChangeContainer(o);
      ExpectAnchors({0.1f, 0.2f}, {0.7f, 0.9f}, ToString(o));
    }
  }
}

TEST_F(ContainerFixRatioTest, FollowsOrientationChangesWhileEnabled) {
  Device(1080, 2000, 100, 50);
  ContainerFixRatio& fix = Container(AnchorType::Top, AnchorChange::OnlyNearNotch, {0, 0.9f}, {1, 1});
  // Turned upside down, the top band is the bottom one.
  Screen::SetOrientation(O::PortraitUpsideDown);
  // Turning the screen does not move the anchors by itself; the container hears of it through the
  // manager's check, called here directly instead of waiting for its timer.
  DeviceManager::instance->CheckForChange();
  ExpectAnchors({0, 0.9f}, {1, 0.975f}, "upside down");
  // Each change starts from the authored anchors, not the last change.
  Screen::SetOrientation(O::Portrait);
  DeviceManager::instance->CheckForChange();
  // Had the change started from the upside-down result, the edge would be at 0.975 - 0.05 = 0.925.
  ExpectAnchors({0, 0.9f}, {1, 0.95f}, "portrait again");
  fix.SetEnabled(false);
  Screen::SetOrientation(O::PortraitUpsideDown);
  DeviceManager::instance->CheckForChange();
  // A container still listening would have moved its top edge to 0.975.
  ExpectAnchors({0, 0.9f}, {1, 0.95f}, "disabled");
}

TEST_F(ContainerFixRatioTest, FailuresLeaveTheAnchorsAsTheyAre) {
  Device(1080, 2000, 100, 50);
  ContainerFixRatio& fix = Container(AnchorType::Top, AnchorChange::Both, {0, 0.9f}, {1, 1});
  DestroyImmediate(DeviceManager::instance->object());
  fix.ChangeContainer(O::PortraitUpsideDown);  // no manager: caught here, logged nowhere
  // These are the portrait anchors set at creation. A completed upside-down change would have
  // given 0.875 and 0.975.
  ExpectAnchors({0, 0.85f}, {1, 0.95f}, "kept");
  EXPECT_EQ(Log::ErrorCount(), 0u);

  // Created with no manager: the engine logs the failed creation step, and
  // the anchors stay as authored.
  Container(AnchorType::Top, AnchorChange::Both, {0, 0.9f}, {1, 1});
  ExpectAnchors({0, 0.9f}, {1, 1}, "no manager");
  // The count was zero just before the second container, so the error comes from its creation. How
  // many lines get logged is left open.
  EXPECT_GE(Log::ErrorCount(), 1u);
}

}  // namespace
}  // namespace hop
