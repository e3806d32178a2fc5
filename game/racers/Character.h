// The racer's visual model, created from "Characters/Character000" as a child
// of the racer at every race set-up. It holds what the racer needs from the
// model (its animation state machine, its renderers, the falling effect),
// knows its racer, and meets the trampolines: the model rises and falls with
// the hops, so a trampoline is touched by the model, not by the racer.
#pragma once
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace hop {

class AnimationStateMachine;
class Collider;
class ParticleEffect;
class PlayerManager;
class Renderer;

class Character : public Behaviour {
 public:
  // Authored: the model's state machine, handed to the racer's animation driver.
  Handle<AnimationStateMachine> animator;
  // The renderers shown and hidden together (filled by GetMeshes while authoring).
  std::vector<Handle<Renderer>> listMeshs;
  bool isFirst = false;  // cleared by Setup; nothing reads it
  Tween twCrown;         // kept for a crown animation; unused
  Handle<PlayerManager> playerManager;
  // Authored: plays while the racer falls.
  Handle<ParticleEffect> ballFallingVFX;

  void Setup(PlayerManager& manager);
  // Switches rendering of every listed renderer that still exists.
  void ChangeMeshVisible(bool isActive);
  // Lists every renderer on the model and its active children.
  void GetMeshes();

  // A trampoline touched by the model starts the racer's trampoline jump, in
  // any game state.
  void OnTriggerBegan(Collider& other) override;
};

}  // namespace hop
