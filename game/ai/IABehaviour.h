// The AI opponent's controller: after a start delay it presses once, then
// at every step of its racer's motion (the racer asks, SteerNow) steers
// towards the nearest reachable coin ahead, or else towards a spot near the
// next guide point: a long frame is steered in short steps, so its
// corrections never lag behind the racer at a low frame rate.
// Its sequence is hosted on the game manager and ends only through Finish.
#pragma once
#include <cstdint>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/maths/Math.h"

namespace hop {

class HelpAIPoint;
class PlayerManager;

class IABehaviour : public Behaviour {
 public:
  enum class StateMovement : std::int32_t { Target = 0, Finish = 1 };

  Handle<PlayerManager> playerManager;
  StateMovement stateMovement = StateMovement::Target;
  // Where the racer heads when no coin is chosen.
  Vector3 nextTarget{0, 0, 0};
  // The guide point nextTarget was drawn around.
  Handle<HelpAIPoint> nextHelpAIPoint;

  // The chance of taking the likeliest way at a fork (drawn by DrawProfile).
  float skill = 0;

  // Draws this race's profile for an opponent of `tier`: its racer's tempo
  // and its skill.
  void DrawProfile(std::int32_t tier);
  // Stores the racer and starts the behaviour with the start delay.
  void Setup(PlayerManager& player);
  void StartBehaviour(bool withDelay);
  // Refreshes the target now.
  void GoCheckpoint();
  // Releases the racer and stops the sequence for good.
  void Finish();
  // Sets the racer's steering for its next motion step, once the start
  // delay is over and until Finish; false when it does not steer.
  bool SteerNow();
  // The sequence runs on the game manager; it ends with its controller.
  void OnDestroyed() override;

 private:
  Vector3 FindNextTarget();
  Sequence Behaviour(bool withDelay);
  void SteeringStep();

  SequenceHandle behaviourSequence;
  bool steering_ = false;  // pressed after the start delay, not finished
};

}  // namespace hop
