/*
 * Nests one fading group inside another and checks how alpha and the two touch flags combine up
 * the parent chain. Alphas multiply, while each flag must be set in both groups to hold for the
 * button.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/FadingGroup.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

class FadingGroupTest : public EngineFixture {
 protected:
  SceneObject& panel = engine.ActiveScene().CreateObject("panel");
  SceneObject& button = engine.ActiveScene().CreateObject("button", &panel.transform());
  FadingGroup& outer = panel.AddComponent<FadingGroup>();
  FadingGroup& inner = button.AddComponent<FadingGroup>();
};

TEST_F(FadingGroupTest, AlphaMultipliesEnabledAncestorGroups) {
  outer.alpha = 0.5f;
  inner.alpha = 0.5f;
  EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(outer.EffectiveAlpha(), 0.5f);
  outer.SetEnabled(false);
  EXPECT_FLOAT_EQ(inner.EffectiveAlpha(), 0.5f);
  inner.alpha = 3;
  // The outer group is still disabled, so the inner 3 stands alone and is clamped to 1.
  EXPECT_FLOAT_EQ(FadingGroup::AlphaAt(button), 1);
}

TEST_F(FadingGroupTest, EveryGroupAboveMustAllowTouches) {
  EXPECT_TRUE(FadingGroup::InteractableAt(button));
  outer.interactable = false;
  EXPECT_FALSE(FadingGroup::InteractableAt(button));
  // The two flags are independent: an inert panel still catches touches.
  EXPECT_TRUE(FadingGroup::BlocksTouchesAt(button));
  inner.blocksTouches = false;
  EXPECT_FALSE(FadingGroup::BlocksTouchesAt(button));
  EXPECT_TRUE(FadingGroup::BlocksTouchesAt(panel));
}

}  // namespace
}  // namespace hop
