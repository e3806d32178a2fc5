// The racer's trigger contacts: coins, obstacles, checkpoints and the exit.
// Trampolines are met by the racer's model (Character). Contacts count only
// while a race is being played.
#include "game/ai/IABehaviour.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/input/PlayerInput.h"
#include "game/racers/Character.h"
#include "game/racers/Collectable.h"
#include "game/racers/HapticsHelper.h"
#include "game/racers/Obstacle.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/sound/GameSounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label3D.h"

namespace hop {

namespace {

constexpr float kExitTurnDegrees = 30;
constexpr float kExitTweenSeconds = 1;

// The first racer to touch a coin takes it; only the main player's coins
// add their value to the race's total.
void TakeCollectable(PlayerManager& racer, Collectable& coin) {
  racer.collectablesAmount += 1;
  coin.DoDestroy();
  racer.collectableFX->Play();
  GameSounds::Coin(racer);
  if (racer.isMainPlayer) HapticsHelper::PickUpHaptic();
  if (racer.isMainPlayer) GameDirector::instance->AddCollectable(coin.collectableValue);
}

void TouchObstacle(Collider& other) {
  const Handle<Obstacle> obstacle = other.GetComponent<Obstacle>();
  if (obstacle && !obstacle->alreadyFired) obstacle->Activate();
}

// The racer would be put back on its own line and height, level with the
// checkpoint along the course.
void CrossCheckpoint(PlayerManager& racer, Collider& checkpoint) {
  const Vector3 at = racer.transform().position();
  racer.lastCheckpoint = Vector3(at.x, at.y, checkpoint.transform().position().z);
}

// The racer's race ends here; the main player's arrival ends the whole race.
void ReachExit(PlayerManager& racer) {
  racer.statePlayer = PlayerManager::StatePlayer::Finish;
  GameDirector::instance->FinishPlayer(racer);
  racer.playerAnimator->DoVictory();

  Transform& model = racer.model->transform();
  const float yaw = model.localEulerAngles().y;  // in [0, 360)
  Tweens::LocalRotate(model, Vector3(0, yaw > 0 ? kExitTurnDegrees : -kExitTurnDegrees, 0),
                      kExitTweenSeconds);
  racer.nameText->object().SetActive(false);
  const Vector3 local = model.localPosition;
  Tweens::LocalMove(model, Vector3(local.x, 0, local.z), kExitTweenSeconds).SetEase(Ease::InCubic);

  if (racer.isMainPlayer) {
    GameDirector::instance->GoToEndPhase();
    GameDirector::instance->GameOver();
    racer.playerInput->StopInput();
  } else {
    racer.iABehabiour->Finish();
  }
}

}  // namespace

void PlayerManager::OnTriggerBegan(Collider& other) {
  if (GameManager::instance->gameState != GameState::Game) return;
  if (other.object().CompareTag("Collectable"))
    TakeCollectable(*this, other.GetComponent<Collectable>().Get());
  else if (other.object().CompareTag("Obstacle"))
    TouchObstacle(other);
  else if (other.object().CompareTag("Checkpoint"))
    CrossCheckpoint(*this, other);
  else if (other.object().CompareTag("Exit"))
    ReachExit(*this);
}

}  // namespace hop
