#include "game/racers/CharacterPose.h"

#include <cmath>

#include "game/racers/Character.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/maths/Math.h"
#include "platform/maths/Portable.h"

namespace hop {
namespace {

constexpr AnimationName kVictory{"Victory"};
constexpr AnimationName kLose{"Lose"};

Vector3 Volume(float height) {
  const float width = 1 / std::sqrt(height);
  return {width, height, width};
}

}  // namespace

Vector3 CharacterPose::HopScale(float phase) {
  const float p = phase - std::floor(phase);
  // A sharp squash right after touching down, a softer one just before it.
  const float landing = Portable::Exp(-p * 14) + 0.35f * Portable::Exp(-(1 - p) * 25);
  const float rise = Portable::Sin(kPi * p);
  return Volume(1 - 0.24f * landing + 0.1f * rise);
}

void CharacterPose::OnAfterFrame() {
  if (!body) return;
  if (!character_ || character_->destroyPending()) character_ = GetComponent<Character>();
  const Handle<Character>& character = character_;
  const PlayerManager* racer = character ? character->playerManager.Raw() : nullptr;
  Vector3 scale(1), euler(0), offset(0);
  const auto machine = character ? character->animator : Handle<AnimationStateMachine>();
  const AnimationStateInfo state = machine ? machine->CurrentStateInfo(0) : AnimationStateInfo{};
  const float dt = Engine::Get().deltaTime();
  if (state.IsName(kVictory)) {
    // Little hops on the spot, spinning, arms out.
    poseTime_ += dt;
    const float bounce = std::abs(Portable::Sin(poseTime_ * 7));
    offset.y = 0.35f * bounce;
    scale = Volume(0.9f + 0.18f * bounce);
    euler.y = poseTime_ * 240;
  } else if (state.IsName(kLose)) {
    // Slumps forward and flattens over half a second.
    poseTime_ += dt;
    const float t = std::min(poseTime_ / 0.5f, 1.0f);
    euler.x = 35 * t;
    scale = Volume(1 - 0.25f * t);
    offset.y = -0.05f * t;
  } else {
    poseTime_ = 0;
    const PlayerAnimator* driver = racer ? racer->playerAnimator.Raw() : nullptr;
    const bool hopping = driver && driver->jumpInfo.exists && driver->jumpInfo.IsTag(AnimationName("Jump"));
    if (racer && racer->jumping && driver) {
      // A forward flip over the trampoline's arc.
      const float p = driver->GetJumpAnimationNormalizedTime();
      euler.x = 360 * p;
      scale = Volume(1 + 0.12f * Portable::Sin(kPi * p));
      offset.y = 0.5f * Portable::Sin(kPi * p);
    } else if (hopping && racer && racer->IsMoving) {
      scale = HopScale(driver->GetJumpAnimationNormalizedTime());
    } else {
      // Breathing while it waits.
      scale = Volume(1 + 0.03f * Portable::Sin(static_cast<float>(Engine::Get().time()) * 3.2f));
    }
  }
  // Squashing keeps the feet on the ground; the flip and the slump turn
  // about the body's middle, not its feet.
  const Vector3 middle = Vector3(0, 0.5f, 0) * scale;
  const Quaternion turn = Quat::Euler(euler);
  body->localRotation = turn;
  body->localScale = scale;
  body->localPosition = offset + middle - turn * middle;
}

}  // namespace hop
