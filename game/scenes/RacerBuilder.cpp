/*
 * Assembles racers in code as trees of scene objects. A racer's root holds a kinematic body, a
 * trigger capsule and an animator, with a name label and three effects as children, wired by
 * handle into the PlayerManager that the caller gets back. The visual model is built by a separate
 * call on a root the caller supplies, and wired into a Character the same way. Both take their
 * effects from one helper.
 */
#include "game/flow/LayerManager.h"
#include "game/racers/Character.h"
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
  // With radius 0.45 the sphere spans heights 0.05 to 0.95, just within the model's one unit.
  volume.center = {0, 0.5f, 0};
  SceneObject& body = root.scene().CreateObject("Body", &root.transform());
  auto& look = body.AddComponent<MeshRenderer>();
  look.mesh.name = "Character000";
  // Two opposite corners are enough for the bounds, which come out 0.8 wide, 1 high and 0.8 deep.
  look.mesh.vertices = {{-0.4f, 0, -0.4f}, {0.4f, 1.0f, 0.4f}};
  look.mesh.RecalculateBounds();
  auto& character = root.AddComponent<Character>();
  character.animator = Handle<AnimationStateMachine>(animator);
  // A burst of 0 would emit nothing, so the lines below turn this effect into a steady looping
  // stream.
  character.ballFallingVFX = Handle<ParticleEffect>(AddEffect(root, "FallingVFX", 0, 0.6f));
  character.ballFallingVFX->loop = true;
  character.ballFallingVFX->emissionRate = 20;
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
  // Centred at half its height, so the capsule stands on the racer's origin instead of straddling
  // it.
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
  racer.trampolineVFX = Handle<ParticleEffect>(AddEffect(o, "TrampolineVFX", 24, 0.6f));
  return racer;
}

}  // namespace hop
