#include "game/input/PlayerInput.h"

#include <cmath>
#include <string>

#include "game/common/MathUtil.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/input/TouchManager.h"
#include "game/racers/PlayerManager.h"
#include "platform/core/Errors.h"
#include "platform/input/Screen.h"

namespace hop {

namespace {

bool InState(GameState state) { return GameManager::instance->gameState == state; }

// Subscribes one of the component's operations under its name; a listener
// whose component has been destroyed fails instead of touching freed memory.
void Listen(TouchEvent& list, PlayerInput& input, const char* name,
            void (PlayerInput::*operation)(const Touch&)) {
  list.Add(&input, name, [self = Handle<PlayerInput>(input), operation](const Touch& touch) {
    ((*self).*operation)(touch);
  });
}

}  // namespace

void PlayerInput::Setup(PlayerManager& player) {
  playerManager = Handle<PlayerManager>(player);
  Listen(TouchManager::OnBeganTouch, *this, "OnBeganTouch", &PlayerInput::OnBeganTouch);
}

void PlayerInput::StopInput() { TouchManager::OnBeganTouch.Remove(this, "OnBeganTouch"); }

void PlayerInput::OnDestroyed() {
  StopInput();
  for (auto& [id, finger] : TouchManager::touchEvents) {
    finger.OnMovedTouch.Remove(this, "OnMovedTouch");
    finger.OnStationaryTouch.Remove(this, "OnStationaryTouch");
    finger.OnCanceledTouch.Remove(this, "OnFinishTouch");
    finger.OnEndedTouch.Remove(this, "OnFinishTouch");
  }
}

void PlayerInput::OnBeganTouch(const Touch& touch) {
  // A touch after the race is over, or a second finger, is ignored for its whole life.
  if (InState(GameState::GameOver) || readingTouch) return;
  readingTouch = true;
  TouchEvents& finger = TouchManager::touchEvents.at(touch.fingerId);
  Listen(finger.OnMovedTouch, *this, "OnMovedTouch", &PlayerInput::OnMovedTouch);
  Listen(finger.OnStationaryTouch, *this, "OnStationaryTouch", &PlayerInput::OnStationaryTouch);
  Listen(finger.OnCanceledTouch, *this, "OnFinishTouch", &PlayerInput::OnFinishTouch);
  Listen(finger.OnEndedTouch, *this, "OnFinishTouch", &PlayerInput::OnFinishTouch);
  drag = Vector2(0, 0);
  dragInput = Vector2(0, 0);
  dragStartPosition = touch.position;
  playerManager->DoPress();
}

void PlayerInput::OnMovedTouch(const Touch& touch) {
  if (InState(GameState::Game)) ProcessDrag(touch.position);
}

void PlayerInput::OnStationaryTouch(const Touch& touch) {
  if (InState(GameState::Game)) ProcessDrag(touch.position);
}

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
      // The change of the finger offset since the previous step.
      const Vector2 previous = drag;
      drag = dragInput;
      playerManager->DoDrag((dragInput - previous) * parameters.speedDrag);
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
  if (readingTouch) playerManager->DoRelease();
  readingTouch = false;
}

}  // namespace hop
