/*
 * Checks that a UI element's height is set to its width when an engine frame runs. A canvas, a
 * scaled panel and a square hang under one another, and KeepSquare is given the square's UiRect;
 * the tests alter its size or anchors, run a frame and read sizeDelta back.
 */
#include <gtest/gtest.h>

#include "game/look/KeepSquare.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace hop {
namespace {

class KeepSquareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(540, 960);  // half the reference: a scale of 0.5
    auto& canvasObject = Engine::Get().ActiveScene().CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<UiRect>();
    auto& panelObject = Engine::Get().ActiveScene().CreateObject("panel", &canvasObject.transform());
    panelObject.transform().localScale = {2, 2, 1};
    panelObject.AddComponent<UiRect>();
    auto& squareObject = Engine::Get().ActiveScene().CreateObject("square", &panelObject.transform());
    square = &squareObject.AddComponent<UiRect>();
    square->anchorMin = {0.5f, 0.5f};
    square->anchorMax = {0.5f, 0.5f};
    square->sizeDelta = {300, 40};
    squareObject.AddComponent<KeepSquare>().rectTransform = *square;
  }
  void TearDown() override {
    Engine::Get().Reset();
    // The screen size is static state, so it is put back for the tests that follow.
    Screen::SetSize(1080, 1920);
  }
  UiRect* square = nullptr;
};

TEST_F(KeepSquareTest, HeightFollowsWidthInTheSameFrame) {
  Engine::Get().Frame(0.02f);
  EXPECT_FLOAT_EQ(square->sizeDelta.y, 300);
  EXPECT_FLOAT_EQ(square->screenRect().height, square->screenRect().width);

  square->sizeDelta.x = 120;
  Engine::Get().Frame(0.02f);
  EXPECT_FLOAT_EQ(square->sizeDelta.x, 120);
  EXPECT_FLOAT_EQ(square->sizeDelta.y, 120);
}

TEST_F(KeepSquareTest, StretchedWidthComesFromTheAnchors) {
  square->anchorMin = {0.25f, 0.5f};
  square->anchorMax = {0.75f, 0.5f};
  // With the x anchors apart, sizeDelta.x is only what is added to the anchored span, so the
  // height cannot be copied from it: (0.75 - 0.25) x 1080 + 10 = 550.
  square->sizeDelta = {10, 0};
  Engine::Get().Frame(0.02f);
  // Half the panel's 1080 units, plus 10.
  EXPECT_FLOAT_EQ(square->sizeDelta.y, 550);
}

}  // namespace
}  // namespace hop
