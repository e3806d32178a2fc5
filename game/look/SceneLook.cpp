#include "game/look/SceneLook.h"

#include "game/flow/LayerManager.h"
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

std::optional<BoxLook> SceneLook::Box(const MeshRenderer& renderer) const {
  const SceneObject& o = renderer.object();
  const std::string& mesh = renderer.mesh.name;
  if (mesh == "Grid" || o.CompareTag("Checkpoint")) return std::nullopt;
  if (mesh == "Coin") return BoxLook{kCoin, kCoinScale};
  if (mesh == "CoinBig") return BoxLook{kBigCoin, kCoinScale};
  if (mesh == "Character000") {
    const auto racer = o.GetComponentInParent<PlayerManager>();
    if (!racer || racer->isMainPlayer) return BoxLook{kMainRacer};
    return BoxLook{
        kOpponents[static_cast<std::size_t>(racer->transform().GetSiblingIndex()) % kOpponents.size()]};
  }
  if (o.CompareTag("Trampoline")) return BoxLook{Global("_Color1")};
  if (o.CompareTag("Obstacle")) return BoxLook{Global("_EdgeDarkColor")};
  if (o.CompareTag("Exit")) {
    Color c = Global("_EdgeColor");
    c.a = kExitAlpha;
    return BoxLook{c};
  }
  if (o.layer == Layers::kFloor) return BoxLook{Global("_Color")};
  if (o.layer == Layers::kWorldLimits) return BoxLook{Global("_BuildingColor")};
  return DrawStyle::Box(renderer);
}

Color SceneLook::SkyTop() const { return Global("_ColorTop"); }
Color SceneLook::SkyBottom() const { return Global("_ColorBot"); }
Color SceneLook::Fog() const { return Global("_FogColor"); }

}  // namespace hop
