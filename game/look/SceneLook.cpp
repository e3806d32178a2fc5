#include "game/look/SceneLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "game/flow/GameDirector.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/look/OutfitLook.h"
#include "game/racers/Character.h"
#include "game/racers/GhostRacer.h"
#include "game/racers/LandingMark.h"
#include "game/racers/Obstacle.h"
#include "game/racers/PlayerManager.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/maths/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Shader.h"

namespace hop {

namespace {

// Forces alpha to 1, so the palette's own alpha has no effect; the exit sets its own afterwards.
Color Global(const char* name) {
  Color c = Shader::GetGlobalColor(name);
  c.a = 1;
  return c;
}

// Opponents within this many units of the line from the camera to the main
// racer, or of the camera itself, are in the way.
constexpr float kInTheWayRadius = 1.4f;
constexpr float kAtTheCamera = 3.0f;

constexpr AnimationName kBounce{"Bounce"};
// How low a trampoline squashes, and how long into its bounce it is lowest.
constexpr float kBounceSquash = 0.42f;
constexpr float kBounceLowest = 0.2f;
// A fired obstacle's height once flat, and how long it takes to drop.
constexpr float kSpentHeight = 0.3f;
constexpr float kSpentDrop = 0.18f;

// Scales a renderer's model to `height` of its height about the bottom
// middle of its bounds, a little wider the lower it is.
Matrix4 Squash(const MeshRenderer& renderer, float height) {
  const Bounds b = renderer.localBounds();
  const Vector3 foot(b.center().x, b.min.y, b.center().z);
  const float width = 1 + 0.2f * (1 - height);
  return glm::translate(Matrix4(1), foot) * glm::scale(Matrix4(1), Vector3(width, height, width)) *
         glm::translate(Matrix4(1), -foot);
}

// How light a colour looks, as a grey of the same weight.
float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

float Chroma(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// A colour as hue (0 to 6, one per sixth of the circle), saturation and value.
struct Hsv {
  float h = 0, s = 0, v = 0;
};

Hsv ToHsv(const Color& c) {
  const float top = std::max({c.r, c.g, c.b}), chroma = Chroma(c);
  Hsv out{0, top > 0 ? chroma / top : 0, top};
  if (chroma <= 0) return out;
  if (top == c.r)
    out.h = std::fmod((c.g - c.b) / chroma + 6, 6.0f);
  else if (top == c.g)
    out.h = (c.b - c.r) / chroma + 2;
  else
    out.h = (c.r - c.g) / chroma + 4;
  return out;
}

Color FromHsv(const Hsv& c) {
  const float chroma = c.v * c.s, lowest = c.v - chroma;
  const float x = chroma * (1 - std::abs(std::fmod(c.h, 2.0f) - 1));
  const int sixth = static_cast<int>(c.h) % 6;
  const float rgb[6][3] = {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x},
                           {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}};
  return Color{rgb[sixth][0] + lowest, rgb[sixth][1] + lowest, rgb[sixth][2] + lowest, 1};
}

// The exit's chequers: a bright tint and a deep shade, both plainly coloured
// (the scene's light takes some of their colour away).
constexpr float kLightSaturation = 0.6f, kLightSaturationMost = 0.9f;
constexpr float kDarkValue = 0.5f;
constexpr float kLightest = 0.7f;  // the light squares' luma at least
constexpr float kDarkest = 0.16f;  // the dark squares' luma at most

bool Fired(const SceneObject& o) {
  if (!o.CompareTag("Obstacle")) return false;
  const auto obstacle = o.GetComponent<Obstacle>();
  return obstacle && obstacle->alreadyFired;
}

}  // namespace

float SceneLook::BounceHeight(float phase) {
  const float p = std::clamp(phase, 0.0f, 1.0f);
  if (p < kBounceLowest) return 1 - kBounceSquash * std::sin(kPi / 2 * p / kBounceLowest);
  // A spring let go from its lowest: one and a half swings, dying away.
  const float u = (p - kBounceLowest) / (1 - kBounceLowest);
  return 1 - kBounceSquash * (1 - u) * (1 - u) * std::cos(3 * kPi * u);
}

float SceneLook::SpentHeight(float seconds) {
  const float t = std::max(seconds, 0.0f);
  if (t < kSpentDrop) {
    const float u = t / kSpentDrop;
    return 1 - (1 - kSpentHeight) * u * u;
  }
  // One small bump as it lands, then flat.
  const float bump = (t - kSpentDrop) / kSpentDrop;
  return kSpentHeight + (bump < 1 ? 0.08f * std::sin(kPi * bump) : 0);
}

Color SceneLook::ChequerColor(bool light) {
  // The palette's water gives the hue (the pale one for the light squares,
  // the deep one for the dark); the squares take it strongly, however pale
  // or grey the palette's own colour is, since the scene's light greys them
  // further.
  const Color pale = Global("_Color3"), deep = Global("_Color1");
  if (light) {
    Hsv c = ToHsv(Chroma(pale) > 0.02f ? pale : deep);
    c.v = 1;
    // As coloured as it can be while it stays light: at full value the luma
    // falls from white's in step with the saturation.
    const float pure = Luma(FromHsv({c.h, 1, 1}));
    const float most = std::min(kLightSaturationMost, (1 - kLightest) / std::max(1 - pure, 1e-3f));
    c.s = std::clamp(2 * c.s, std::min(kLightSaturation, most), most);
    return FromHsv(c);
  }
  // Fully saturated: darkened, it keeps the most colour.
  Hsv c = ToHsv(deep);
  c.s = 1;
  c.v = std::min(c.v, kDarkValue);
  // No lighter than this, whatever the hue (a dark yellow is still light):
  // the two squares always stand well apart.
  const Color dark = FromHsv(c);
  const float luminance = Luma(dark);
  const float k = luminance > kDarkest ? kDarkest / luminance : 1.0f;
  return Color{dark.r * k, dark.g * k, dark.b * k, 1};
}

Color SceneLook::SpentColor() {
  const Color side = Global("_DarkCol");
  const float grey = Luma(side);
  const glm::vec3 dull = glm::mix(glm::vec3(side.r, side.g, side.b), glm::vec3(grey), 0.65f) * 0.85f;
  return Color{dull.x, dull.y, dull.z, 1};
}

// Projects the racer onto the sight line. With the player 10 units ahead of the eye, a racer 5
// ahead and 1 aside has along 0.5 and off 1, under 1.4, so it is faint; 2 aside it is solid.
float SceneLook::RacerAlpha(const Vector3& eye, const Vector3& player, const Vector3& other) {
  const Vector3 sight = player - eye;
  const Vector3 toOther = other - eye;
  if (glm::length(toOther) < kAtTheCamera) return kInTheWayAlpha;
  const float lengthSquared = glm::dot(sight, sight);
  // Eye and player at one point would divide by zero below.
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
  if (const auto mark = o.GetComponent<LandingMark>()) {
    // The palette's dark edge on floor, the warning red where the hop would end on none.
    return BoxLook{mark->open ? GameParameters::Instance().colorJumpDestinationNoFloor
                              : Global("_EdgeDarkColor")};
  }
  // An open floor end: the palette's dark edge, so a gap's lips stand out.
  if (o.CompareTag("Lip")) return BoxLook{Global("_EdgeDarkColor")};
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
  if (const auto ghost = o.GetComponentInParent<GhostRacer>()) return ghost->color();
  const auto racer = o.GetComponentInParent<PlayerManager>();
  if (!racer) {
    const Outfit* worn = OutfitLook::Of(o);
    return worn && worn->body ? *worn->body : kMainRacer;
  }
  if (racer->isMainPlayer) return racer->outfit.body.value_or(kMainRacer);
  Color look = racer->outfit.body.value_or(
      kOpponents[static_cast<std::size_t>(racer->transform().GetSiblingIndex()) % kOpponents.size()]);
  const auto camera = Camera::main();
  if (camera && GameDirector::instance && !GameDirector::instance->players.empty())
    if (const auto& me = GameDirector::instance->players.front(); me && me->model)
      look.a = RacerAlpha(camera->transform().position(), me->model->transform().position(),
                          o.transform().position());
  return look;
}

std::optional<Color> SceneLook::PartColor(const MeshRenderer& renderer, const ModelPart& part) const {
  if (Fired(renderer.object())) {
    // Spent: the warning yellow goes, the stripes only just show.
    const Color dull = SpentColor();
    if (part.material == "Hazard") return dull;
    return Color{dull.r * 0.7f, dull.g * 0.7f, dull.b * 0.7f, 1};
  }
  if (part.material == "Chequer light" || part.material == "Chequer dark")
    return ChequerColor(part.material == "Chequer light");
  if (renderer.mesh.name == OutfitLook::kWornMesh) {
    // What a racer wears keeps its own colours and fades with the racer.
    Color c = DrawStyle::PartColor(renderer, part).value_or(part.color);
    c.a = RacerColor(renderer).a;
    return c;
  }
  if (renderer.mesh.name != "Character000") return DrawStyle::PartColor(renderer, part);
  // Every part of a racer fades with it.
  const Color racer = RacerColor(renderer);
  Color c = part.material == "Racer" ? racer : DrawStyle::PartColor(renderer, part).value_or(part.color);
  if (part.material == "Ear")
    if (const Outfit* worn = OutfitLook::Of(renderer.object()); worn && worn->ears) c = *worn->ears;
  // A ghost's eyes and ears pale with it.
  if (renderer.object().GetComponentInParent<GhostRacer>() && part.material != "Racer")
    c = GhostRacer::GhostColor(c);
  c.a = racer.a;
  return c;
}

ModelLook SceneLook::Look(const MeshRenderer& renderer) const {
  ModelLook look;
  if (renderer.mesh.name == "Character000" || renderer.mesh.name == OutfitLook::kWornMesh) {
    look.outline = 0.035f;
    look.rim = 0.45f;
  } else if (renderer.mesh.name == "Coin" || renderer.mesh.name == "CoinBig") {
    look.rim = 0.5f;
  } else if (const SceneObject& o = renderer.object(); o.CompareTag("Trampoline")) {
    if (const auto machine = o.GetComponent<AnimationStateMachine>()) {
      const AnimationStateInfo state = machine->CurrentStateInfo(0);
      if (state.IsName(kBounce)) look.pose = Squash(renderer, BounceHeight(state.normalizedTime));
    }
  } else if (Fired(o)) {
    const double since = Engine::Get().time() - o.GetComponent<Obstacle>()->firedTime;
    look.pose = Squash(renderer, SpentHeight(static_cast<float>(since)));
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
