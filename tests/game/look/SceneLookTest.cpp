/*
 * Checks how scene objects are to be drawn: the pose, colour, size and opacity that SceneLook
 * derives from a renderer's tag, layer, mesh name and components and from the global shader
 * colours. Tests build renderers in the engine's scene, publish the colours they depend on,
 * advance time with Run where a pose changes, then query the look. Nothing is rendered, so the
 * expectations are on returned values. The pose curves and racer opacity are static functions of
 * plain numbers and positions, and are tested without a scene.
 */
#include <gtest/gtest.h>

#include "game/flow/LayerManager.h"
#include "game/look/ColorPalette.h"
#include "game/look/SceneLook.h"
#include "game/racers/Obstacle.h"
#include "game/racers/Trampoline.h"
#include "platform/anim/AnimationGraph.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Shader.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

class SceneLookTest : public EngineFixture {
 protected:
  // The mesh gets a name but no vertices, enough for looks chosen by name, tag or layer. Tests
  // that measure a pose need AddStanding, which also gives the mesh bounds.
  MeshRenderer& Add(const char* mesh, const char* tag = "Untagged", int layer = 0) {
    SceneObject& o = engine.ActiveScene().CreateObject(mesh);
    o.tag = tag;
    o.layer = layer;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh.name = mesh;
    return r;
  }
  // A renderer over a box 2 wide, 1 high and 2 deep standing on y = 0.
  MeshRenderer& AddStanding(const char* tag) {
    MeshRenderer& r = Add("Cube", tag);
    // Two opposite corners suffice for the bounds, which must be recalculated after the vertices
    // change. The foot is then at y = 0 and the top at y = 1, so a posed top's y reads directly as
    // the height factor.
    r.mesh.vertices = {{-1, 0, -1}, {1, 1, 1}};
    r.mesh.RecalculateBounds();
    return r;
  }
  // Where the pose puts a point of the model, in the object's space.
  Vector3 Posed(const MeshRenderer& r, const Vector3& p) const {
    // With w = 1 the pose's translation counts as well as its scale.
    return Vector3(look.Look(r).pose * Vector4(p, 1));
  }
  SceneLook look;
};

TEST(SceneLookPoses, ATrampolineSquashesDownThenSpringsPastItsHeightAndSettles) {
  struct Case {
    float phase;
    float low, high;
  } cases[] = {
      {0, 1, 1},             // as the racer leaves
      {0.2f, 0.57f, 0.59f},  // lowest
      {0.45f, 1.1f, 1.25f},  // sprung up past its height
      {1, 1, 1},             // settled
  };
  for (const Case& c : cases) {
    // The slack of 1e-4 allows for rounding where low and high are equal: at phases 0 and 1 the
    // height may lie from 0.9999 to 1.0001.
    EXPECT_GE(SceneLook::BounceHeight(c.phase), c.low - 1e-4f) << c.phase;
    EXPECT_LE(SceneLook::BounceHeight(c.phase), c.high + 1e-4f) << c.phase;
  }
  // The way down is a fraction of the bounce, never a jump.
  for (float p = 0; p < 1; p += 0.01f)
    EXPECT_LT(std::abs(SceneLook::BounceHeight(p + 0.01f) - SceneLook::BounceHeight(p)), 0.05f) << p;
}

TEST(SceneLookPoses, AFiredObstacleDropsFlatAtOnceAndStaysFlat) {
  EXPECT_FLOAT_EQ(SceneLook::SpentHeight(0), 1);
  EXPECT_LT(SceneLook::SpentHeight(0.1f), 0.9f);
  for (const float later : {0.4f, 1.0f, 30.0f}) EXPECT_LE(SceneLook::SpentHeight(later), 0.35f) << later;
}

TEST_F(SceneLookTest, ATrampolineIsDrawnSquashedAboutItsFootOnlyWhileItBounces) {
  MeshRenderer& r = AddStanding("Trampoline");
  SceneObject& o = r.object();
  auto& trampoline = o.AddComponent<Trampoline>();
  trampoline.animator = Handle<AnimationStateMachine>(
      &o.AddComponent<AnimationStateMachine>(AnimationGraph::Load("Animations/Trampoline")));
  const Vector3 top(0, 1, 0), foot(0, 0, 0);
  // Time passes before the jump to show that only DoJump, not the clock, starts a squash.
  Run(0.2f);
  EXPECT_EQ(look.Look(r).pose, Matrix4(1)) << "at rest it is drawn as authored";

  trampoline.DoJump();
  Run(0.1f);
  EXPECT_LT(Posed(r, top).y, 0.8f) << "squashed just after the launch";
  // This pins the point the squash is about. Scaling by 0.8 about the box's middle, y = 0.5, would
  // lift the foot to 0.1 and fail here.
  EXPECT_NEAR(glm::length(Posed(r, foot) - foot), 0, 1e-5f) << "it stays on its feet";
  EXPECT_EQ(o.transform().localScale, Vector3(1)) << "only the picture moves, never the object";

  Run(0.6f);
  EXPECT_EQ(look.Look(r).pose, Matrix4(1)) << "back as authored once the bounce is over";
}

