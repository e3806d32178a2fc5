/*
 * Checks how renderers work out their bounds and how they share or copy materials. Objects live in
 * the active scene of the global Engine, which the fixture resets around each test. Materials are
 * shared between renderers through pointers until material() gives a renderer a copy of its own.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace hop {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
  SceneObject& Create(const char* name, Transform* parent = nullptr) {
    return Engine::Get().ActiveScene().CreateObject(name, parent);
  }
};

TEST_F(RendererTest, MeshWorldBoundsFollowTheTransform) {
  auto& parent = Create("parent");
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().localScale = {2, 2, 2};
  auto& floor = Create("floor", &parent.transform());
  floor.transform().localPosition = {0, 0, 5};
  auto& renderer = floor.AddComponent<MeshRenderer>();
  renderer.mesh.vertices = {{-1, 0, -2}, {1, 0, 2}};
  // The vertices are assigned directly, so the mesh bounds have to be worked out from them before
  // they are read.
  renderer.mesh.RecalculateBounds();

  EXPECT_EQ(renderer.localBounds(), (Bounds{{-1, 0, -2}, {1, 0, 2}}));
  const Bounds world = renderer.bounds();
  // The parent's scale applies to the child's offset too: z is 2 * 5 = 10, and x is the parent's
  // 10. The size (2, 0, 4) doubles to (4, 0, 8).
  EXPECT_EQ(world.center(), Vector3(10, 0, 10));
  EXPECT_EQ(world.size(), Vector3(4, 0, 8));
}

TEST_F(RendererTest, LineBoundsInWorldOrObjectSpace) {
  auto& line = Create("line").AddComponent<LineRenderer>();
  line.transform().localPosition = {0, 5, 0};
  line.positions = {{0, 0, 0}, {2, 1, 0}};
  // By default the points are world positions and the transform is ignored; in object space its
  // offset of 5 is added to y.
  EXPECT_EQ(line.bounds(), (Bounds{{0, 0, 0}, {2, 1, 0}}));
  line.useWorldSpace = false;
  EXPECT_EQ(line.bounds(), (Bounds{{0, 5, 0}, {2, 6, 0}}));
}

TEST_F(RendererTest, SharedMaterialChangesShowOnEveryRendererOwnCopyOnlyOnItsOwn) {
  auto shared = std::make_shared<Material>("stone", Color{1, 0, 0, 1});
  auto& a = Create("a").AddComponent<MeshRenderer>();
  auto& b = Create("b").AddComponent<MeshRenderer>();
  a.sharedMaterials = {shared};
  b.sharedMaterials = {shared};

  shared->SetFloat("_Gloss", 0.5f);
  EXPECT_EQ(b.sharedMaterial()->GetFloat("_Gloss"), 0.5f);

  // This call makes the copy, so from here on changes through own must not reach b.
  Material* own = a.material();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(a.material(), own) << "the copy is made once";
  own->color = Color{0, 1, 0, 1};
  EXPECT_EQ(shared->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(b.sharedMaterial(), shared);
  EXPECT_EQ(own->name, "stone");
}

TEST_F(RendererTest, SetMaterialCopiesOrClearsTheFirstSlot) {
  auto& r = Create("r").AddComponent<MeshRenderer>();
  EXPECT_EQ(r.material(), nullptr);
  Material source("grass");
  r.SetMaterial(&source);
  ASSERT_EQ(r.sharedMaterials.size(), 1u);
  // The copy is taken inside SetMaterial, so renaming the source afterwards does not show. It also
  // lets the source be a local variable.
  source.name = "changed";
  EXPECT_EQ(r.material()->name, "grass");
  r.SetMaterial(nullptr);
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  EXPECT_EQ(r.material(), nullptr);
}

}  // namespace
}  // namespace hop
