#include "game/look/SceneLook.h"

#include "game/flow/LevelLoader.h"
#include "game/racers/PlayerManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace hop {

namespace {

Color Global(const char* name) {
  Color c = Shader::GetGlobalColor(name);
  c.a = 1;
  return c;
}

}  // namespace

std::optional<Color> SceneLook::BoxColor(const MeshRenderer& renderer) const {
  const SceneObject& o = renderer.object();
  const std::string& mesh = renderer.mesh.name;
  if (mesh == "Grid" || o.CompareTag("Checkpoint")) return std::nullopt;
  if (mesh == "Coin") return kCoin;
  if (mesh == "CoinBig") return kBigCoin;
  if (mesh == "Character000") {
    const auto racer = o.GetComponentInParent<PlayerManager>();
    if (!racer || racer->isMainPlayer) return kMainRacer;
    return kOpponents[static_cast<std::size_t>(racer->transform().GetSiblingIndex()) % kOpponents.size()];
  }
  if (o.CompareTag("Trampoline")) return Global("_Color1");
  if (o.CompareTag("Obstacle")) return Global("_EdgeDarkColor");
  if (o.CompareTag("Exit")) {
    Color c = Global("_EdgeColor");
    c.a = kExitAlpha;
    return c;
  }
  if (o.layer == Layers::kFloor) return Global("_Color");
  if (o.layer == Layers::kWorldLimits) return Global("_BuildingColor");
  return DrawStyle::BoxColor(renderer);
}

Color SceneLook::SkyTop() const { return Global("_ColorTop"); }
Color SceneLook::SkyBottom() const { return Global("_ColorBot"); }
Color SceneLook::Fog() const { return Global("_FogColor"); }

}  // namespace hop
