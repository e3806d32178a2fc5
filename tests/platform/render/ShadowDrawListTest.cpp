#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelDrawList.h"
#include "platform/render/ShadowDrawList.h"

namespace hop {
namespace {

// A box of `size` around `centre` as a mesh.
Mesh Box(Vector3 centre, float size) {
  Mesh m;
  const float h = size / 2;
  for (int corner = 0; corner < 8; ++corner)
    m.vertices.push_back(centre +
                         Vector3((corner & 1) ? h : -h, (corner & 2) ? h : -h, (corner & 4) ? h : -h));
  m.triangles = {0, 1, 2, 1, 3, 2};
  m.RecalculateBounds();
  return m;
}

// A unit body with a small ear on it (a tenth of its size), with or without
// a far copy.
std::shared_ptr<const Model> Body(bool withFar) {
  auto model = std::make_shared<Model>();
  model->parts.push_back({Box(Vector3(0), 1), "Body", {1, 0, 0, 1}});
  model->parts.push_back({Box(Vector3(0, 0.5f, 0), 0.1f), "Ear", {0, 0, 1, 1}});
  if (withFar) model->farParts = model->parts;
  model->bounds = Bounds::FromCenterAndSize(Vector3(0), Vector3(1));
  return model;
}

constexpr int kTarget = 2048;
constexpr unsigned kShadowLayer = 3;

class ShadowDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::SetSize(720, 1280);
    // A projector straight above the course, as a level's floor projection:
    // its target of kTarget pixels covers 200 units (about 10 a unit).
    SceneObject& above = Engine::Get().ActiveScene().CreateObject("Projection");
    above.transform().SetPosition({0, 50, 60});
    above.transform().SetRotation(Quat::Euler({90, 0, 0}));
    projector = &above.AddComponent<Camera>();
    projector->orthographic = true;
    projector->orthographicHalfHeight = 100;
    projector->nearPlane = 1;
    projector->farPlane = 70;
    projector->SetAspect(1);
    projector->cullingMask = 1u << kShadowLayer;
  }
  void TearDown() override { Engine::Get().Reset(); }

  // The player's camera, above the start looking along the course (+z).
  Camera& AddMain() {
    SceneObject& eye = Engine::Get().ActiveScene().CreateObject("Camera");
    eye.transform().SetPosition({0, 5, 0});
    eye.transform().SetRotation(Quat::Euler({20, 0, 0}));
    Camera& camera = eye.AddComponent<Camera>();
    camera.isMain = true;
    return camera;
  }
  MeshRenderer& Add(const std::string& name, Vector3 at, bool withFar = true, unsigned layer = kShadowLayer) {
    SceneObject& o = Engine::Get().ActiveScene().CreateObject(name);
    o.transform().localPosition = at;
    o.layer = static_cast<int>(layer);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.model = Body(withFar);
    r.mesh = r.model->parts.front().mesh;
    r.mesh.RecalculateBounds();
    return r;
  }
  // The caster of the renderer named `name`; null when it casts none.
  const ShadowCaster* Find(const std::string& name) {
    for (const ShadowCaster& c : list.casters())
      if (c.renderer->object().name == name) return &c;
    return nullptr;
  }
  void Collect(const Camera* main) { list.Collect(*projector, kTarget, kTarget, main, shapes); }

  Camera* projector = nullptr;
  ModelDrawList shapes;
  ShadowDrawList list;
};

TEST_F(ShadowDrawListTest, WithoutAMainCameraTheWholeTargetIsDrawnFromTheProjectorsLayers) {
  Add("Near", {0, 0, 10});
  Add("FarAway", {0, 0, 150});
  Add("NotACaster", {0, 0, 10}, true, kShadowLayer + 1);
  Collect(nullptr);
  EXPECT_FALSE(list.clipped());
  EXPECT_EQ(list.region().width, kTarget);
  EXPECT_EQ(list.region().height, kTarget);
  EXPECT_NE(Find("Near"), nullptr);
  EXPECT_NE(Find("FarAway"), nullptr) << "with no view to limit it, all of the target is drawn";
  EXPECT_EQ(Find("NotACaster"), nullptr) << "a layer the projector does not draw";
}

TEST_F(ShadowDrawListTest, OnlyTheGroundTheMainCameraSeesIsRedrawn) {
  const Camera& main = AddMain();
  Add("Ahead", {0, 0, 20});
  Add("BeyondTheReach", {0, 0, ShadowDrawList::kReach + 30});
  Add("FarBeside", {80, 0, 20});
  Collect(&main);
  ASSERT_TRUE(list.clipped());
  const TargetRegion region = list.region();
  EXPECT_FALSE(region.empty());
  EXPECT_GE(region.x, 0);
  EXPECT_GE(region.y, 0);
  EXPECT_LE(region.x + region.width, kTarget);
  EXPECT_LE(region.y + region.height, kTarget);
  EXPECT_LT(region.width * region.height, kTarget * kTarget / 2) << "a small part of the target";
  EXPECT_NE(Find("Ahead"), nullptr);
  EXPECT_EQ(Find("BeyondTheReach"), nullptr) << "its shadow would be too small and in the fog";
  EXPECT_EQ(Find("FarBeside"), nullptr) << "beside anything the player sees";

  // The ground seen reaches no further than kReach along the view (and a
  // margin), and includes the ground under the camera.
  const Bounds ground = ShadowDrawList::VisibleGround(main, ShadowDrawList::kReach);
  EXPECT_LE(ground.max.z, ShadowDrawList::kReach + 5);
  EXPECT_LE(ground.min.z, 0);
}

TEST_F(ShadowDrawListTest, AMainCameraOffTheTargetRedrawsNothing) {
  Camera& main = AddMain();
  main.transform().SetPosition({1000, 5, 0});
  Add("Far", {1000, 0, 20});
  Collect(&main);
  EXPECT_TRUE(list.clipped());
  EXPECT_TRUE(list.region().empty());
  EXPECT_TRUE(list.casters().empty());
}

TEST_F(ShadowDrawListTest, PartsTooNarrowForTheBlurAreLeftOutAndTheFarCopyCasts) {
  Add("WithFar", {0, 0, 10});
  Add("WithoutFar", {2, 0, 10}, false);
  MeshRenderer& big = Add("Big", {-2, 0, 10});
  big.transform().localScale = Vector3(8);
  projector->orthographicHalfHeight = 1000;  // about a pixel a unit
  Collect(nullptr);
  // The unit body is under 2 pixels across: a shadow shows nothing of it.
  EXPECT_EQ(Find("WithFar"), nullptr) << "every part narrower than the blur";
  const ShadowCaster* caster = Find("Big");
  ASSERT_NE(caster, nullptr);
  ASSERT_EQ(caster->colors.size(), 2u);
  EXPECT_EQ(caster->colors[0], (Color{0, 0, 0, 1})) << "the body, opaque";
  EXPECT_EQ(caster->colors[1].a, 0) << "the ear is lost in the blur";
  EXPECT_TRUE(caster->far);
  EXPECT_FLOAT_EQ(caster->transform[0][0], 8) << "the model's own transform";

  projector->orthographicHalfHeight = 5;  // 200 pixels a unit: every part shows
  Collect(nullptr);
  ASSERT_NE(Find("WithFar"), nullptr);
  EXPECT_EQ(Find("WithFar")->colors[1].a, 1);
  EXPECT_TRUE(Find("WithFar")->far);
  ASSERT_NE(Find("WithoutFar"), nullptr);
  EXPECT_FALSE(Find("WithoutFar")->far) << "no coarse copy to draw";
}

}  // namespace
}  // namespace hop
