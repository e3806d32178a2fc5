#include "game/racers/PlayerManager.h"

#include "game/ai/IABehaviour.h"
#include "game/common/BrivantUtils.h"
#include "game/flow/GameDirector.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/input/PlayerInput.h"
#include "game/racers/Character.h"
#include "game/racers/LandingMark.h"
#include "game/racers/PlayerAnimator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Label3D.h"

namespace hop {

namespace {

constexpr const char* kModelTemplate = "Characters/Character000";
// A racer hovering less than this above a floor is put down onto it.
constexpr float kFloorSnapDistance = 0.1f;

bool InState(GameState state) { return GameManager::instance->gameState == state; }

}  // namespace

void PlayerManager::Setup(const Vector3& initPosition, const std::string& playerName, bool isMainPlayer) {
  gameParameters = Handle<GameParameters>(&GameParameters::Instance());
  keepWalking = false;
  tempo = 1;
  falling = false;
  jumping = false;
  fallSpeed = 0;
  collectablesAmount = 0;
  GameDirector::instance->cameraDistanceFactor = 0;
  lastSpeedsX.clear();
  lastSpeedsX.reserve(static_cast<std::size_t>(std::max(1, gameParameters->playerSoftRotationFrames)) + 1);
  transform().SetPosition(initPosition);
  // A trampoline that turned the course turned the racer with it; every
  // race starts facing forward along the course again.
  transform().SetRotation(Quat::Identity());
  lastCheckpoint = initPosition;
  externalForce = Vector3(0, 0, 0);
  isFirst = false;
  nameText->text = playerName;
  nameText->object().SetActive(true);

  if (model) Destroy(model->object());
  SceneObject* instance = Engine::Get().Instantiate(kModelTemplate, &transform());
  if (!instance) throw NullReferenceError(std::string("template ") + kModelTemplate + " is missing");
  model = instance->GetComponent<Character>();
  // The name stands above the drawn model, so it rises with every hop.
  nameText->follow = Handle<Transform>(model->transform());
  nameText->own = isMainPlayer;

  // Each set-up replaces the controller of the race before, so a racer
  // carries one controller however many races it runs.
  if (playerInput) DestroyImmediate(*playerInput);
  if (iABehabiour) DestroyImmediate(*iABehabiour);
  if (isMainPlayer) {
    playerInput = Handle<PlayerInput>(&object().AddComponent<PlayerInput>());
    playerInput->Setup(*this);
  } else {
    iABehabiour = Handle<IABehaviour>(&object().AddComponent<IABehaviour>());
    iABehabiour->playerManager = Handle<PlayerManager>(this);
    iABehabiour->DrawProfile(GameDirector::instance ? GameDirector::instance->opponentTier : 0);
    iABehabiour->StartBehaviour(true);
  }

  playerAnimator->Setup(model->animator);  // empties the new-hop lists
  // The hop effect follows this racer's own hops, so every racer puffs when
  // it lands, not only the racer set up last.
  playerAnimator->OnOwnNewJump.Subscribe(*this, &PlayerManager::PlayerAnimatorOnOnNewJump);
  // A released racer stops at the end of its own hop: the motion step
  // decides it in the sub-step that reaches it (not at a hop notification,
  // which comes after the frame and is shared by every racer).

  model->ChangeMeshVisible(true);
  model->Setup(*this);
  statePlayer = StatePlayer::Movement;
  IsMoving = false;
  playerAnimator->DoRestart();
  this->isMainPlayer = isMainPlayer;
  // Detached so an effect stays where it was played while the racer moves on.
  trampolineVFX->transform().SetParent(nullptr, true);
  ballVFX->transform().SetParent(nullptr, true);
  StopPlayer();
}

void PlayerManager::StopPlayer() {
  DoRelease();
  externalForce = Vector3(0, 0, 0);
  drag = Vector2(0, 0);
}

void PlayerManager::Reposition(const Vector3& pos) { transform().SetPosition(pos); }

Sequence PlayerManager::SendToLastCheckPoint(float delay) {
  // The sequence may be hosted elsewhere; a racer gone meanwhile fails here.
  const Handle<PlayerManager> self(this);
  co_await Seconds(delay);
  self->StopPlayer();
  self->Reposition(self->lastCheckpoint);
  self->model->ChangeMeshVisible(true);
  self->statePlayer = StatePlayer::Movement;
  self->playerAnimator->DoRestart();
  if (!self->isMainPlayer) {
    self->iABehabiour->Finish();
    self->iABehabiour->GoCheckpoint();
    self->iABehabiour->StartBehaviour(false);
  }
}

void PlayerManager::IntentWalk() { keepWalking = true; }

void PlayerManager::IntentStop() { keepWalking = false; }

void PlayerManager::AddExternalForce(const Vector3& force) { externalForce = force; }

void PlayerManager::DoLose() { playerAnimator->DoLose(); }

void PlayerManager::AddCollectable() { collectablesAmount += 1; }

void PlayerManager::DoPress() {
  if (!InState(GameState::Game) || statePlayer != StatePlayer::Movement) return;
  if (GameDirector::instance->showingHandTutorial) GameDirector::instance->HideHandTutorial();
  keepWalking = true;
}

void PlayerManager::DoDrag(const Vector2& delta) {
  keepWalking = true;
  const float limit = GameParameters::Instance().maxDragForce;
  drag = BrivantUtils::ClampComponents(delta, -limit, limit);
}

void PlayerManager::DoRelease() {
  if (!InState(GameState::Game) || statePlayer != StatePlayer::Movement) return;
  if (GameParameters::Instance().moveAutomaticallyForward) return;
  keepWalking = false;
}

void PlayerManager::OnFrame() {
  FloorSnap();
  switch (GameManager::instance->gameState) {
    case GameState::GameOver:
      GameOverStep();
      break;
    case GameState::Game:
      if (statePlayer == StatePlayer::Movement) MotionStep();
      break;
    default:
      break;
  }
  if (landingMark) landingMark->Place();
}

void PlayerManager::FloorSnap() {
  RaycastHit hit;
  if (Physics::Raycast(transform().position(), -Vec::kUp, kFloorSnapDistance,
                       LayerManager::Instance().floorMask, &hit)) {
    transform().SetPosition(hit.point);
    StopFalling();
  }
}

void PlayerManager::GameOverStep() {
  // After the race only a falling racer moves on, so it drops out of view.
  if (!falling) return;
  playerAnimator->SetWalk(true);
  IsMoving = true;
  // In sub-steps like the motion step, so the fall is the same at any frame rate.
  const float dt = Time::deltaTime();
  const int steps = SubSteps(dt);
  stepSeconds_ = dt / static_cast<float>(steps);
  stepPhase_ = playerAnimator->GetJumpAnimationNormalizedTime();
  for (int i = 0; i < steps; ++i) {
    const float y = DoSpeedY();
    const float z = DoSpeedZ();
    transform().Translate(Vector3(0, y, z), Space::Self);
  }
}

}  // namespace hop
