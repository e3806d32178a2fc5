// Designer guides of a guide point: the target area and one line per
// successor, coloured by the successor's water mark.
#include <gtest/gtest.h>

#include "game/ai/HelpAIPoint.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// Places guide points in the fixture's scene and checks the shapes that Guides builds from them:
// the target sphere first, then one line per entry of nextPoints, in that order.
class HelpAIPointTest : public EngineFixture {
 protected:
  HelpAIPoint& Point(const Vector3& at, std::int32_t water = 0) {
    HelpAIPoint& p = engine.ActiveScene().CreateObject("point").AddComponent<HelpAIPoint>();
    p.transform().SetPosition(at);
    p.waterRequired = water;
    return p;
  }
};

TEST_F(HelpAIPointTest, NewPointIsAlwaysOfferedAndEndsTheWay) {
  const HelpAIPoint& p = Point({0, 0, 0});
  EXPECT_EQ(p.alternativeProbability, 100);
  EXPECT_TRUE(p.nextPoints.empty());
  // Without successors only the sphere is left.
  ASSERT_EQ(p.Guides().size(), 1u);
}

TEST_F(HelpAIPointTest, GuidesShowTheTargetAreaAndALinePerSuccessorColouredByTheSuccessor) {
  HelpAIPoint& from = Point({0, 0, 0}, 1);
  HelpAIPoint& wet = Point({0, 0, 10}, 1);
  HelpAIPoint& dry = Point({5, 0, 10}, 0);
  // The point itself has mark 1, as the wet successor does, so a red line to the dry one proves
  // that the successor decides the colour. Dry is listed first although created last, which pins
  // the order.
  from.nextPoints = {Handle<HelpAIPoint>(dry), Handle<HelpAIPoint>(wet)};
  const std::vector<GuideShape> guides = from.Guides();
  ASSERT_EQ(guides.size(), 3u);
  EXPECT_EQ(guides[0].kind, GuideShape::Kind::Sphere);
  EXPECT_EQ(guides[0].radius, 4);
  EXPECT_EQ(guides[0].color, (Color{0, 1, 0, 1}));
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  EXPECT_EQ(guides[1].kind, GuideShape::Kind::Line);
  EXPECT_EQ(guides[1].to, Vector3(5, 0, 10));
  EXPECT_EQ(guides[1].color, red);
  EXPECT_EQ(guides[2].to, Vector3(0, 0, 10));
  EXPECT_EQ(guides[2].color, blue);
}

}  // namespace
}  // namespace hop
