/*
 * Drives BoxDrawList with a scene of mesh renderers, one camera and a style that picks looks by
 * object name, then reads back which boxes were collected, in which group and with what transform.
 * Tests add renderers first, then call Collect, then look at the list. The engine is global state,
 * so the fixture resets it before and after a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/BoxDrawList.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawStyle.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

namespace hop {
namespace {

// Boxes in white, but "Glass" half see-through, "Clear" with no opacity,
// "Hidden" left out and "Half" at half size.
class TestStyle : public DrawStyle {
 public:
  std::optional<BoxLook> Box(const MeshRenderer& renderer) const override {
    const std::string& name = renderer.object().name;
    if (name == "Hidden") return std::nullopt;
    BoxLook look;
    if (name == "Glass") look.color.a = 0.5f;
    if (name == "Clear") look.color.a = 0;
    if (name == "Half") look.scale = 0.5f;
    return look;
  }
};

class BoxDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(720, 1280);
    camera = &Engine::Get().ActiveScene().CreateObject("Camera").AddComponent<Camera>();
    camera->isMain = true;
  }
  void TearDown() override { Engine::Get().Reset(); }

  // A renderer of a 2 x 2 x 2 mesh centred 1 above its object, at `at`.
  MeshRenderer& Add(const std::string& name, Vector3 at = {0, 0, 5}) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject(name);
    o.transform().localPosition = at;
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    // Two opposite corners are enough, since the boxes are built from the mesh's bounds, not its
    // triangles. The bounds must be recalculated after the vertices change, or the box would
    // follow the old ones.
    r.mesh.vertices = {{-1, 0, -1}, {1, 2, 1}};
    r.mesh.RecalculateBounds();
    return r;
  }
  // Returns a pointer into the list itself, or null when no box has that name. Use it before the
  // next Collect.
  const BoxDraw* Find(const std::string& name) const {
    for (const BoxDraw& d : list.all())
      if (d.renderer->object().name == name) return &d;
    return nullptr;
  }

  Camera* camera = nullptr;
  TestStyle style;
  BoxDrawList list;
};

TEST_F(BoxDrawListTest, TheStyleChoosesWhichBoxesShowAndTranslucentOnesComeLast) {
  Add("Glass");
  Add("Plain");
  Add("Hidden");
  Add("Clear");
  MeshRenderer& other = Add("OtherLayer");
  other.object().layer = 4;
  // All bits set except bit 4, so the camera skips the object on layer 4.
  camera->cullingMask = ~(1u << 4);
  list.Collect(*camera, style, true);
  // Five were added: "Hidden" goes by its empty look, "Clear" by its zero alpha and "OtherLayer"
  // by the mask.
  ASSERT_EQ(list.all().size(), 2u);
  ASSERT_EQ(list.opaque().size(), 1u);
  EXPECT_EQ(list.opaque()[0].renderer->object().name, "Plain");
  ASSERT_EQ(list.translucent().size(), 1u);
  EXPECT_EQ(list.translucent()[0].renderer->object().name, "Glass");
  EXPECT_FLOAT_EQ(list.translucent()[0].color.a, 0.5f);
}

TEST_F(BoxDrawListTest, ABoxSitsOnItsMeshBoundsAtTheStylesScale) {
  Add("Plain", {3, 0, 5});
  Add("Half", {-3, 0, 5});
  MeshRenderer& flat = Add("Flat");
  // Both corners have y = 0, so this mesh has no height at all.
  flat.mesh.vertices = {{-1, 0, -1}, {1, 0, 1}};
  flat.mesh.RecalculateBounds();
  list.Collect(*camera, style, true);
  const Matrix4 plain = Find("Plain")->transform;
  // The object is at (3, 0, 5) and its bounds are centred at (0, 1, 0), which gives (3, 1, 5).
  EXPECT_EQ(Vector3(plain * Vector4(0, 0, 0, 1)), Vector3(3, 1, 5)) << "the bounds' centre";
  // The box is a unit cube reaching 0.5 from its centre; at 2 units a side the corner lands 1
  // further on each axis.
  EXPECT_EQ(Vector3(plain * Vector4(0.5f, 0.5f, 0.5f, 1)), Vector3(4, 2, 6)) << "a corner of the bounds";
  EXPECT_FLOAT_EQ(Find("Half")->transform[0][0], 1) << "half of 2 units wide";
  EXPECT_FLOAT_EQ(Find("Flat")->transform[1][1], 0.01f) << "a flat side keeps a sliver of thickness";
}

TEST_F(BoxDrawListTest, ModelsAreBoxedOnlyWhenTheirTrianglesAreNotDrawn) {
  MeshRenderer& withModel = Add("Plain");
  auto model = std::make_shared<Model>();
  // Giving the renderer a model with a part moves it from the box pass to the model pass, as long
  // as Collect's last argument is true.
  model->parts.push_back({withModel.mesh, "Body", {1, 1, 1, 1}});
  withModel.model = model;
  list.Collect(*camera, style, true);
  EXPECT_TRUE(list.all().empty()) << "drawn by the model pass";
  list.Collect(*camera, style, false);
  EXPECT_EQ(list.all().size(), 1u) << "the debug view of boxes";
}

}  // namespace
}  // namespace hop
