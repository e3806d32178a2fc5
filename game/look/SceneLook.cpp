#include "game/look/SceneLook.h"

#include "game/flow/GameDirector.h"
#include "game/flow/LayerManager.h"
#include "game/racers/Character.h"
#include "game/racers/PlayerManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Shader.h"

namespace hop {

namespace {

Color Global(const char* name) {
  Color c = Shader::GetGlobalColor(name);
  c.a = 1;
  return c;
}

// Opponents within this many units of the line from the camera to the main
// racer, or of the camera itself, are in the way.
constexpr float kInTheWayRadius = 1.4f;
constexpr float kAtTheCamera = 3.0f;

}  // namespace

float SceneLook::RacerAlpha(const Vector3& eye, const Vector3& player, const Vector3& other) {
  const Vector3 sight = player - eye;
  const Vector3 toOther = other - eye;
  if (glm::length(toOther) < kAtTheCamera) return kInTheWayAlpha;
  const float lengthSquared = glm::dot(sight, sight);
  if (lengthSquared <= 0) return 1;
  const float along = glm::dot(toOther, sight) / lengthSquared;
  // Only what stands in front of the camera and short of the player.
  if (along <= 0 || along >= 0.95f) return 1;
  const float off = glm::length(toOther - sight * along);
  return off < kInTheWayRadius ? kInTheWayAlpha : 1.0f;
}

std::optional<BoxLook> SceneLook::Box(const MeshRenderer& renderer) const {
  const SceneObject& o = renderer.object();
  const std::string& mesh = renderer.mesh.name;
  if (mesh == "Grid" || o.CompareTag("Checkpoint")) return std::nullopt;
  if (mesh == "Coin") return BoxLook{kCoin, kCoinScale};
  if (mesh == "CoinBig") return BoxLook{kBigCoin, kCoinScale};
  if (mesh == "Character000") return BoxLook{RacerColor(renderer)};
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

Color SceneLook::RacerColor(const MeshRenderer& renderer) {
  const SceneObject& o = renderer.object();
  const auto racer = o.GetComponentInParent<PlayerManager>();
  if (!racer || racer->isMainPlayer) return kMainRacer;
  Color look = kOpponents[static_cast<std::size_t>(racer->transform().GetSiblingIndex()) % kOpponents.size()];
  const auto camera = Camera::main();
  if (camera && GameDirector::instance && !GameDirector::instance->players.empty())
    if (const auto& me = GameDirector::instance->players.front(); me && me->model)
      look.a = RacerAlpha(camera->transform().position(), me->model->transform().position(),
                          o.transform().position());
  return look;
}

std::optional<Color> SceneLook::PartColor(const MeshRenderer& renderer, const ModelPart& part) const {
  if (renderer.mesh.name != "Character000") return DrawStyle::PartColor(renderer, part);
  // Every part of a racer fades with it.
  const Color racer = RacerColor(renderer);
  Color c = part.material == "Racer" ? racer : DrawStyle::PartColor(renderer, part).value_or(part.color);
  c.a = racer.a;
  return c;
}

ModelLook SceneLook::Look(const MeshRenderer& renderer) const {
  ModelLook look;
  if (renderer.mesh.name == "Character000") {
    look.outline = 0.035f;
    look.rim = 0.45f;
  } else if (renderer.mesh.name == "Coin" || renderer.mesh.name == "CoinBig") {
    look.rim = 0.5f;
  }
  return look;
}

Lighting SceneLook::Light() const {
  Lighting light;
  const Color sky = Global("_ColorTop"), floor = Global("_Color");
  // Mostly white light, tinted towards the palette so each palette feels its own.
  const glm::vec3 s = glm::mix(glm::vec3(1), glm::vec3(sky.r, sky.g, sky.b), 0.35f);
  light.sky = Color{s.x, s.y, s.z, 1};
  const glm::vec3 g = glm::mix(glm::vec3(0.55f), glm::vec3(floor.r, floor.g, floor.b), 0.4f);
  light.ground = Color{g.x, g.y, g.z, 1};
  return light;
}

Color SceneLook::SkyTop() const { return Global("_ColorTop"); }
Color SceneLook::SkyBottom() const { return Global("_ColorBot"); }
Color SceneLook::Fog() const { return Global("_FogColor"); }

}  // namespace hop
