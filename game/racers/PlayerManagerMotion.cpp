// The racer's motion step: hop-shaped forward and sideways speeds, falling
// under gravity, the invisible side walls, the decaying external push, the
// model's height and heading, and the fall-out that loses the race.
#include <algorithm>

#include "game/common/CollectionExtensions.h"
#include "game/common/TransformExtensions.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/racers/Character.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEffect.h"

namespace hop {

namespace {

// Past this hop phase the racer must have floor under it, or it falls.
constexpr float kFallCheckPhase = 0.95f;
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

void PlayerManager::MotionStep() {
  const GameParameters& parameters = GameParameters::Instance();
  const float dt = Time::deltaTime();
  const float phase = playerAnimator->GetJumpAnimationNormalizedTime();

  UpdateCameraDistanceFactor();
  if (!falling && !jumping && phase > kFallCheckPhase) FallCheck();
  if (!IsMoving) {
    IsMoving = keepWalking;
    playerAnimator->SetWalk(IsMoving);
  }

  Vector3 speed(0, 0, 0);
  if (!falling && !jumping) speed.x = parameters.moveForwardCurve.Evaluate(phase) * drag.x * dt;
  drag.x = 0;  // sideways input lasts one step unless renewed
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
  // A falling racer's hop freezes at the phase where the fall began.
  playerAnimator->SetSpeed(falling ? 0.0f : parameters.jumpAnimationSpeedMultiplier);
}

void PlayerManager::UpdateCameraDistanceFactor() {
  // Follows the racer's coin ratio at no more than 1 per second.
  const float dt = Time::deltaTime();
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
  const float dt = Time::deltaTime();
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
  const float phase = playerAnimator->GetJumpAnimationNormalizedTime();
  return parameters.moveForwardCurve.Evaluate(phase) * parameters.speedForward * Time::deltaTime();
}

void PlayerManager::StartFalling() {
  falling = true;
  model->ballFallingVFX->Play();
}

void PlayerManager::StopFalling() {
  falling = false;
  model->ballFallingVFX->Stop();
  fallSpeed = 0;
}

float PlayerManager::ClampToWorldLimits(float x) const {
  // Keeps at least distanceToWorldLimits from a side wall; the right-hand
  // wall wins when both are near.
  const float limit = GameParameters::Instance().distanceToWorldLimits;
  const std::uint32_t mask = LayerManager::Instance().worldLimitsMask;
  const Vector3 origin = model->transform().position();
  RaycastHit hit;
  if (Physics::Raycast(origin, Vec::kRight, limit, mask, &hit)) return std::min(x, hit.distance - limit);
  if (Physics::Raycast(origin, -Vec::kRight, limit, mask, &hit)) return std::max(x, limit - hit.distance);
  return x;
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
  Transform& modelTransform = model->transform();
  const Quaternion heading = Quat::LookRotation(Vector3(meanX, 0, z), Vec::kUp);
  modelTransform.SetRotation(Nlerp(modelTransform.rotation(), heading, kHeadingBlend));
}

}  // namespace hop
