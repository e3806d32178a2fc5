// The AI opponent's controller: after a start delay it presses once, then
// after every fixed physics step steers its racer towards the nearest
// reachable coin ahead, or else towards a spot near the next guide point.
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

  // Stores the racer and starts the behaviour with the start delay.
  void Setup(PlayerManager& player);
  void StartBehaviour(bool withDelay);
  // Refreshes the target now.
  void GoCheckpoint();
  // Releases the racer and stops the sequence for good.
  void Finish();
  // The sequence runs on the game manager; it ends with its controller.
  void OnDestroyed() override;

 private:
  Vector3 FindNextTarget();
  Sequence Behaviour(bool withDelay);
  void SteeringStep();

  SequenceHandle behaviourSequence;
};

}  // namespace hop