TEST_F(SceneLookTest, AFiredObstacleLiesFlatAndDullUntilItIsArmedAgain) {
  // This colour would itself pass the `yellow` test below: 0.77 > 0.55, 0.48 > 0.45 and 0.24 <
  // 0.385. A spent hazard drawn in it would therefore fail.
  Shader::SetGlobalColor("_DarkCol", {0.77f, 0.48f, 0.24f, 1});  // a warm floor side, near yellow
  Shader::SetGlobalColor("_EdgeDarkColor", {0.2f, 0.1f, 0.1f, 1});
  ModelPart hazard, stripe;
  hazard.material = "Hazard";
  hazard.color = {1, 0.82f, 0.25f, 1};
  stripe.material = "_EdgeDarkColor";
  // The blue limit follows the red: the hazard's 0.25 is under half of 1, so it counts as yellow.
  auto yellow = [](const Color& c) { return c.r > 0.55f && c.g > 0.45f && c.b < 0.5f * c.r; };
  for (const bool oneUse : {false, true}) {
    SCOPED_TRACE(oneUse ? "one-use" : "lasting");
    MeshRenderer& r = AddStanding("Obstacle");
    auto& obstacle = r.object().AddComponent<Obstacle>();
    obstacle.isOneUse = oneUse;
    EXPECT_TRUE(yellow(*look.PartColor(r, hazard))) << "armed, it is warning yellow";
    obstacle.Activate();
    Run(0.5f);
    // Both kinds are activated, but only the one-use obstacle may change; the lasting one must
    // stay upright and yellow.
    const bool spent = oneUse;
    EXPECT_EQ(Posed(r, Vector3(0, 1, 0)).y < 0.4f, spent);
    EXPECT_EQ(yellow(*look.PartColor(r, hazard)), !spent);
    if (spent) {
      EXPECT_EQ(*look.PartColor(r, hazard), SceneLook::SpentColor());
      const Color dull = *look.PartColor(r, stripe);
      EXPECT_LT(dull.r + dull.g + dull.b, 3 * 0.5f) << "its stripes darker than its face";
    }
    obstacle.Setup();
    // No Run comes between Setup and this check, so re-arming has to restore the pose at once.
    EXPECT_EQ(look.Look(r).pose, Matrix4(1)) << "armed again at race set-up";
    EXPECT_TRUE(yellow(*look.PartColor(r, hazard)));
  }
}

TEST_F(SceneLookTest, EachKindOfBoxTakesItsColourAndSize) {
  // All five colours differ, so a kind that reads another kind's global is caught.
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
  // The two coins share tag and layer and differ only by mesh name. The trampoline and obstacle
  // carry no component of their own here, so the tag alone must give their colour.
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
    // A mismatch must stop the test, since the lines below dereference both optionals; the
    // `continue` covers the case where both are empty.
    ASSERT_EQ(box.has_value(), c.color.has_value());
    if (!box) continue;
    EXPECT_EQ(box->color, *c.color);
    EXPECT_EQ(box->scale, c.scale);
  }
}

// Every palette of the game: its trampoline pad (the palette's water colour)
// light and colourful, never dusky; its exit banner's chequers two colours
// well apart, neither grey.
TEST_F(SceneLookTest, EveryPaletteHasABrightPadAndAClearChequer) {
  // The weights add up to 1, so white gives 1 and the thresholds below are on a scale of 0 to 1.
  auto luminance = [](const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  // The spread of the channels relative to the largest: {1, 0.82, 0.25} gives 0.75, any grey gives
  // 0. Black is answered with 0 to avoid dividing by zero.
  auto saturation = [](const Color& c) {
    const float top = std::max({c.r, c.g, c.b});
    return top > 0 ? (top - std::min({c.r, c.g, c.b})) / top : 0.0f;
  };
  for (const char* name : {"Arctic", "Candy", "Desert", "Dusk", "Lagoon", "Lava", "Meadow", "Sunset"}) {
    SCOPED_TRACE(name);
    const auto palette = ColorPalette::Load(name);
    // Publish the palette before asking for the chequers: ChequerColor takes only a flag, so the
    // palette can reach it only through the globals.
    for (const ColorPalette::Role& role : ColorPalette::kRoles)
      Shader::SetGlobalColor(role.property, (*palette).*role.color);
    const Color pad = palette->waterColor2;
    EXPECT_GT(luminance(pad), 0.48f) << "a dusky pad";
    EXPECT_GT(saturation(pad), 0.35f) << "a pale pad";
    const Color light = SceneLook::ChequerColor(true), dark = SceneLook::ChequerColor(false);
    // The difference is signed, so swapped chequers fail as well as similar ones.
    EXPECT_GT(luminance(light) - luminance(dark), 0.35f);
    EXPECT_GT(saturation(light), 0.4f) << "pale light chequers";
    EXPECT_GT(saturation(dark), 0.6f) << "grey dark chequers";
  }
}

TEST_F(SceneLookTest, SkyAndFogComeFromThePalette) {
  Shader::SetGlobalColor("_ColorTop", {0.1f, 0.2f, 0.3f, 1});
  Shader::SetGlobalColor("_ColorBot", {0.4f, 0.5f, 0.6f, 1});
  Shader::SetGlobalColor("_FogColor", {0.7f, 0.8f, 0.9f, 1});
  EXPECT_EQ(look.SkyTop(), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(look.SkyBottom(), (Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_EQ(look.Fog(), (Color{0.7f, 0.8f, 0.9f, 1}));
}

// Both distance from the line of sight and position along it matter. Measured from player (0) to
// camera (1), the faint cases lie at 0.5 and about 0.94. The opponent behind the camera is at
// about 1.85 and the one ahead is below 0. The one beside is at about 0.23, within the stretch,
// but some 4 units off the line.
TEST(SceneLookRacers, AnOpponentInTheCamerasWayIsDrawnFaint) {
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
