/*
 * Checks how colours, sizes and transparency are chosen for drawing. The tests write palette
 * colours as global shader properties, and SceneLook reads them back for sky, fog and boxes,
 * telling boxes apart by mesh name, tag and layer. Coins and the racer model are compared with
 * constants of the class instead, and a separate static function fades an opponent in the line of
 * sight.
 */
#include <gtest/gtest.h>

#include "game/flow/LayerManager.h"
#include "game/look/SceneLook.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

class SceneLookTest : public EngineFixture {
 protected:
  MeshRenderer& Add(const char* mesh, const char* tag = "Untagged", int layer = 0) {
    SceneObject& o = engine.ActiveScene().CreateObject(mesh);
    o.tag = tag;
    o.layer = layer;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh.name = mesh;
    return r;
  }
  SceneLook look;
};

TEST_F(SceneLookTest, EachKindOfBoxTakesItsColourAndSize) {
  const Color floor{0.1f, 0.2f, 0.3f, 1}, wall{0.4f, 0.5f, 0.6f, 1}, trampoline{0.7f, 0.8f, 0.9f, 1};
  const Color obstacle{0.2f, 0.1f, 0.1f, 1}, exit{0.9f, 0.9f, 0.8f, 1};
  Shader::SetGlobalColor("_Color", floor);
  Shader::SetGlobalColor("_BuildingColor", wall);
  Shader::SetGlobalColor("_Color1", trampoline);
  Shader::SetGlobalColor("_EdgeDarkColor", obstacle);
  Shader::SetGlobalColor("_EdgeColor", exit);
  Color seeThroughExit = exit;
  seeThroughExit.a = SceneLook::kExitAlpha;

  struct Case {
    MeshRenderer* renderer;
    std::optional<Color> color;
    float scale;
  };
  // A colour of `std::nullopt` stands for a renderer that gets no box. Floor and wall share mesh
  // and tag, so only the layer decides between them; trampoline, obstacle and exit differ by tag.
  const Case cases[] = {
      {&Add("Cube", "Untagged", Layers::kFloor), floor, 1},
      {&Add("Cube", "Untagged", Layers::kWorldLimits), wall, 1},
      {&Add("Cube", "Trampoline"), trampoline, 1},
      {&Add("Cube", "Obstacle"), obstacle, 1},
      {&Add("Cube", "Exit"), seeThroughExit, 1},
      {&Add("Coin", "Collectable", Layers::kCollectable), SceneLook::kCoin, SceneLook::kCoinScale},
      {&Add("CoinBig", "Collectable", Layers::kCollectable), SceneLook::kBigCoin, SceneLook::kCoinScale},
      {&Add("Character000"), SceneLook::kMainRacer, 1},  // a model on no racer
      {&Add("Cube", "Checkpoint"), std::nullopt, 1},
      {&Add("Grid", "Grid"), std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer->mesh.name + " tagged " + c.renderer->object().tag);
    const auto box = look.Box(*c.renderer);
    // Has to stop the test on a mismatch, since both optionals are dereferenced below.
    ASSERT_EQ(box.has_value(), c.color.has_value());
    if (!box) continue;
    EXPECT_EQ(box->color, *c.color);
    EXPECT_EQ(box->scale, c.scale);
  }
}

TEST_F(SceneLookTest, SkyAndFogComeFromThePalette) {
  // `look` was built before these colours are set, so it has to read them at the call and not keep
  // them from construction.
  Shader::SetGlobalColor("_ColorTop", {0.1f, 0.2f, 0.3f, 1});
  Shader::SetGlobalColor("_ColorBot", {0.4f, 0.5f, 0.6f, 1});
  Shader::SetGlobalColor("_FogColor", {0.7f, 0.8f, 0.9f, 1});
  EXPECT_EQ(look.SkyTop(), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(look.SkyBottom(), (Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_EQ(look.Fog(), (Color{0.7f, 0.8f, 0.9f, 1}));
}

TEST(SceneLookRacers, AnOpponentInTheCamerasWayIsDrawnFaint) {
  // The line of sight runs from (0, 4, -6) to the origin. (0, 2, -3) is its midpoint and (0.5, 4,
  // -5.5) lies 0.7 from the eye, so both are faint; (4, 0, -2) is about 4.2 away from the line,
  // and the last two cases lie beyond its ends.
  const Vector3 eye{0, 4, -6}, player{0, 0, 0};
  struct Case {
    Vector3 other;
    float alpha;
    const char* what;
  } cases[] = {
      {{0, 2, -3}, SceneLook::kInTheWayAlpha, "between the camera and the player"},
      {{0.5f, 4, -5.5f}, SceneLook::kInTheWayAlpha, "right at the camera"},
      {{4, 0, -2}, 1, "beside the line of sight"},
      {{0, 0, 5}, 1, "ahead of the player"},
      {{0, 6, -12}, 1, "behind the camera"},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SceneLook::RacerAlpha(eye, player, c.other), c.alpha) << c.what;
}

}  // namespace
}  // namespace hop
