/*
 * Supplies the fallback look that a game's style can override piece by piece, from shared
 * materials, the main camera and global shader colours.
 */
#include "platform/render/DrawStyle.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Shader.h"

namespace hop {

std::optional<BoxLook> DrawStyle::Box(const MeshRenderer& renderer) const {
  const auto material = renderer.sharedMaterial();
  return BoxLook{material ? material->color : Color{1, 1, 1, 1}};
}

Color DrawStyle::SkyTop() const {
  const auto camera = Camera::main();
  return camera ? camera->backgroundColor : Color{0, 0, 0, 1};
}

std::optional<Color> DrawStyle::PartColor(const MeshRenderer&, const ModelPart& part) const {
  if (!part.material.empty() && part.material[0] == '_' && Shader::Globals().Has(part.material)) {
    Color c = Shader::GetGlobalColor(part.material);
    // The part keeps its authored alpha, so a global colour changes its tint but not its opacity.
    c.a = part.color.a;
    return c;
  }
  return part.color;
}

// Goes through the virtual SkyTop, so overriding the top alone also recolours the bottom and the
// default fog.
Color DrawStyle::SkyBottom() const { return SkyTop(); }

}  // namespace hop
