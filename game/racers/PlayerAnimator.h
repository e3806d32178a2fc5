// Drives the animation state machine of a racer's model and turns its looping
// "Jump" state into the racer's rhythm: one loop is one hop. Each frame it
// caches the jump state, derives the hop phase the motion step reads, and
// raises the class-wide new-hop and finishing-hop notifications, which every
// racer shares (one list each for the whole game).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "game/common/EventsManager.h"
#include "platform/anim/AnimationName.h"
#include "platform/anim/AnimationStateInfo.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hop {

class AnimationStateMachine;

class PlayerAnimator : public Behaviour {
 public:
  // The current model's state machine; set by Setup.
  Handle<AnimationStateMachine> animator;
  // The last walking value requested.
  bool walk = false;

  static constexpr std::int32_t Speed = AnimationName("speed").id();
  static constexpr std::int32_t Walking = AnimationName("walking").id();
  static constexpr std::int32_t Restart = AnimationName("restart").id();
  static constexpr std::int32_t Victory = AnimationName("victory").id();
  static constexpr std::int32_t Lose = AnimationName("lose").id();
  static constexpr std::int32_t Jump = AnimationName("Jump").id();

  // Raised when a hop begins, and when a hop passes 0.95 of its length. A
  // listener whose component is destroyed fails with a null reference.
  static inline ListenerList<> OnNewJump;
  static inline ListenerList<> OnFinishingJump;
  // Raised when a hop of this driver begins: each racer plays its own hop
  // effect at its own hops (the class-wide list holds only the racer set up
  // last, whatever racer hopped). Emptied by Setup.
  ListenerList<> OnOwnNewJump;

  // The jump state as the last frame step saw it.
  AnimationStateInfo jumpInfo;
  // Whole loops of the jump state at the last hop start; -1 outside it.
  float lastLoop = 0;
  // The jump state's normalized time at the last frame step; 0 outside it.
  float lastNormalizedTime = 0;

  // Points the driver at a new model; empties the new-hop lists (the
  // finishing-hop list keeps every listener ever subscribed).
  void Setup(Handle<AnimationStateMachine> modelAnimator);
  void SetWalk(bool value);
  void SetSpeed(float speed);
  void DoHit() {}
  void DoLose();
  // Victory and restart leave the "walking" parameter as it is.
  void DoVictory();
  void DoRestart();
  // The hop phase and the seconds of one loop of the jump state at speed 1,
  // read from the state machine now rather than cached at the last frame
  // step (which may be a frame old, depending on the order of the frame
  // steps); 0 and 0 outside the jump state.
  float CurrentJumpPhase() const;
  float CurrentJumpLength() const;
  // Restarts the "Jump" state from its beginning.
  void DoJump();

  // The jump state on layer 0, the one being entered first; an empty record
  // when neither the current nor the next state is tagged "Jump".
  AnimationStateInfo GetJumpAnimatorStateInfo() const;
  // The hop phase: the fraction of the current loop of the jump state.
  float GetJumpAnimationNormalizedTime() const;

  void OnFrame() override;
};

}  // namespace hop
