// The racer's motion step: hop-shaped forward and sideways speeds, falling
// under gravity, the invisible side walls, the decaying external push, the
// model's height and heading, and the fall-out that loses the race.
#include <algorithm>
#include <cmath>

#include "game/ai/IABehaviour.h"
#include "game/common/CollectionExtensions.h"
#include "game/common/TransformExtensions.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/racers/Character.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/sound/GameSounds.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEffect.h"

namespace hop {

namespace {

// Past this hop phase the racer must have floor under it, or it falls.
constexpr float kFallCheckPhase = 0.95f;
// At this hop phase a released racer stops.
constexpr float kFinishingPhase = 0.95f;
// The fall check looks from this far above the racer down to 0.1 below it.
constexpr float kFallCheckRise = 1.0f;
constexpr float kFallCheckLength = 1.1f;
// An external push weaker than this (squared length) is dropped.
constexpr float kMinExternalForceSqr = 0.1f;
// Share of the way the model turns towards its new heading each frame.
constexpr float kHeadingBlend = 0.5f;

// Normalized linear interpolation, the short way round.
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(
      Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

}  // namespace

int PlayerManager::SubSteps(float dt) {
  // A tiny allowance keeps a frame of exactly 1/60 s in one step.
  return std::max(1, static_cast<int>(std::ceil(dt / kMaxSubStep - 1e-3f)));
}

float PlayerManager::SubStepPhase(float phase, float seconds) const {
  // The hop phase runs on at the animation's rate while the racer is not
  // falling (a falling racer's hop is frozen).
  const float length = playerAnimator->CurrentJumpLength();
  if (falling || length <= 0) return phase;
  const float advanced =
      phase + seconds * GameParameters::Instance().jumpAnimationSpeedMultiplier * tempo / length;
  return advanced - std::floor(advanced);
}

void PlayerManager::MotionStep() {
  // A long frame is played as sub-steps of at most kMaxSubStep, with the
  // hop phase each would have seen, so the motion, the end-of-hop floor
  // checks and the falls come out the same at any frame rate. The player's
  // sideways input is the frame's: it steers every sub-step and is then
  // consumed; an opponent's controller steers again before each sub-step.
  const float dt = Time::deltaTime();
  const int steps = SubSteps(dt);
  const float step = dt / static_cast<float>(steps);
  // The phase at the start of the frame's stretch of time.
  float phase = playerAnimator->CurrentJumpPhase();
  const float sideSpeed = drag.x;
  drag.x = 0;
  for (int i = 0; i < steps; ++i) {
    float side = sideSpeed;
    if (iABehabiour && iABehabiour->SteerNow()) {
      side = drag.x;
      drag.x = 0;
    }
    MotionSubStep(step, phase, side);
    // A fall-out ends the race; nothing moves on in this frame.
    if (GameManager::instance->gameState != GameState::Game || statePlayer != StatePlayer::Movement) break;
    const float next = SubStepPhase(phase, step);
    // The end of the hop is decided in the sub-step that reaches it, so a
    // released racer stops at the same place at any frame rate (a long
    // frame can pass it, or pass it and wrap into the next hop).
    if (phase < kFinishingPhase && (next >= kFinishingPhase || next < phase))
      PlayerAnimatorOnOnFinishingJump();
    phase = next;
  }
  // A falling racer's hop freezes at the phase where the fall began.
  playerAnimator->SetSpeed(falling ? 0.0f : GameParameters::Instance().jumpAnimationSpeedMultiplier * tempo);
}

void PlayerManager::MotionSubStep(float dt, float phase, float sideSpeed) {
  const GameParameters& parameters = GameParameters::Instance();
  stepSeconds_ = dt;
  stepPhase_ = phase;

  UpdateCameraDistanceFactor();
  if (!falling && !jumping && phase > kFallCheckPhase) FallCheck();
  if (!IsMoving) {
    IsMoving = keepWalking;
    playerAnimator->SetWalk(IsMoving);
  }

  Vector3 speed(0, 0, 0);
  if (!falling && !jumping) speed.x = parameters.moveForwardCurve.Evaluate(phase) * sideSpeed * dt;
  speed.y = DoSpeedY();
  speed.z = DoSpeedZ();

  const float brake = std::clamp(dt * parameters.factorBrakeExternalForce, 0.0f, 1.0f);
  externalForce *= 1 - brake;
  if (glm::dot(externalForce, externalForce) < kMinExternalForceSqr) externalForce = Vector3(0, 0, 0);
  speed += externalForce;

  speed.x = ClampToWorldLimits(speed.x);
  UpdateModelHeight(phase);
  UpdateModelHeading(speed.x, speed.z);
  transform().Translate(speed, Space::Self);

  if (transform().position().y < parameters.gameOverHeight) GameDirector::instance->LoseGame(*this);
}

void PlayerManager::UpdateCameraDistanceFactor() {
  // Follows the racer's coin ratio at no more than 1 per second.
  const float dt = stepSeconds_;
  const float target = static_cast<float>(collectablesAmount) /
                       static_cast<float>(GameParameters::Instance().maxCollectablesForCamera);
  float& factor = GameDirector::instance->cameraDistanceFactor;
  factor = factor < target ? std::min(factor + dt, target) : std::max(factor - dt, target);
}

void PlayerManager::FallCheck() {
  // Only the end of a hop needs floor under it; gaps crossed mid-hop pass.
  const Vector3 origin = transform().position() + Vec::kUp * kFallCheckRise;
  if (!Physics::Raycast(origin, -Vec::kUp, kFallCheckLength, LayerManager::Instance().floorMask))
    StartFalling();
}

float PlayerManager::DoSpeedY() {
  if (!falling) return 0;
  const GameParameters& parameters = GameParameters::Instance();
  const float dt = stepSeconds_;
  // StopFalling leaves fallSpeed at 0, so a fall starts at startingFallSpeed.
  fallSpeed = std::min(fallSpeed, parameters.startingFallSpeed);
  fallSpeed += parameters.gravity * dt;
  const float step = fallSpeed * dt;
  if (step < 0) {
    if (Physics::Raycast(transform().position(), -Vec::kUp, -step, LayerManager::Instance().floorMask)) {
      StopFalling();
      return 0;
    }
  }
  return step;
}

float PlayerManager::DoSpeedZ() {
  if (!IsMoving || jumping || falling) return 0;
  const GameParameters& parameters = GameParameters::Instance();
  return parameters.moveForwardCurve.Evaluate(stepPhase_) * parameters.speedForward * tempo * stepSeconds_;
}

void PlayerManager::StartFalling() {
  falling = true;
  model->ballFallingVFX->Play();
  GameSounds::Fall(*this);
}

void PlayerManager::StopFalling() {
  falling = false;
  model->ballFallingVFX->Stop();
  fallSpeed = 0;
}

float PlayerManager::ClampToWorldLimits(float x) const {
  // Keeps at least distanceToWorldLimits from a side wall; the right-hand
  // wall wins when both are near. The rays run along the racer's own side
  // axis, the one the move is applied along, so a section turned by a
  // trampoline keeps the same clearance. They reach only the clearance, so a
  // longer move is checked in pieces no longer than it: no piece can carry
  // the racer past a wall it has not seen.
  const float limit = GameParameters::Instance().distanceToWorldLimits;
  const std::uint32_t mask = LayerManager::Instance().worldLimitsMask;
  const Vector3 origin = model->transform().position();
  const Vector3 right = transform().right();
  const int pieces = limit > 0 ? std::max(1, static_cast<int>(std::ceil(std::abs(x) / limit))) : 1;
  const float piece = x / static_cast<float>(pieces);
  float moved = 0;
  for (int i = 0; i < pieces; ++i) {
    const Vector3 from = origin + right * moved;
    RaycastHit hit;
    float allowed = piece;
    // Away from the walls (most of a race) the box the two rays sweep holds
    // none: they are not cast. The box is a little larger than their reach.
    const Vector3 reach = glm::abs(right) * limit * 1.001f + Vector3(1e-3f);
    if (!Physics::AnyBoundsIn(from - reach, from + reach, mask)) {
      moved += allowed;
      continue;
    }
    if (Physics::Raycast(from, right, limit, mask, &hit))
      allowed = std::min(piece, hit.distance - limit);
    else if (Physics::Raycast(from, -right, limit, mask, &hit))
      allowed = std::max(piece, limit - hit.distance);
    moved += allowed;
    if (allowed != piece) break;  // a wall stopped or turned the move
  }
  return moved;
}

void PlayerManager::UpdateModelHeight(float phase) {
  const GameParameters& parameters = GameParameters::Instance();
  const float scale = jumping ? parameters.trampolineJumpHeight : parameters.jumpHeight;
  TransformExtensions::SetYPosition(
      model->transform(), transform().position().y + parameters.jumpHeightCurve.Evaluate(phase) * scale);
}

void PlayerManager::UpdateModelHeading(float x, float z) {
  // The sideways part of the heading is averaged over the recent frames so
  // the model does not twitch with every steering change.
  const std::size_t frames =
      static_cast<std::size_t>(std::max(1, GameParameters::Instance().playerSoftRotationFrames));
  lastSpeedsX.push_back(x);
  if (lastSpeedsX.size() > frames)
    lastSpeedsX.erase(lastSpeedsX.begin(), lastSpeedsX.end() - static_cast<std::ptrdiff_t>(frames));
  const float meanX = CollectionExtensions::Mean(lastSpeedsX);
  if (z <= 0) return;
  // The speeds are in the racer's own axes: so is the heading they give.
  Transform& modelTransform = model->transform();
  const Vector3 direction = transform().rotation() * Vector3(meanX, 0, z);
  const Quaternion heading = Quat::LookRotation(Vector3(direction.x, 0, direction.z), Vec::kUp);
  modelTransform.SetRotation(Nlerp(modelTransform.rotation(), heading, kHeadingBlend));
}

}  // namespace hop
