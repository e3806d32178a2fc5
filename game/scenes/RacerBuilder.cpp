#include "game/flow/LayerManager.h"
#include "game/look/SceneLook.h"
#include "game/racers/Character.h"
#include "game/racers/CharacterPose.h"
#include "game/racers/GhostRacer.h"
#include "game/racers/LandingMark.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/scenes/GameContent.h"
#include "platform/anim/AnimationGraph.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Label3D.h"

namespace hop {

// Makes a one-shot effect that waits to be told to play. The emission rate is zero, so the burst
// is its one source of particles unless the caller changes that.
ParticleEffect& AddEffect(SceneObject& parent, const std::string& name, int burst, float lifetime) {
  SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  auto& fx = o.AddComponent<ParticleEffect>();
  fx.loop = false;
  fx.playOnEnable = false;
  fx.duration = 0.3f;
  fx.burstCount = burst;
  fx.emissionRate = 0;
  fx.lifetime = lifetime;
  return fx;
}

namespace {

// The landing mark: a flat square this wide (half) and thick.
constexpr float kMarkHalf = 0.45f;
constexpr float kMarkThickness = 0.05f;

// How the racer's effects look. The hop effect is placed a unit above the
// model at each hop; the dust it plays, in a child a unit under it, rises
// from the racer's feet. The trampoline burst is a fountain of stars in gold
// and the palette's colours with streaks round it; a coin taken gives a gold
// sparkle.
void LookOfEffects(PlayerManager& racer) {
  ParticleEffect& hop = *racer.ballVFX;
  hop.burstCount = 0;
  ParticleEffect& dust = AddEffect(hop.object(), "Dust", 6, 0.45f);
  dust.transform().localPosition = {0, -1, 0};
  dust.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
  // Dust, not a cloud: a few small, see-through puffs in the palette's light
  // colour that spread low and grow a little as they go.
  dust.spreadAngle = 85;
  dust.startSpeed = 1.2f;
  dust.startSize = 0.16f;
  dust.endSize = 0.42f;
  dust.startColor = {1, 1, 1, 0.4f};
  dust.colorProperties = {"_EdgeColor"};

  ParticleEffect& burst = *racer.trampolineVFX;
  burst.shape = ParticleShape::Spark;
  // A fountain of stars thrown up and out to the sides, clear of the camera
  // that follows the racer through the place it jumped from.
  burst.spreadAngle = 75;
  burst.startSpeed = 6;
  burst.gravityScale = 0.6f;
  burst.startSize = 0.55f;
  burst.endSize = 0.25f;
  burst.startColor = SceneLook::kCoin;
  burst.colorProperties = {"", "_EdgeColor", "_Color2"};  // gold, the palette's light and its water
  // Bright streaks flung out round the stars.
  ParticleEffect& rays = AddEffect(burst.object(), "Rays", 14, 0.35f);
  rays.shape = ParticleShape::Streak;
  rays.spreadAngle = 85;
  rays.startSpeed = 9;
  rays.startSize = rays.endSize = 0.3f;
  rays.startColor = SceneLook::kCoin;
  rays.colorProperties = {"", "_EdgeColor"};

  ParticleEffect& coin = *racer.collectableFX;
  coin.transform().localPosition = {0, 0.8f, 0};
  coin.transform().SetLocalEulerAngles({-90, 0, 0});
  coin.shape = ParticleShape::Spark;
  coin.spreadAngle = 70;
  coin.startSpeed = 3;
  coin.startSize = 0.26f;
  coin.endSize = 0.08f;
  coin.startColor = SceneLook::kCoin;
}

// The drawn racer model alone, on a body child the poses move.
MeshRenderer& AddRacerBody(SceneObject& root) {
  SceneObject& body = root.scene().CreateObject("Body", &root.transform());
  body.layer = Layers::kPlayer;
  auto& look = body.AddComponent<MeshRenderer>();
  look.mesh.name = "Character000";
  look.model = Model::Load("Models/Character000");
  if (look.model->empty()) {
    look.mesh.vertices = {{-0.4f, 0, -0.4f}, {0.4f, 1.0f, 0.4f}};
  } else {
    look.mesh.vertices = {look.model->bounds.min, look.model->bounds.max};
  }
  look.mesh.RecalculateBounds();
  return look;
}

}  // namespace

// The graph is loaded on the first call and shared by later models. The test is on the pointer, so
// a load that gave null is tried again next time.
const std::shared_ptr<const AnimationGraph>& CharacterGraph() {
  static std::shared_ptr<const AnimationGraph> graph;
  if (!graph) graph = AnimationGraph::Load("Animations/Character000");
  return graph;
}

// The racer's visual model: it rises and falls with the hops, and its own
// trigger volume meets the trampolines.
void BuildCharacter(SceneObject& root) {
  const auto& graph = CharacterGraph();
  root.layer = Layers::kPlayer;
  auto& animator = root.AddComponent<AnimationStateMachine>(graph);
  auto& volume = root.AddComponent<SphereCollider>();
  volume.isTrigger = true;
  volume.radius = 0.45f;
  volume.center = {0, 0.5f, 0};
  SceneObject& body = AddRacerBody(root).object();
  auto& character = root.AddComponent<Character>();
  character.animator = Handle<AnimationStateMachine>(animator);
  root.AddComponent<CharacterPose>().body = Handle<Transform>(body.transform());
  character.ballFallingVFX = Handle<ParticleEffect>(AddEffect(root, "FallingVFX", 0, 0.6f));
  character.ballFallingVFX->loop = true;
  character.ballFallingVFX->emissionRate = 20;
  // While it falls, small puffs of air stream up past the racer.
  ParticleEffect& falling = *character.ballFallingVFX;
  falling.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
  falling.startSpeed = 2.5f;
  falling.spreadAngle = 30;
  falling.startSize = 0.2f;
  falling.endSize = 0.45f;
  falling.colorProperties = {"_EdgeColor"};
}

GhostRacer& BuildGhost(Transform& parent) {
  SceneObject& o = parent.object().scene().CreateObject("Ghost", &parent);
  o.layer = Layers::kGhost;
  auto& ghost = o.AddComponent<GhostRacer>();
  ghost.body = Handle<Transform>(AddRacerBody(o).transform());
  ghost.body->object().layer = Layers::kGhost;
  SceneObject& label = o.scene().CreateObject("Name", &o.transform());
  label.transform().localPosition = {0, 2.2f, 0};
  auto& text = label.AddComponent<Label3D>();
  text.offset = {0, 0.45f, 0};
  text.follow = ghost.body;
  ghost.label = Handle<Label3D>(text);
  o.SetActive(false);
  return ghost;
}

PlayerManager& BuildRacer(Transform& parent, int index) {
  SceneObject& o = parent.object().scene().CreateObject(
      index == 0 ? "Player" : "Opponent " + std::to_string(index), &parent);
  o.layer = Layers::kPlayer;
  o.AddComponent<KinematicBody>();
  auto& volume = o.AddComponent<CapsuleCollider>();
  volume.isTrigger = true;
  volume.radius = 0.4f;
  volume.height = 1.2f;
  volume.center = {0, 0.6f, 0};
  auto& animator = o.AddComponent<PlayerAnimator>();
  SceneObject& label = o.scene().CreateObject("Name", &o.transform());
  label.transform().localPosition = {0, 2.2f, 0};
  auto& text = label.AddComponent<Label3D>();
  text.offset = {0, 0.45f, 0};  // over the head of the model it follows once a race sets it up
  auto& racer = o.AddComponent<PlayerManager>();
  racer.playerAnimator = Handle<PlayerAnimator>(animator);
  racer.nameText = Handle<Label3D>(text);
  racer.collectableFX = Handle<ParticleEffect>(AddEffect(o, "CollectableFX", 12, 0.4f));
  racer.ballVFX = Handle<ParticleEffect>(AddEffect(o, "BallVFX", 6, 0.3f));
  racer.trampolineVFX = Handle<ParticleEffect>(AddEffect(o, "TrampolineVFX", 24, 0.7f));
  LookOfEffects(racer);
  if (index == 0) {
    // Beside the racer, not under it: it is placed in the world each frame.
    SceneObject& markObject = o.scene().CreateObject("LandingMark", &parent);
    auto& look = markObject.AddComponent<MeshRenderer>();
    look.mesh.name = "Cube";
    look.mesh.vertices = {{-kMarkHalf, 0, -kMarkHalf}, {kMarkHalf, kMarkThickness, kMarkHalf}};
    look.mesh.RecalculateBounds();
    look.SetEnabled(false);
    auto& mark = markObject.AddComponent<LandingMark>();
    mark.racer = Handle<PlayerManager>(racer);
    racer.landingMark = Handle<LandingMark>(mark);
  }
  return racer;
}

}  // namespace hop
