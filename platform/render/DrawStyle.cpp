/*
 * Turns the scene's materials and main camera into default box and sky colours.
 */
#include "platform/render/DrawStyle.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace hop {

std::optional<BoxLook> DrawStyle::Box(const MeshRenderer& renderer) const {
  const auto material = renderer.sharedMaterial();
  return BoxLook{material ? material->color : Color{1, 1, 1, 1}};
}

Color DrawStyle::SkyTop() const {
  const auto camera = Camera::main();
  return camera ? camera->backgroundColor : Color{0, 0, 0, 1};
}

// The call is virtual, so overriding SkyTop alone also changes this colour and the default fog.
Color DrawStyle::SkyBottom() const { return SkyTop(); }

}  // namespace hop
