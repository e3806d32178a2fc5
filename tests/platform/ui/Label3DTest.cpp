// Names above the racers stay readable: each follows the point it is given,
// fades with distance, and none is drawn over the viewer's own.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label3D.h"

namespace hop {
namespace {

// The engine is a single shared instance, so it is reset before and after each test; otherwise
// labels of one test would appear in the layout of the next.
class Label3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(720, 1280);
    camera = &Engine::Get().ActiveScene().CreateObject("Camera").AddComponent<Camera>();
    camera->isMain = true;  // at the origin, looking along +z
  }
  void TearDown() override { Engine::Get().Reset(); }

  Label3D& AddLabel(const std::string& text, Vector3 at, bool own = false) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject(text);
    o.transform().SetPosition(at);
    Label3D& label = o.AddComponent<Label3D>();
    label.text = text;
    label.own = own;
    return label;
  }
  // Returns null when the layout left the label out. The pointer leads into the given vector, so
  // it is valid only while that vector lives unchanged.
  const Label3D::Placement* Find(const std::vector<Label3D::Placement>& shown, const Label3D& label) {
    for (const auto& p : shown)
      if (p.label.Raw() == &label) return &p;
    return nullptr;
  }
  Camera* camera = nullptr;
};

TEST_F(Label3DTest, ALabelFollowsItsPointAboveIt) {
  Label3D& label = AddLabel("Ada", {0, 0, 10});
  SceneObject& model = Engine::Get().ActiveScene().CreateObject("Model");
  model.transform().SetPosition({2, 3, 10});  // the drawn model, up in a jump
  label.follow = Handle<Transform>(model.transform());
  label.offset = {0, 1, 0};
  const auto shown = Label3D::Layout(*camera, 30);
  ASSERT_EQ(shown.size(), 1u);
  // The label's own position is ignored once it follows something: the anchor is the model's point
  // plus the offset, 3 + 1 = 4 in height. This model has no mesh, so its point itself is the base.
  const Vector3 expected = camera->WorldToScreenPoint({2, 4, 10});
  EXPECT_NEAR(shown[0].centre.x, expected.x, 0.01f);
  EXPECT_NEAR(shown[0].centre.y, expected.y, 0.01f);
}

// Over a drawn model, the name stands its offset above the model's top,
// however tall the model is.
TEST_F(Label3DTest, ALabelStandsJustAboveTheTopOfItsDrawnModel) {
  for (const float height : {1.0f, 2.5f}) {
    Label3D& label = AddLabel("Ada", {0, 0, 10});
    SceneObject& model = Engine::Get().ActiveScene().CreateObject("Model");
    model.transform().SetPosition({2, 3, 10});
    SceneObject& body = Engine::Get().ActiveScene().CreateObject("Body", &model.transform());
    MeshRenderer& mesh = body.AddComponent<MeshRenderer>();
    // Two opposite corners are enough, since only the bounds matter here; they must be
    // recalculated after the vertices change.
    mesh.mesh.vertices = {{-0.4f, 0, -0.4f}, {0.4f, height, 0.4f}};
    mesh.mesh.RecalculateBounds();
    label.follow = Handle<Transform>(model.transform());
    label.offset = {0, 0.5f, 0};
    const Vector3 anchor = label.AnchorPosition();
    // Model position, mesh height and offset add up: 4.5 for the low body and 6 for the tall one.
    EXPECT_NEAR(anchor.y, 3 + height + 0.5f, 1e-4f) << height;
    EXPECT_NEAR(anchor.x, 2, 1e-4f);
    Engine::Get().DestroyImmediate(label.object());
    Engine::Get().DestroyImmediate(model);
  }
}

TEST_F(Label3DTest, LabelsFadeWithDistanceButTheOwnOneDoesNot) {
  struct Case {
    float distance;
    bool own;
    // With 30 passed to Layout, a label at 10 is opaque, one at 31.5 is half faded and one at 60
    // is gone.
    float alpha;
  } cases[] = {{10, false, 1}, {31.5f, false, 0.5f}, {60, false, 0}, {60, true, 1}};
  for (const Case& c : cases) {
    Label3D& label = AddLabel("Bo", {0, 0, c.distance}, c.own);
    const auto shown = Label3D::Layout(*camera, 30);
    const auto* placed = Find(shown, label);
    if (c.alpha == 0) {
      // A label that has faded out is missing from the result instead of being listed with alpha
      // 0.
      EXPECT_EQ(placed, nullptr) << c.distance;
    } else {
      ASSERT_NE(placed, nullptr) << c.distance;
      EXPECT_NEAR(placed->alpha, c.alpha, 0.01f) << c.distance;
    }
    Engine::Get().DestroyImmediate(label.object());
  }
}

TEST_F(Label3DTest, NothingIsDrawnOverTheOwnLabelAndCrossingLabelsKeepTheNearer) {
  Label3D& own = AddLabel("You", {0, 0, 10}, true);
  // Sideways offset over depth gives the place on screen. This one is at 0.1 / 14, almost the same
  // as the own label's 0.
  Label3D& behindOwn = AddLabel("Cy", {0.1f, 0, 14});  // would cross the own label
  Label3D& near = AddLabel("Di", {3, 0, 10});
  // 3.3 / 11 and 3 / 10 are both 0.3, so the two names share a centre and only the nearer stays.
  // Fay, at -0.3, is clear of them.
  Label3D& far = AddLabel("Ed", {3.3f, 0, 11});  // would cross "Di"
  Label3D& apart = AddLabel("Fay", {-3, 0, 10});
  const auto shown = Label3D::Layout(*camera, 30);
  EXPECT_NE(Find(shown, own), nullptr);
  EXPECT_EQ(Find(shown, behindOwn), nullptr);
  EXPECT_NE(Find(shown, near), nullptr);
  EXPECT_EQ(Find(shown, far), nullptr);
  EXPECT_NE(Find(shown, apart), nullptr);
  ASSERT_FALSE(shown.empty());
  // The layout is in drawing order, so the last entry ends up on top.
  EXPECT_EQ(shown.back().label.Raw(), &own) << "drawn last, over everything";
}

}  // namespace
}  // namespace hop
