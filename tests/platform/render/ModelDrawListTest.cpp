/*
 * Checks how ModelDrawList picks the models to draw for a camera: what it leaves out, when it
 * takes the far copy, which bucket a draw goes into, and how the style's colours, outlines and
 * poses reach the draw. The scene is built from small box models, and the style reacts to names of
 * objects and materials. The fixture's Find collects the list anew on each call, so draws that
 * must outlast the next call are copied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawStyle.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelDrawList.h"

namespace hop {
namespace {

// A box of `size` around `centre` as a mesh.
Mesh Box(Vector3 centre, float size) {
  // The bits of the corner number pick the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5,
  // for instance, is (h, -h, h) from the centre.
  Mesh m;
  const float h = size / 2;
  for (int corner = 0; corner < 8; ++corner)
    m.vertices.push_back(centre +
                         Vector3((corner & 1) ? h : -h, (corner & 2) ? h : -h, (corner & 4) ? h : -h));
  // Just the two triangles of the side at -h on z. The bounds come from all eight vertices, so
  // they still cover the whole box.
  m.triangles = {0, 1, 2, 1, 3, 2};
  m.RecalculateBounds();
  return m;
}

// A unit body with a small eye on it (a tenth of its size), and a far copy.
std::shared_ptr<const Model> Body(bool withFar = true) {
  auto model = std::make_shared<Model>();
  model->parts.push_back({Box(Vector3(0), 1), "Body", {1, 0, 0, 1}});
  // The tests rely on this order: index 0 is the body and index 1 the eye. The eye sits on the
  // side towards the camera.
  model->parts.push_back({Box(Vector3(0, 0.3f, -0.5f), 0.1f), "Eye", {0, 0, 1, 1}});
  // The far copy has the same parts, so the colour indices mean the same in both and `far` alone
  // tells which one was chosen.
  if (withFar) model->farParts = model->parts;
  model->bounds = Bounds::FromCenterAndSize(Vector3(0), Vector3(1));
  return model;
}

// Parts in their authored colours, but a part named "Faint" half see-through
// and one named "Hidden" left out; racers (objects named "Racer...")
// outlined.
class TestStyle : public DrawStyle {
 public:
  std::optional<Color> PartColor(const MeshRenderer&, const ModelPart& part) const override {
    if (part.material == "Hidden") return std::nullopt;
    if (part.material == "Faint") return Color{1, 1, 1, 0.5f};
    return part.color;
  }
  ModelLook Look(const MeshRenderer& renderer) const override {
    ModelLook look;
    // Matches by prefix, so "RacerFaint" asks for an outline as well.
    if (renderer.object().name.starts_with("Racer")) look.outline = 0.05f;
    if (renderer.object().name == "Squashed") look.pose = glm::scale(Matrix4(1), Vector3(1, 0.5f, 1));
    return look;
  }
};

class ModelDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(720, 1280);
    SceneObject& eye = Engine::Get().ActiveScene().CreateObject("Camera");
    camera = &eye.AddComponent<Camera>();
    camera->isMain = true;
  }
  void TearDown() override { Engine::Get().Reset(); }

  MeshRenderer& Add(const std::string& name, Vector3 at, std::shared_ptr<const Model> model = Body()) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject(name);
    o.transform().localPosition = at;
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.model = model;
    // The mesh is the body's box alone. It is taken from the first part, so a model passed in must
    // have at least one.
    r.mesh = model->parts.front().mesh;
    r.mesh.RecalculateBounds();
    return r;
  }
  // The draw of the renderer named `name`; null when it is not drawn.
  const ModelDraw* Find(const std::string& name) {
    // Each call collects at full picture size, which makes pointers from earlier calls stale.
    list.Collect(*camera, style);
    for (const ModelDraw& d : list.draws())
      if (d.renderer->object().name == name) return &d;
    return nullptr;
  }

  Camera* camera = nullptr;
  TestStyle style;
  ModelDrawList list;
};

TEST_F(ModelDrawListTest, LeavesOutWhatTheCameraCannotSee) {
  // The camera stays at the origin and looks along +z. "FarBeside" is 60 to the side at a depth of
  // 10, about 80 degrees off the view's axis, and the two fog cases lie 5 units either side of the
  // limit.
  struct Case {
    const char* name;
    Vector3 at;
    bool drawn;
  } cases[] = {
      {"Ahead", {0, 0, 10}, true},
      {"Behind", {0, 0, -10}, false},
      {"FarBeside", {60, 0, 10}, false},
      {"PastTheFog", {0, 0, ModelDrawList::kFogEnd + 5}, false},
      {"JustBeforeTheFog", {0, 0, ModelDrawList::kFogEnd - 5}, true},
  };
  for (const Case& c : cases) Add(c.name, c.at);
  MeshRenderer& hidden = Add("OtherLayer", {0, 0, 10});
  hidden.object().layer = 5;
  camera->cullingMask = ~(1u << 5);
  for (const Case& c : cases) EXPECT_EQ(Find(c.name) != nullptr, c.drawn) << c.name;
  EXPECT_EQ(Find("OtherLayer"), nullptr) << "a layer the camera does not draw";
}

TEST_F(ModelDrawListTest, SmallModelsUseTheirFarCopyAndTinyPartsAreLeftOut) {
  Add("Near", {0, 0, 3});
  Add("Far", {0, 0, 150});
  Add("FarWithoutCopy", {0, 0, 150}, Body(false));
  // Taken by value, since the next Find collects again and would pull the draw away from under a
  // reference.
  const ModelDraw near = *Find("Near");
  EXPECT_FALSE(near.far);
  EXPECT_EQ(near.colors[0], (Color{1, 0, 0, 1}));
  EXPECT_EQ(near.colors[1], (Color{0, 0, 1, 1})) << "the eye shows from near";
  const ModelDraw far = *Find("Far");
  EXPECT_TRUE(far.far);
  EXPECT_EQ(far.colors[0].a, 1);
  // A part that is left out keeps its place in `colors` with zero alpha, so the indices still
  // match the model's parts.
  EXPECT_EQ(far.colors[1].a, 0) << "an eye narrower than a pixel and a half is left out";
  EXPECT_FALSE(Find("FarWithoutCopy")->far) << "no coarse copy to draw";
  // On a picture of a fiftieth of the pixels, the near one is small too.
  list.Collect(*camera, style, 0.02f);
  for (const ModelDraw& d : list.draws())
    EXPECT_EQ(d.far, d.renderer->object().name != "FarWithoutCopy") << d.renderer->object().name;
}

TEST_F(ModelDrawListTest, BucketsOutlinesAndPoses) {
  Add("Racer", {0, 0, 20});
  Add("Squashed", {1, 0, 5});
  // Body() hands out a const model, so a copy is made whose materials can be changed.
  auto faint = std::make_shared<Model>(*Body());
  // One see-through part is enough to put the whole model in the translucent bucket, although its
  // body stays opaque.
  faint->parts[1].material = "Faint";
  Add("RacerFaint", {-1, 0, 5}, faint);
  auto hidden = std::make_shared<Model>(*Body());
  for (ModelPart& p : hidden->parts) p.material = "Hidden";
  Add("Gone", {0, 0, 5}, hidden);
  // At 60 units and with a far copy at hand, this model could be drawn coarse; the last check
  // expects it not to be.
  MeshRenderer& floor = Add("Floor", {0, -1, 60});
  floor.sharedMaterials.push_back(std::make_shared<Material>("Floor"));
  floor.sharedMaterials[0]->shader = "Floor";

  const ModelDraw racer = *Find("Racer");
  EXPECT_EQ(racer.bucket, ModelDraw::Bucket::Opaque);
  ASSERT_EQ(racer.outlineColors.size(), 2u);
  EXPECT_GT(racer.outlineColors[0].a, 0) << "the body is large: outlined";
  // The outline is decided part by part: the entry stays in the array, with zero alpha, for a part
  // too small to have one.
  EXPECT_EQ(racer.outlineColors[1].a, 0) << "the eye is under ten pixels: not outlined";
  EXPECT_FLOAT_EQ(racer.outline, 0.05f);
  EXPECT_FALSE(racer.posed);
  const ModelDraw squashed = *Find("Squashed");
  EXPECT_TRUE(squashed.posed);
  // Element [1][1] is the scale in y. The object has no scale of its own, so the 0.5 comes from
  // the style's pose.
  EXPECT_FLOAT_EQ(squashed.transform[1][1], 0.5f) << "the pose is in the transform";
  const ModelDraw faintRacer = *Find("RacerFaint");
  EXPECT_EQ(faintRacer.bucket, ModelDraw::Bucket::Translucent);
  EXPECT_TRUE(faintRacer.outlineColors.empty()) << "a translucent model has no outline";
  EXPECT_EQ(Find("Gone"), nullptr) << "every part left out by the style";
  const ModelDraw floorDraw = *Find("Floor");
  EXPECT_EQ(floorDraw.bucket, ModelDraw::Bucket::Floor);
  EXPECT_FALSE(floorDraw.far) << "floors stay near, far as they are";
}

TEST_F(ModelDrawListTest, ShapesAreKeptPerModelWhileItLives) {
  // Held for the whole test, because the shapes are kept for as long as the model lives.
  auto model = Body();
  const auto& shapes = list.Shapes(model);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_NEAR(shapes[1].centre.y, 0.3f, 1e-5f);
  // The sphere round a box of side 0.1 reaches its corners: half a side, 0.05, times the square
  // root of 3, about 0.087.
  EXPECT_NEAR(shapes[1].radius, 0.05f * std::sqrt(3.0f), 1e-5f);
  // The same address, not merely equal values, shows that the second call reuses the stored
  // shapes.
  EXPECT_EQ(&list.Shapes(model), &shapes);
}

}  // namespace
}  // namespace hop
