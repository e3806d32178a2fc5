#include "game/input/PlayerInput.h"

#include <cmath>
#include <string>

#include "game/common/MathUtil.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/input/TouchManager.h"
#include "game/racers/PlayerManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/input/Screen.h"

namespace hop {

namespace {

bool InState(GameState state) { return GameManager::instance->gameState == state; }

// The drag gain is tuned for steps of this length: the finger's change over
// a step is turned into a sideways speed as if the step were this long, so
// the same movement of the finger moves the racer the same distance at any
// frame rate (and exactly as tuned at 60 frames a second).
constexpr float kTunedStep = 1.0f / 60.0f;

}  // namespace

void PlayerInput::Setup(PlayerManager& player) {
  playerManager = Handle<PlayerManager>(player);
  TouchManager::OnBeganTouch.Subscribe(*this, &PlayerInput::OnBeganTouch);
}

void PlayerInput::StopInput() { TouchManager::OnBeganTouch.Unsubscribe(*this, &PlayerInput::OnBeganTouch); }

void PlayerInput::OnDestroyed() {
  StopInput();
  // The followed finger's id is not kept, so the sweep covers every entry.
  for (auto& [id, finger] : TouchManager::touchEvents) {
    finger.OnMovedTouch.Unsubscribe(*this, &PlayerInput::OnMovedTouch);
    finger.OnStationaryTouch.Unsubscribe(*this, &PlayerInput::OnStationaryTouch);
    finger.OnCanceledTouch.Unsubscribe(*this, &PlayerInput::OnFinishTouch);
    finger.OnEndedTouch.Unsubscribe(*this, &PlayerInput::OnFinishTouch);
  }
}

void PlayerInput::OnBeganTouch(const Touch& touch) {
  // A touch after the race is over, or a second finger, is ignored for its whole life.
  if (InState(GameState::GameOver) || readingTouch) return;
  readingTouch = true;
  // The dispatcher creates the entry before it notifies the began list, so at() finds it.
  TouchEvents& finger = TouchManager::touchEvents.at(touch.fingerId);
  finger.OnMovedTouch.Subscribe(*this, &PlayerInput::OnMovedTouch);
  finger.OnStationaryTouch.Subscribe(*this, &PlayerInput::OnStationaryTouch);
  finger.OnCanceledTouch.Subscribe(*this, &PlayerInput::OnFinishTouch);
  finger.OnEndedTouch.Subscribe(*this, &PlayerInput::OnFinishTouch);
  drag = Vector2(0, 0);
  dragInput = Vector2(0, 0);
  dragStartPosition = touch.position;
  playerManager->DoPress();
}

// Offset gathered before the state turns to Game still counts: in ChangePosition the first drag
// step then sends all of it at once.
void PlayerInput::OnMovedTouch(const Touch& touch) {
  if (InState(GameState::Game)) ProcessDrag(touch.position);
}

// A still finger is processed too, so ChangeSpeed goes on sending its steering value while the
// finger is held.
void PlayerInput::OnStationaryTouch(const Touch& touch) {
  if (InState(GameState::Game)) ProcessDrag(touch.position);
}

// Nothing is unsubscribed here, because the dispatcher's own listener, added last, clears the
// finger's lists and erases its entry.
void PlayerInput::OnFinishTouch(const Touch& /*touch*/) {
  readingTouch = false;
  drag = Vector2(0, 0);
  dragInput = Vector2(0, 0);
  playerManager->DoRelease();
}

void PlayerInput::ProcessDrag(const Vector2& position) {
  const GameParameters& parameters = GameParameters::Instance();
  const float width = static_cast<float>(Screen::width());
  dragInput = (position - dragStartPosition) / width * parameters.dragSensitivity;
  if (!playerManager) return;

  switch (parameters.controlType) {
    case GameParameters::ControlType::ChangePosition: {
      // The change of the finger offset since the previous step, as a speed
      // over this step's time.
      const Vector2 previous = drag;
      drag = dragInput;
      const float dt = Time::deltaTime();
      const float perStep = dt > 0 ? kTunedStep / dt : 1.0f;
      playerManager->DoDrag((dragInput - previous) * parameters.speedDrag * perStep);
      return;
    }
    case GameParameters::ControlType::ChangeSpeed: {
      // The offset itself, dead-zoned and rescaled so it still reaches ±1.
      const float x = MathUtil::Clamp(dragInput.x, -1, 1);
      const float deadzone = parameters.deadzone;
      const float sign = x >= 0 ? 1.0f : -1.0f;
      dragInput.x = std::abs(x) < deadzone ? 0 : sign * (std::abs(x) - deadzone) / (1 - deadzone);
      drag = parameters.maxDragForce * dragInput;
      playerManager->DoDrag(drag);
      return;
    }
  }
  throw ArgumentOutOfRangeError("controlType " + std::to_string(static_cast<int>(parameters.controlType)));
}

void PlayerInput::OnFrame() {
  // Ends a press whose end notification was lost, once no finger is down.
  if (!TouchManager::touchEvents.empty()) return;
  // The flag limits this to one release per lost press, so idle frames send nothing.
  if (readingTouch) playerManager->DoRelease();
  readingTouch = false;
}

}  // namespace hop
