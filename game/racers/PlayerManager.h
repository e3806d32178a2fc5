// One racer: the same component drives the main player and every AI
// opponent. It owns the racer's data, its set-up for a race, the per-frame
// dispatch on the global state and the small public operations.
//
// The definitions are split by concern, all of this class:
//   PlayerManager.cpp          set-up, per-frame dispatch, game-over step,
//                              public operations, steering entry points
//   PlayerManagerMotion.cpp    the motion step, falling, walls, heading
//   PlayerManagerJumps.cpp     hop handlers and trampoline jumps
//   PlayerManagerContacts.cpp  trigger contacts (coins, checkpoints,
//                              obstacles, the exit)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/WardrobeItems.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/maths/Math.h"

namespace hop {

class Character;
class Collider;
class GameParameters;
class IABehaviour;
class Label3D;
class LandingMark;
class ParticleEffect;
class PlayerAnimator;
class PlayerInput;
class Trampoline;

class PlayerManager : public Behaviour {
 public:
  enum class StatePlayer : std::int32_t { Waiting = 0, Movement = 1, Finish = 2 };

  // Authored references.
  Handle<PlayerAnimator> playerAnimator;
  Handle<Label3D> nameText;
  std::vector<Handle<ParticleEffect>> listFXCollectables;  // kept for coin effects; unused
  Handle<ParticleEffect> collectableFX;

  StatePlayer statePlayer = StatePlayer::Waiting;
  bool isFirst = false;  // cleared at set-up; nothing reads it
  // Extra displacement per frame, decaying towards zero.
  Vector3 externalForce{0, 0, 0};

  Handle<ParticleEffect> ballVFX;        // authored: hop effect
  Handle<ParticleEffect> trampolineVFX;  // authored: trampoline jump effect

  // The controller added at set-up: AI for an opponent, drag steering for
  // the main player; the other one stays unset.
  Handle<IABehaviour> iABehabiour;
  Handle<PlayerInput> playerInput;
  // The main player's mark where its hop ends; unset for an opponent.
  Handle<LandingMark> landingMark;

  std::int32_t collectablesAmount = 0;
  Vector3 lastCheckpoint{0, 0, 0};
  // Whether the racer advances; turned on from keepWalking by the motion
  // step, re-decided at the end of each hop.
  bool IsMoving = false;
  // Steering for the next motion step: x is the sideways speed in units per
  // second (consumed by each motion step); y is stored only.
  Vector2 drag{0, 0};
  // The most recent per-frame sideways displacements, oldest first, for
  // smoothing the model's heading; at most playerSoftRotationFrames values.
  std::vector<float> lastSpeedsX;
  bool falling = false;
  bool jumping = false;                   // a trampoline jump is in progress
  float fallSpeed = 0;                    // units per second, negative is down
  Handle<GameParameters> gameParameters;  // fetched at set-up
  bool keepWalking = false;               // the controller wants the racer to advance
  Handle<Character> model;                // the visual model, recreated at each set-up
  bool isMainPlayer = false;
  // How much quicker than the shipped pace this racer hops and walks, in
  // the same hop lengths (1: the shipped pace); reset by every set-up.
  float tempo = 1;
  // What the racer wears from the wardrobe; set by every race set-up.
  Outfit outfit;
  // Puts the outfit on the model: the hop dust in the trail's colour (or the
  // palette's light without one) and the head item on the body.
  void WearOutfit();

  // Prepares the racer for a new race (main player first, then opponents).
  void Setup(const Vector3& initPosition, const std::string& playerName, bool isMainPlayer);
  // Drops the steering input and the external push.
  void StopPlayer();
  void Reposition(const Vector3& pos);
  // The return-to-checkpoint sequence; the caller starts it on a host.
  Sequence SendToLastCheckPoint(float delay);
  void IntentWalk();
  void IntentStop();
  // Replaces the external push.
  void AddExternalForce(const Vector3& force);
  void DoLose();
  void AddCollectable();

  // Steering entry points, used by the drag steering and the AI controller.
  void DoPress();
  void DoDrag(const Vector2& delta);
  void DoRelease();

  // Motion (PlayerManagerMotion.cpp).
  float DoSpeedY();  // vertical displacement for this frame; may end a fall
  float DoSpeedZ();  // forward displacement for this frame
  void StartFalling();
  void StopFalling();

  // Hops and trampoline jumps (PlayerManagerJumps.cpp).
  void DoJump(Trampoline& trampoline);
  // 0 when destination is less than 2 units from origin, else the sign.
  static std::int32_t Direction(float origin, float destination);
  void StartJump(std::int32_t direction);
  void FinishJump();
  void PlayerAnimatorOnOnNewJump();
  // The end of a hop: whether the racer walks on (the motion step calls it
  // in the sub-step that reaches 0.95 of the hop).
  void PlayerAnimatorOnOnFinishingJump();

  // Longest stretch of a frame the motion plays in one step.
  static constexpr float kMaxSubStep = 1.0f / 60.0f;
  // Sub-steps a frame of dt seconds is played in.
  static int SubSteps(float dt);

  void OnFrame() override;
  // Coins, obstacles, checkpoints and the exit (PlayerManagerContacts.cpp).
  void OnTriggerBegan(Collider& other) override;

 private:
  void FloorSnap();
  void GameOverStep();
  void MotionStep();
  void MotionSubStep(float dt, float phase, float sideSpeed);
  float SubStepPhase(float phase, float seconds) const;
  void UpdateCameraDistanceFactor();
  void FallCheck();
  float ClampToWorldLimits(float x) const;
  void UpdateModelHeight(float phase);
  void UpdateModelHeading(float x, float z);

  // The sub-step being played: its seconds and hop phase (DoSpeedY, DoSpeedZ).
  float stepSeconds_ = 0;
  float stepPhase_ = 0;
};

}  // namespace hop
