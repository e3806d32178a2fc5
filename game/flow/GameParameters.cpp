#include "game/flow/GameParameters.h"

#include "game/common/CollectionExtensions.h"

namespace hop {

std::optional<std::string> GameParameters::GetRandomName() {
  const auto& names = Instance().iaNames;
  if (names.empty()) return std::nullopt;
  return CollectionExtensions::PickRandom(names);
}

void GameParameters::ReadFrom(const JsonFields& f) {
  const std::string mode = f.Read<std::string>("controlType");
  if (mode == "ChangeSpeed")
    controlType = ControlType::ChangeSpeed;
  else if (mode == "ChangePosition")
    controlType = ControlType::ChangePosition;
  else
    throw ContentError(f.where() + ": field 'controlType' must be \"ChangeSpeed\" or \"ChangePosition\"");
  f.Get("moveAutomaticallyForward", moveAutomaticallyForward);
  f.Get("dragSensitivity", dragSensitivity);
  f.Get("speedDrag", speedDrag);
  f.Get("maxDragForce", maxDragForce);
  f.Get("deadzone", deadzone);
  f.Get("speedForward", speedForward);
  f.Get("distanceToWorldLimits", distanceToWorldLimits);
  f.Get("gravity", gravity);
  f.Get("startingFallSpeed", startingFallSpeed);
  f.Get("playerSoftRotationFrames", playerSoftRotationFrames);
  f.Get("jumpAnimationSpeedMultiplier", jumpAnimationSpeedMultiplier);
  f.Get("jumpHeight", jumpHeight);
  f.Get("trampolineJumpHeight", trampolineJumpHeight);
  f.Get("jumpHeightCurve", jumpHeightCurve);
  f.Get("moveForwardCurve", moveForwardCurve);
  f.Get("trampolineJumpDuration", trampolineJumpDuration);
  f.Get("gameOverHeight", gameOverHeight);
  f.Get("maxCollectablesForCamera", maxCollectablesForCamera);
  f.Get("rotateCameraOnTrampolineJumps", rotateCameraOnTrampolineJumps);
  f.Get("reboundExternalForce", reboundExternalForce);
  f.Get("factorBrakeExternalForce", factorBrakeExternalForce);
  f.Get("iaSpeedX", iaSpeedX);
  f.Get("iaInitTime", iaInitTime);
  f.Get("iaNames", iaNames);
  f.Maybe("colorTrampolineLine", colorTrampolineLine);
  f.Maybe("colorDestinationUp", colorDestinationUp);
  f.Maybe("colorDestinationForward", colorDestinationForward);
  f.Maybe("colorJumpDestinationNoFloor", colorJumpDestinationNoFloor);
}

}  // namespace hop
