/*
 * Ties each colour to its file field and shader property in one table, and loads palettes by name
 * into a shared cache. ReadFrom walks the table to fill a palette and ColorManager walks it to
 * apply one.
 */
#include "game/look/ColorPalette.h"

#include "game/look/ColorManager.h"

namespace hop {

// A colour without a row here is neither read from the file nor sent to the shaders.
const std::array<ColorPalette::Role, 12> ColorPalette::kRoles{{
    {"skBottom", "_ColorBot", &ColorPalette::skBottom},
    {"skTop", "_ColorTop", &ColorPalette::skTop},
    {"floorFog", "_FogColor", &ColorPalette::floorFog},
    {"buildingBottom", "_GradColor", &ColorPalette::buildingBottom},
    {"buildingTop", "_BuildingColor", &ColorPalette::buildingTop},
    {"floorLight", "_Color", &ColorPalette::floorLight},
    {"floorDark", "_DarkCol", &ColorPalette::floorDark},
    {"waterColor1", "_Color1", &ColorPalette::waterColor1},
    {"waterColor2", "_Color2", &ColorPalette::waterColor2},
    {"waterColor3", "_Color3", &ColorPalette::waterColor3},
    {"edgeLight", "_EdgeColor", &ColorPalette::edgeLight},
    {"edgeDark", "_EdgeDarkColor", &ColorPalette::edgeDark},
}};

std::map<std::string, std::shared_ptr<ColorPalette>>& ColorPalette::Loaded() {
  static std::map<std::string, std::shared_ptr<ColorPalette>> loaded;
  return loaded;
}

std::shared_ptr<ColorPalette> ColorPalette::Load(const std::string& name) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  const std::string resource = kFolder + name;
  auto palette = std::make_shared<ColorPalette>();
  palette->name = name;
  palette->ReadFrom(JsonFields(Resources::LoadJson(resource), Resources::PathOf(resource)));
  // Cached only after ReadFrom returns, so a load that throws leaves no half-read palette behind
  // and the next request tries again.
  loaded.emplace(name, palette);
  return palette;
}

void ColorPalette::ReadFrom(const JsonFields& f) {
  for (const Role& role : kRoles) f.Get(role.field, this->*role.color);
}

// The edited palette becomes the current one even if another was showing. shared_from_this needs
// an owning shared_ptr, which Load provides.
void ColorPalette::OnEdited() {
  if (Handle<ColorManager> manager = Singleton<ColorManager>::Instance())
    manager->ChangeColors(shared_from_this());
}

}  // namespace hop
