#include "game/racers/PlayerAnimator.h"

#include <cmath>

#include "game/racers/HapticsHelper.h"
#include "game/racers/PlayerManager.h"
#include "game/sound/GameSounds.h"
#include "platform/anim/AnimationStateMachine.h"

namespace hop {

namespace {
constexpr int kLayer = 0;
// Fraction of a hop past which the hop counts as finishing.
constexpr float kFinishingPhase = 0.95f;
constexpr AnimationName kJumpTag{"Jump"};

float Phase(float normalizedTime) { return std::fmod(normalizedTime, 1.0f); }

// The sound and the pulse of this racer's own hop. The hop notifications are
// class-wide, so their handlers cannot tell whose hop it was; the driver of
// the hopping racer can.
void OwnHopStarted(const PlayerAnimator& animator) {
  if (const Handle<PlayerManager> racer = animator.GetComponent<PlayerManager>()) GameSounds::Hop(*racer);
}
void OwnHopFinishing(const PlayerAnimator& animator) {
  const Handle<PlayerManager> racer = animator.GetComponent<PlayerManager>();
  if (racer && racer->isMainPlayer) HapticsHelper::JumpHaptic();
}
}  // namespace

void PlayerAnimator::Setup(Handle<AnimationStateMachine> modelAnimator) {
  animator = modelAnimator;
  walk = false;
  OnNewJump.Clear();
  OnOwnNewJump.Clear();
}

void PlayerAnimator::SetWalk(bool value) {
  walk = value;
  animator->SetBool(AnimationName(Walking), value);
}

void PlayerAnimator::SetSpeed(float speed) { animator->SetFloat(AnimationName(Speed), speed); }

void PlayerAnimator::DoLose() { animator->SetTrigger(AnimationName(Lose)); }

void PlayerAnimator::DoVictory() {
  walk = false;
  animator->SetTrigger(AnimationName(Victory));
}

void PlayerAnimator::DoRestart() {
  walk = false;
  animator->SetTrigger(AnimationName(Restart));
}

void PlayerAnimator::DoJump() { animator->Play(AnimationName(Jump), kLayer, 0); }

AnimationStateInfo PlayerAnimator::GetJumpAnimatorStateInfo() const {
  // Entering the jump state counts as being in it from the first frame of the cross-fade.
  if (const AnimationStateInfo next = animator->NextStateInfo(kLayer); next.IsTag(kJumpTag)) return next;
  if (const AnimationStateInfo current = animator->CurrentStateInfo(kLayer); current.IsTag(kJumpTag))
    return current;
  return {};
}

float PlayerAnimator::GetJumpAnimationNormalizedTime() const {
  return jumpInfo.IsTag(kJumpTag) ? Phase(jumpInfo.normalizedTime) : 0;
}

float PlayerAnimator::CurrentJumpPhase() const {
  const AnimationStateInfo info = GetJumpAnimatorStateInfo();
  return info.IsTag(kJumpTag) ? Phase(info.normalizedTime) : 0;
}

float PlayerAnimator::CurrentJumpLength() const {
  const AnimationStateInfo info = GetJumpAnimatorStateInfo();
  return info.IsTag(kJumpTag) ? info.length : 0;
}

void PlayerAnimator::OnFrame() {
  if (!animator) return;
  jumpInfo = GetJumpAnimatorStateInfo();
  if (!jumpInfo.IsTag(kJumpTag)) {
    lastLoop = -1;
    lastNormalizedTime = 0;
    return;
  }
  const float n = jumpInfo.normalizedTime;
  if (std::floor(n) != lastLoop) {
    lastLoop = std::floor(n);
    OwnHopStarted(*this);
    OnNewJump.Notify();
    OnOwnNewJump.Notify();
  }
  // Passed since the last frame step, even by a long frame that also
  // began the next hop.
  const float previous = lastNormalizedTime;
  if (n >= previous && n - previous < 1 &&
      std::floor(n - kFinishingPhase) > std::floor(previous - kFinishingPhase)) {
    OwnHopFinishing(*this);
    OnFinishingJump.Notify();
  }
  lastNormalizedTime = n;
}

}  // namespace hop
