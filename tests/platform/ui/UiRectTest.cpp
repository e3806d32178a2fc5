/*
 * Checks how anchors, pivot, offsets and scale become pixels on screen, and how the canvas picks
 * its pixels per reference unit. The tests set fields on the fixture's canvas and on rectangles
 * added to it, then read the result at once, with no frame run in between. Screen y grows upward
 * from the bottom edge.
 */
#include "platform/ui/UiRect.h"
#include "tests/platform/ui/UiTestScene.h"

namespace hop {
namespace {

using UiRectTest = UiTestScene;

// A 540x1920 screen has half the reference width but its full height, so match 0 gives 0.5 and
// match 1 gives 1. Halfway the blend is geometric: sqrt(0.5 * 1) = 0.7071, not the average 0.75.
TEST_F(UiRectTest, CanvasScaleMatchesWidthHeightOrBlend) {
  struct Case {
    int width, height;
    float match;
    float scale;
  } cases[] = {
      {1080, 1920, 0, 1},
      {540, 960, 0, 0.5f},
      {540, 1920, 0, 0.5f},
      {540, 1920, 1, 1},
      {540, 1920, 0.5f, 0.70710678f},
      {2160, 3840, 1, 2},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
  }
}

// In the last row the anchors span the bottom edge, 540 pixels. A sizeDelta of -40 units takes off
// 20 pixels, leaving 520 centred at x 10, and position 20 lifts it 10 pixels.
TEST_F(UiRectTest, ScreenRectFollowsAnchorsPivotPositionAndSize) {
  Screen::SetSize(540, 960);  // half the reference: half a pixel per unit
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
  } cases[] = {
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {{0, 0.9f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 864, 540, 96}},
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, -100}, {200, 100}, {320, 430, 100, 50}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 60}, {10, 10, 520, 30}},
  };
  for (const Case& c : cases) {
    UiRect& rect = AddRect(*canvasObject, "r", c.anchorMin, c.anchorMax);
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    const Rect r = rect.screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
  }
}

TEST_F(UiRectTest, NestedRectanglesAndScalesCompose) {
  UiRect& top = AddRect(*canvasObject, "top", {0, 0.5f}, {1, 1});  // upper half
  UiRect& inner = AddRect(top.object(), "inner", {0.5f, 0}, {1, 0.5f});
  EXPECT_EQ(inner.screenRect(), (Rect{540, 960, 540, 480}));

  // Scaling the parent about its centre shrinks the child with it.
  top.transform().localScale = {0.5f, 0.5f, 1};
  EXPECT_EQ(top.screenRect(), (Rect{270, 1200, 540, 480}));
  // The child's lower edge was 480 pixels below the parent's centre at y 1440; halved to 240, that
  // puts it at 1200.
  EXPECT_EQ(inner.screenRect(), (Rect{540, 1200, 270, 240}));
}

TEST_F(UiRectTest, TheLocalPositionMovesAnElementFromItsAnchoredPlace) {
  canvas->referenceResolution = {540, 960};  // two pixels per reference unit
  UiRect& band = AddRect(*canvasObject, "band", {0, 0.2f}, {1, 0.3f});
  UiRect& icon = AddRect(band.object(), "icon", {0.25f, 0.5f}, {0.25f, 0.5f});
  icon.sizeDelta = {100, 100};
  UiRect& target = AddRect(band.object(), "target", {0.75f, 0.5f}, {0.75f, 0.5f});
  EXPECT_EQ(icon.screenRect(), (Rect{170, 380, 200, 200}));
  icon.transform().localPosition = {30, -10, 0};  // reference units
  EXPECT_EQ(icon.screenRect(), (Rect{230, 360, 200, 200}));

  // The offset that lands it on the target, whatever offset it has now.
  const Vector2 reach = icon.OffsetToReach(target);
  // Measured from the anchored place, not the current one: the pivots' anchors are 540 pixels
  // apart, 270 units, although the icon has already moved 30.
  EXPECT_NEAR(reach.x, 270, 1e-3f);
  EXPECT_NEAR(reach.y, 0, 1e-3f);
  icon.transform().localPosition = {reach.x, reach.y, 0};
  EXPECT_NEAR(icon.screenPivot().x, target.screenPivot().x, 1e-3f);
  EXPECT_NEAR(icon.screenPivot().y, target.screenPivot().y, 1e-3f);
  EXPECT_TRUE(icon.Contains(target.screenPivot())) << "touches follow the moved element";
}

TEST_F(UiRectTest, EmptyRectangleContainsNothing) {
  UiRect& rect = AddRect(*canvasObject, "r", {0, 0}, {1, 1});
  EXPECT_TRUE(rect.Contains({0, 0}));
  EXPECT_FALSE(rect.Contains({1080, 1920}));
  // Zero scale collapses the rectangle onto its pivot, the very point tested next, which must
  // still count as outside.
  rect.transform().localScale = {0, 0, 0};
  EXPECT_FALSE(rect.Contains({540, 960}));
}

}  // namespace
}  // namespace hop
