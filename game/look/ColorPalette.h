// One look of the scene: a colour for each of the twelve roles the sky,
// floor, fog, building, water and edge shaders read as global properties.
// Each palette is a data file, content/Palettes/<name>.json, loaded by name.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Resources.h"
#include "platform/maths/Math.h"

namespace hop {

// Palettes are shared: always held through std::shared_ptr.
class ColorPalette : public Tracked, public std::enable_shared_from_this<ColorPalette> {
 public:
  static constexpr const char* kFolder = "Palettes/";

  std::string name;
  Color skTop{0.55f, 0.8f, 1, 1};
  Color skBottom{0.9f, 0.95f, 1, 1};
  Color floorFog{0.9f, 0.95f, 1, 1};
  Color floorDark{0.6f, 0.6f, 0.65f, 1};
  Color floorLight{0.85f, 0.85f, 0.9f, 1};
  Color buildingBottom{0.5f, 0.55f, 0.7f, 1};
  Color buildingTop{0.9f, 0.9f, 1, 1};
  Color waterColor1{0.2f, 0.5f, 0.8f, 1};
  Color waterColor2{0.3f, 0.65f, 0.9f, 1};
  Color waterColor3{0.8f, 0.95f, 1, 1};
  Color edgeLight{1, 1, 1, 1};
  Color edgeDark{0.3f, 0.3f, 0.35f, 1};

  // Each colour role: its field in the palette file and the global shader
  // property it feeds, in the order a palette change writes them.
  struct Role {
    const char* field;
    const char* property;
    Color ColorPalette::*color;
  };
  static const std::array<Role, 12> kRoles;

  // The palette content/Palettes/<name>.json, read once and shared by every
  // later request; ContentError (naming the file and the field) when it is
  // missing or malformed.
  static std::shared_ptr<ColorPalette> Load(const std::string& name);

  // Every role is required, so a palette file never leaves a colour unset.
  void ReadFrom(const JsonFields& fields);
  // Shows an edited palette at once through the scene's palette switcher.
  void OnEdited();

 private:
  static std::map<std::string, std::shared_ptr<ColorPalette>>& Loaded();
};

}  // namespace hop
