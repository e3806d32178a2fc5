/*
 * Checks what renderers report about themselves: their bounds in the world, the matrix of one that
 * turns with game time, and which material each slot holds. Objects are built in the active scene
 * through Create, and the values are read straight from the components without drawing a frame.
 * Resetting the engine around each test keeps objects from carrying over to the next.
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
  // The vertices are written directly into the mesh, so its box has to be worked out again before
  // the renderer reads it.
  renderer.mesh.RecalculateBounds();

  EXPECT_EQ(renderer.localBounds(), (Bounds{{-1, 0, -2}, {1, 0, 2}}));
  const Bounds world = renderer.bounds();
  // The parent doubles the child's offset and adds its own: 2 * (0, 0, 5) + (10, 0, 0). The box of
  // 2 by 4 doubles to 4 by 8.
  EXPECT_EQ(world.center(), Vector3(10, 0, 10));
  EXPECT_EQ(world.size(), Vector3(4, 0, 8));
}

TEST_F(RendererTest, ATurningRendererDrawsTurnedWithGameTimeAndLeavesItsTransform) {
  auto& parent = Create("parent");
  parent.transform().localPosition = {10, 0, 0};
  auto& coin = Create("coin", &parent.transform());
  coin.transform().localPosition = {0, 1, 5};
  coin.transform().localRotation = Quat::Euler({90, 0, 0});  // standing on its edge
  auto& renderer = coin.AddComponent<MeshRenderer>();
  renderer.mesh.vertices = {{-1, -0.5f, -0.1f}, {1, 0.5f, 0.1f}};
  renderer.mesh.RecalculateBounds();
  renderer.turnDegrees = 30;
  renderer.turnDegreesPerSecond = 60;
  // Kept from before any turning, to show at the end that drawing turned never writes to the
  // transform.
  const std::uint64_t version = coin.transform().worldVersion();
  const Matrix4 placed = coin.transform().localToWorld();

  // Game time t: turned by 30 + 60 t degrees about the world's up axis
  // through the object's origin, its own axes carried along.
  const auto expectTurn = [&](float degrees) {
    const Matrix4 drawn = renderer.drawMatrix();
    // Read from right to left: place the coin, move its world origin (10, 1, 5) to zero, turn
    // about y, and move it back. Turning without the two moves would swing the coin around the
    // world's origin.
    const Matrix4 expected = glm::translate(Matrix4(1), Vector3(10, 1, 5)) *
                             glm::rotate(Matrix4(1), glm::radians(degrees), Vector3(0, 1, 0)) *
                             glm::translate(Matrix4(1), -Vector3(10, 1, 5)) * placed;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(drawn[c][r], expected[c][r], 1e-5f) << degrees << " " << c << r;
    const Bounds box = renderer.bounds();
    // The mesh is centred on its origin, so the box may change size as it turns but its centre
    // stays put.
    EXPECT_NEAR(glm::distance(box.center(), Vector3(10, 1, 5)), 0, 1e-5f);
  };
  expectTurn(30);
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(1.0f / 60.0f);
  // Thirty frames of 1/60 s are about half a second, so the turn is near 60 degrees. The engine's
  // own clock is used, so that rounding in the summed frames does not matter.
  expectTurn(30 + 60 * static_cast<float>(Engine::Get().time()));
  // If the clock stood still, the check above would pass with the starting angle alone.
  EXPECT_GT(Engine::Get().time(), 0.4);
  // Turned a quarter: the box about the coin (2 wide, 1 high on its edge) is 2 deep in z.
  renderer.turnDegrees = 90 - 60 * static_cast<float>(Engine::Get().time());
  // The mesh is 2 by 1 by 0.2. Its tilt about x makes that 2 by 0.2 by 1, and the quarter turn
  // about y swaps x and z.
  EXPECT_NEAR(renderer.bounds().size().x, 1.0f, 1e-4f);
  EXPECT_NEAR(renderer.bounds().size().z, 2.0f, 1e-4f);
  // The transform itself never changed.
  EXPECT_EQ(coin.transform().worldVersion(), version);
  EXPECT_EQ(coin.transform().localToWorld(), placed);
}

TEST_F(RendererTest, LineBoundsInWorldOrObjectSpace) {
  auto& line = Create("line").AddComponent<LineRenderer>();
  line.transform().localPosition = {0, 5, 0};
  line.positions = {{0, 0, 0}, {2, 1, 0}};
  EXPECT_EQ(line.bounds(), (Bounds{{0, 0, 0}, {2, 1, 0}}));
  line.useWorldSpace = false;
  // In object space the object's position, 5 up, is added; in world space the points were taken as
  // they are.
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

  // Asking for material() gives this renderer its own copy of the shared one. Later changes
  // through it must not reach b, which still holds the shared material.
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
  source.name = "changed";
  // The renderer copied the source when it was set, so renaming the source afterwards has no
  // effect on it.
  EXPECT_EQ(r.material()->name, "grass");
  r.SetMaterial(nullptr);
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  // With the slot cleared there is nothing to copy, so the result is null, as it was before any
  // material was set.
  EXPECT_EQ(r.material(), nullptr);
}

}  // namespace
}  // namespace hop
