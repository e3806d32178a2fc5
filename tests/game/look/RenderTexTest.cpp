// The floor projection: texture size, half-height and the published
// placement for three floor shapes; the camera's height stays; the image
// effect publishes its destination; each level's camera measures its own
// floor and publishes it again when that level is raced.
#include <gtest/gtest.h>

#include <cmath>

#include "game/look/CameraPostprocessing.h"
#include "game/look/RenderTex.h"
#include "platform/render/Shader.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

class RenderTexTest : public EngineFixture {
 protected:
  // A "Grid" floor of the given size centred at `centre`, with a projection
  // camera beside it at height 30.
  RenderTex& Level(const char* name, const Vector3& size, const Vector3& centre) {
    SceneObject& root = engine.ActiveScene().CreateObject(name);
    SceneObject& grid = engine.ActiveScene().CreateObject("Grid", &root.transform());
    grid.tag = "Grid";
    grid.transform().SetPosition(centre);
    auto& renderer = grid.AddComponent<MeshRenderer>();
    renderer.mesh.vertices = {-size / 2.0f, size / 2.0f};
    renderer.mesh.RecalculateBounds();
    SceneObject& cameraObject = engine.ActiveScene().CreateObject("Projection", &root.transform());
    cameraObject.transform().SetPosition({-7, 30, 4});
    cameraObject.AddComponent<Camera>().orthographic = true;
    return cameraObject.AddComponent<RenderTex>();
  }
};

TEST_F(RenderTexTest, FloorShapesGiveTheirTextureSizesHalfHeightsAndPlacement) {
  struct Case {
    Vector3 size;
    int width, height;
    float halfHeight, coveredWidth, coveredDepth;
  };
  const Case cases[] = {
      {{10, 1, 10}, 4096, 4096, 5, 10, 10},
      {{20, 1, 10}, 4096, 2048, 5, 20, 10},
      {{10, 1, 30}, 1366, 4096, 15, 10, 30},
  };
  for (const Case& c : cases) {
    engine.Reset();
    const Vector3 centre(3, -0.5f, 40);
    RenderTex& projection = Level("Level", c.size, centre);
    engine.Frame(kFrame);
    const auto texture = projection.texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), c.width);
    EXPECT_EQ(texture->Height(), c.height);
    EXPECT_EQ(texture->DepthBits(), 16);
    EXPECT_TRUE(texture->IsCreated());
    const auto camera = projection.GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->orthographicHalfHeight, c.halfHeight);
    EXPECT_EQ(camera->targetTexture.Raw(), texture.Raw());
    const Vector4 st = Shader::GetGlobalVector("_RenderTex_ST");
    EXPECT_NEAR(st.x, c.coveredWidth, 1e-4f);
    EXPECT_NEAR(st.y, c.coveredDepth, 1e-4f);
    EXPECT_FLOAT_EQ(st.z, centre.x);
    EXPECT_FLOAT_EQ(st.w, centre.z);
    EXPECT_EQ(Shader::GetGlobalMatrix("_CameraMatrix"), projection.projectionMatrix);
    // Centred over the floor, at its own height.
    EXPECT_EQ(projection.transform().position(), Vector3(centre.x, 30, centre.z));
  }
}

TEST_F(RenderTexTest, EachLevelMeasuresItsOwnFloorAndPublishesItWhenRacedAgain) {
  RenderTex& first = Level("Level A", {10, 1, 10}, {0, 0, 0});
  RenderTex& second = Level("Level B", {20, 1, 10}, {50, 0, 0});
  engine.Frame(kFrame);
  EXPECT_EQ(first.texture()->Width(), 4096);
  EXPECT_EQ(second.texture()->Height(), 2048);
  // Level A raced again after B: its placement is what the floor reads.
  first.object().SetActive(false);
  first.object().SetActive(true);
  EXPECT_EQ(Shader::GetGlobalVector("_RenderTex_ST"), Vector4(10, 10, 0, 0));
  second.object().SetActive(false);
  second.object().SetActive(true);
  EXPECT_EQ(Shader::GetGlobalVector("_RenderTex_ST"), Vector4(20, 10, 50, 0));
}

TEST_F(RenderTexTest, PostprocessingCopiesThroughItsMaterialAndPublishesTheResult) {
  SceneObject& o = engine.ActiveScene().CreateObject("Projection");
  auto& effect = o.AddComponent<CameraPostprocessing>();
  effect.material = std::make_shared<Material>("Blur");
  RenderTexture source(64, 32), destination(64, 32);
  Handle<RenderTexture> from(source), to(destination);
  const Material* used = nullptr;
  Handle<RenderTexture> copiedInto;
  Graphics::SetBlitter([&](Handle<RenderTexture>, Handle<RenderTexture> d, const Material* m) {
    used = m;
    copiedInto = d;
  });
  const std::size_t before = Graphics::BlitCount();
  effect.OnRenderImage(from, to);
  Graphics::SetBlitter({});
  EXPECT_EQ(Graphics::BlitCount(), before + 1);
  EXPECT_EQ(used, effect.material.get());
  EXPECT_EQ(copiedInto.Raw(), &destination);
  EXPECT_EQ(Shader::GetGlobalTexture("_RenderTex").Raw(), &destination);
}

}  // namespace
}  // namespace hop
