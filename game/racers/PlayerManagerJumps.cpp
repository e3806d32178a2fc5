// Hops and trampoline jumps: the hop effect, the decision at the end of each
// hop whether the racer keeps walking, and the trampoline jump that carries
// the racer to the trampoline's destination.
#include <cmath>

#include "game/common/TransformExtensions.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/look/CameraFollow.h"
#include "game/look/OutfitLook.h"
#include "game/racers/Character.h"
#include "game/racers/HapticsHelper.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "game/racers/Trampoline.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundSettings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"

namespace hop {

namespace {

// A destination nearer than this to the side counts as straight ahead.
constexpr float kStraightJumpWidth = 2.0f;

// Puts an effect one unit above the model, turned like it, and plays it.
void PlayAtModel(ParticleEffect& effect, Character& model) {
  Transform& modelTransform = model.transform();
  TransformExtensions::SetPositionAndRotation(effect.transform(), modelTransform, modelTransform.up());
  effect.Play(true);
}

void StopSpeedLines(CameraFollow& camera) {
  camera.animeSpeedLines->Stop();
  camera.animeSpeedLinesRight->Stop();
  camera.animeSpeedLinesLeft->Stop();
}

}  // namespace

void PlayerManager::DoJump(Trampoline& trampoline) {
  const GameParameters& parameters = GameParameters::Instance();
  Transform& destination = *trampoline.jumpDestination;
  StartJump(Direction(trampoline.transform().position().x, destination.position().x));
  trampoline.DoJump();
  if (isMainPlayer && GameDirector::instance) ++GameDirector::instance->trampolinesTaken;
  GameSounds::Trampoline(*this);
  // A jump in progress is abandoned; its completion must not run.
  Tweens::KillAll(transform());
  const Handle<PlayerManager> self(this);
  Tweens::Move(transform(), destination.position(), parameters.trampolineJumpDuration).OnComplete([self] {
    self->FinishJump();
  });
  // Turning the racer itself turns the camera rig that follows it too.
  Transform& turned = parameters.rotateCameraOnTrampolineJumps ? transform() : model->transform();
  Tweens::Rotate(turned, destination.rotation(), parameters.trampolineJumpDuration);
}

std::int32_t PlayerManager::Direction(float origin, float destination) {
  const float difference = destination - origin;
  if (std::abs(difference) < kStraightJumpWidth) return 0;
  return difference < 0 ? -1 : 1;
}

void PlayerManager::StartJump(std::int32_t direction) {
  StopFalling();
  jumping = true;
  PlayAtModel(*trampolineVFX, *model);
  // The jump's arc is one loop of the hop animation from its start.
  playerAnimator->DoJump();
  // The camera follows the main player: the speed lines are its jumps' only,
  // and none for a player who turned motion off.
  if (!isMainPlayer || !SoundSettings::IsOn(SoundSettings::Switch::Motion)) return;
  CameraFollow& camera = *CameraFollow::instance;
  StopSpeedLines(camera);
  switch (direction) {
    case -1:
      camera.animeSpeedLinesLeft->Play();
      break;
    case 0:
      camera.animeSpeedLines->Play();
      break;
    case 1:
      camera.animeSpeedLinesRight->Play();
      break;
    default:
      break;
  }
}

void PlayerManager::FinishJump() {
  jumping = false;
  if (isMainPlayer) StopSpeedLines(*CameraFollow::instance);
  // Feedback is for the player's own racer: an opponent's jump does not buzz the phone.
  if (isMainPlayer) HapticsHelper::TrampolineJumpHaptic();
}

void PlayerManager::WearOutfit() {
  if (model)
    if (Transform* body = model->transform().Find("Body"))
      if (const Handle<MeshRenderer> head = OutfitLook::WearHead(*body, outfit.head, Layers::kPlayer))
        model->listMeshs.emplace_back(head.Raw());
  Transform* dust = ballVFX->transform().Find("Dust");
  if (!dust) return;
  ParticleEffect& fx = *dust->object().GetComponent<ParticleEffect>();
  if (outfit.trail) {
    fx.startColor = *outfit.trail;
    fx.colorProperties.clear();
  } else {
    fx.colorProperties = {"_EdgeColor"};
  }
}

void PlayerManager::PlayerAnimatorOnOnNewJump() { PlayAtModel(*ballVFX, *model); }

void PlayerManager::PlayerAnimatorOnOnFinishingJump() {
  // Apart from set-up, the only place a racer stops advancing: a released
  // racer walks on to the end of the hop.
  const bool walk = GameParameters::Instance().moveAutomaticallyForward || falling || jumping || keepWalking;
  IsMoving = walk;
  playerAnimator->SetWalk(walk);
  // The hop's pulse comes from the main player's own driver (PlayerAnimator).
}

}  // namespace hop
