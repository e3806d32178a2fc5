#include "game/look/CameraFollow.h"

#include <algorithm>

#include "game/common/TransformExtensions.h"
#include "game/flow/GameManager.h"
#include "game/racers/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"

namespace hop {

void CameraFollow::OnCreated() {
  if (!instance) instance = Handle<CameraFollow>(this);
  // Nothing follows before the first race is set up.
  SetEnabled(false);
}

void CameraFollow::Setup() {
  cameraObj->object().SetActive(true);
  SetEnabled(true);
  // The markers are made once and reused; resetting the rotator also undoes
  // the turn of a previous race's end framing.
  cameraTargetRotator_ = &TransformExtensions::GetOrAddChild(*target, kRotatorName);
  // The last race's swing to its end framing ends here, wherever it was.
  Tweens::KillAll(*cameraTargetRotator_);
  cameraTargetRotator_->localRotation = Quaternion(1, 0, 0, 0);
  cameraTargetPos_ = &TransformExtensions::GetOrAddChild(*cameraTargetRotator_, kTargetPositionName);
  cameraTargetPos_->localPosition = offsetGameClose;
  cameraTargetPos_->SetLocalEulerAngles(rotationGameClose);
  Tweens::KillAll(*cameraTargetPos_);
  SnapToTarget();
}

void CameraFollow::SnapToTarget() {
  TransformExtensions::SetPositionAndRotation(*cameraObj, *cameraTargetPos_);
}

void CameraFollow::SetGameOver() {
  Tweens::LocalRotate(*cameraTargetRotator_, rotationGameOver, kGameOverDuration).SetEase(Ease::InOutSine);
  Tweens::LocalRotate(*cameraTargetPos_, Vector3(0, 0, 0), kGameOverDuration).SetEase(Ease::InOutSine);
  Tweens::LocalMove(*cameraTargetPos_, offsetGameOver, kGameOverDuration).SetEase(Ease::InOutSine);
}

void CameraFollow::Hide() { cameraObj->object().SetActive(false); }

void CameraFollow::StopFollowing() { SetEnabled(false); }

const PlayerManager* CameraFollow::FollowedRacer() const {
  return target ? target->GetComponent<PlayerManager>().Raw() : nullptr;
}

void CameraFollow::OnAfterFrame() {
  const GameState state = GameManager::instance->gameState;
  const PlayerManager* racer = FollowedRacer();
  // A racer falling off the course is watched as it drops: the camera stays
  // where it is and turns down to it, instead of following it below.
  if (racer && racer->falling && (state == GameState::Game || state == GameState::GameOver)) {
    const Vector3 toRacer = target->position() + Vector3(0, 0.5f, 0) - cameraObj->position();
    if (glm::dot(toRacer, toRacer) > 1e-4f)
      cameraObj->SetRotation(Quat::Slerp(cameraObj->rotation(), Quat::LookRotation(toRacer),
                                         std::min(1.0f, Time::deltaTime() * speed)));
    return;
  }
  // During a race the target point is held at the race framing, whatever
  // else moved it; farther back through a trampoline jump.
  if (state == GameState::Game) {
    cameraTargetPos_->localPosition = racer && racer->jumping ? offsetGameJump : offsetGameClose;
    cameraTargetPos_->SetLocalEulerAngles(rotationGameClose);
  }
  TransformExtensions::LerpPositionAndRotation(*cameraObj, *cameraTargetPos_, Time::deltaTime() * speed);
}

}  // namespace hop
