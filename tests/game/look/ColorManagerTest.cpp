// Palettes: the shuffle bag, the twelve global colours, the fallback pick
// before the start step, and the authored palette files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/look/ColorManager.h"
#include "game/look/RandomMaterialFromList.h"
#include "platform/maths/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "tests/support/EngineFixture.h"

namespace hop {
namespace {

// A palette whose colours all differ from each other and from other seeds'.
std::shared_ptr<ColorPalette> MakePalette(int seed) {
  auto palette = std::make_shared<ColorPalette>();
  palette->name = "P" + std::to_string(seed);
  // The seed gives red and the role's place gives green: for seed 2 the fourth role is (0.2, 0.15,
  // 0.5). A swapped role or palette therefore shows up as an unequal colour.
  float n = 0;
  for (const ColorPalette::Role& role : ColorPalette::kRoles) {
    (*palette).*role.color = Color{seed / 10.0f, n / 20.0f, 0.5f, 1};
    n += 1;
  }
  return palette;
}

class ColorManagerTest : public EngineFixture {
 protected:
  // The list is filled after AddComponent but before a frame has run, so the start step finds the
  // palettes in place.
  ColorManager& AddManager(int paletteCount) {
    auto& manager = engine.ActiveScene().CreateObject("Colors").AddComponent<ColorManager>();
    for (int i = 0; i < paletteCount; ++i) manager.palettes.push_back(MakePalette(i + 1));
    return manager;
  }
  static void ExpectGlobalsShow(const ColorPalette& palette) {
    for (const ColorPalette::Role& role : ColorPalette::kRoles)
      EXPECT_EQ(Shader::GetGlobalColor(role.property), palette.*role.color) << role.property;
  }
};

TEST_F(ColorManagerTest, EachCycleShowsEveryPaletteOnce) {
  for (int count : {1, 3, 5}) {
    engine.Reset();
    Random::Seed(static_cast<std::uint64_t>(count));
    ColorManager& manager = AddManager(count);
    engine.Frame(kFrame);  // the start step applies the first palette
    for (int cycle = 0; cycle < 3; ++cycle) {
      std::set<ColorPalette*> shown;
      for (int i = 0; i < count; ++i) {
        // In cycle 0 the start step has already drawn the first palette, so only count - 1 calls
        // follow; without this skip the groups of draws would straddle two bags. With 3 palettes
        // the first cycle is 1 + 2 draws, the later ones 3 each.
        if (cycle > 0 || i > 0) manager.ChangeRandomPalette();
        shown.insert(manager.currentPalette.get());
        ExpectGlobalsShow(*manager.currentPalette);
      }
      EXPECT_EQ(shown.size(), static_cast<std::size_t>(count)) << "cycle " << cycle;
    }
  }
}

TEST_F(ColorManagerTest, WritesAllTwelveRolesToTheirProperties) {
  ColorManager& manager = AddManager(0);
  const auto palette = MakePalette(7);
  manager.ChangeColors(palette);
  // Three properties are named outright, since ExpectGlobalsShow takes both property and colour
  // from kRoles and would agree with a wrong pairing there.
  EXPECT_EQ(Shader::GetGlobalColor("_GradColor"), palette->buildingBottom);
  EXPECT_EQ(Shader::GetGlobalColor("_ColorBot"), palette->skBottom);
  EXPECT_EQ(Shader::GetGlobalColor("_EdgeDarkColor"), palette->edgeDark);
  std::set<std::string> properties;
  for (const ColorPalette::Role& role : ColorPalette::kRoles) properties.insert(role.property);
  // Two roles sharing a property would overwrite each other and leave fewer than 12 names.
  EXPECT_EQ(properties.size(), 12u);
  ExpectGlobalsShow(*palette);
}

TEST_F(ColorManagerTest, NoneChangesNothing) {
  ColorManager& manager = AddManager(0);
  const auto palette = MakePalette(2);
  manager.ChangeColors(palette);
  manager.ChangeColors(nullptr);
  EXPECT_EQ(manager.currentPalette, palette);
  ExpectGlobalsShow(*palette);
}

TEST_F(ColorManagerTest, BeforeTheStartStepAPaletteIsPickedFromTheList) {
  ColorManager& manager = AddManager(3);
  // No frame has run, so the start step has not happened yet and the call has to manage with the
  // list alone.
  manager.ChangeRandomPalette();
  ASSERT_TRUE(manager.currentPalette);
  EXPECT_NE(std::find(manager.palettes.begin(), manager.palettes.end(), manager.currentPalette),
            manager.palettes.end());
  ExpectGlobalsShow(*manager.currentPalette);
  EXPECT_EQ(Singleton<ColorManager>::Instance().Raw(), &manager);
}

TEST_F(ColorManagerTest, AuthoredPalettesLoadAndLookDistinct) {
  std::set<std::string> looks;
  int count = 0;
  for (const auto& file : std::filesystem::directory_iterator(Resources::ContentDir() + "/Palettes")) {
    const std::string name = file.path().stem().string();
    const auto palette = ColorPalette::Load(name);
    // Shared pointers are compared, so the second load must return the same object and not an
    // equal copy.
    EXPECT_EQ(ColorPalette::Load(name), palette) << "loaded once";
    std::string look;
    for (const ColorPalette::Role& role : ColorPalette::kRoles) {
      const Color c = (*palette).*role.color;
      // Alpha is left out, so two palettes that differ in alpha alone count as one look and fail
      // the size check.
      look += std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b) + ";";
    }
    looks.insert(look);
    ++count;
  }
  EXPECT_GE(count, 6);
  EXPECT_EQ(looks.size(), static_cast<std::size_t>(count));
}

TEST_F(ColorManagerTest, RandomMaterialIsPickedAgainOnEveryEnable) {
  SceneObject& prop = engine.ActiveScene().CreateObject("Prop");
  auto& renderer = prop.AddComponent<MeshRenderer>();
  auto& random = prop.AddComponent<RandomMaterialFromList>();
  EXPECT_EQ(renderer.sharedMaterial(), nullptr) << "an empty list leaves no material";
  for (const char* name : {"red", "green", "blue"})
    random.materials.push_back(std::make_shared<Material>(name));
  // If the three materials are equally likely, 40 picks miss at least one of them with a chance of
  // about 3 in ten million, so a missing name points to the picking and not to bad luck.
  std::set<std::string> picked;
  for (int i = 0; i < 40; ++i) {
    // Disabling first makes the next call a real enable, and so a new pick.
    random.SetEnabled(false);
    random.SetEnabled(true);
    ASSERT_NE(renderer.sharedMaterial(), nullptr);
    picked.insert(renderer.sharedMaterial()->name);
  }
  EXPECT_EQ(picked.size(), 3u);
}

}  // namespace
}  // namespace hop
