// How the racer's body moves on its model, so its motion reads at a glance:
// it squashes as it lands and stretches as it rises over each hop, flips
// forward over a trampoline jump, dances on the spot in the "Victory" state
// and slumps in the "Lose" state of the model's state machine, and breathes
// while it waits. It poses the model's "Body" child only; the model itself
// keeps the height the motion step gives it.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class Character;

class CharacterPose : public Behaviour {
 public:
  // The posed body (the child carrying the racer's mesh).
  Handle<Transform> body;

  // The body's scale at a hop phase (0 just landed, 0.5 at the top):
  // squashed low and wide at the landing, stretched in the air, the volume
  // kept about the same.
  static Vector3 HopScale(float phase);

  void OnAfterFrame() override;

 private:
  float poseTime_ = 0;  // seconds in the current victory or lose pose
  // The object's character, looked up once rather than every frame.
  Handle<Character> character_;
};

}  // namespace hop
