/*
 * Fills the gameplay constants from their JSON fields and draws opponents' names from the list
 * read there. Reading writes straight into the members, one field after another, so a ContentError
 * thrown part way leaves the earlier fields already changed. The numeric limits stand beside each
 * field's name, and a new constant needs its own line here to be read from the content at all.
 */
#include "game/flow/GameParameters.h"

#include "game/common/CollectionExtensions.h"

namespace hop {

// The list is tested before the draw, so PickRandom is never given an empty one. The name returned
// is a copy and stays in the list, so two calls can give the same name.
std::optional<std::string> GameParameters::GetRandomName() {
  const auto& names = Instance().iaNames;
  if (names.empty()) return std::nullopt;
  return CollectionExtensions::PickRandom(names);
}

// Every number has a range: beyond it the race cannot be played (a
// sixty-second jump, a zero coin count to divide by) or the arithmetic
// leaves the finite numbers.
void GameParameters::ReadFrom(const JsonFields& f) {
  // The match is exact, capitals included: "changespeed" is refused. This check comes first, so a
  // bad mode throws before any other field has been written.
  const std::string mode = f.Read<std::string>("controlType");
  if (mode == "ChangeSpeed")
    controlType = ControlType::ChangeSpeed;
  else if (mode == "ChangePosition")
    controlType = ControlType::ChangePosition;
  else
    throw ContentError(f.where() + ": field 'controlType' must be \"ChangeSpeed\" or \"ChangePosition\"");
  f.Get("moveAutomaticallyForward", moveAutomaticallyForward);
  f.Get("dragSensitivity", dragSensitivity, 0.0f, 1000.0f);
  f.Get("speedDrag", speedDrag, 0.0f, 100000.0f);
  f.Get("maxDragForce", maxDragForce, 0.0f, 10000.0f);
  f.Get("deadzone", deadzone, 0.0f, 1.0f);
  f.Get("speedForward", speedForward, 0.0f, 1000.0f);
  f.Get("distanceToWorldLimits", distanceToWorldLimits, 0.0f, 100.0f);
  // Gravity and the starting fall speed take either sign, because downward is negative here: the
  // defaults are -30 and -2, which a lower limit of 0 would refuse.
  f.Get("gravity", gravity, -10000.0f, 10000.0f);
  f.Get("startingFallSpeed", startingFallSpeed, -10000.0f, 10000.0f);
  f.Get("playerSoftRotationFrames", playerSoftRotationFrames, 1, 1000);
  f.Get("jumpAnimationSpeedMultiplier", jumpAnimationSpeedMultiplier, 0.0f, 100.0f);
  f.Get("jumpHeight", jumpHeight, 0.0f, 1000.0f);
  f.Get("trampolineJumpHeight", trampolineJumpHeight, 0.0f, 1000.0f);
  f.Get("jumpHeightCurve", jumpHeightCurve);
  f.Get("moveForwardCurve", moveForwardCurve);
  f.Get("trampolineJumpDuration", trampolineJumpDuration, 0.01f, 60.0f);
  f.Get("gameOverHeight", gameOverHeight, -100000.0f, 100000.0f);
  f.Get("maxCollectablesForCamera", maxCollectablesForCamera, 1, 100000);
  f.Get("rotateCameraOnTrampolineJumps", rotateCameraOnTrampolineJumps);
  f.Get("reboundExternalForce", reboundExternalForce, -10000.0f, 10000.0f);
  f.Get("factorBrakeExternalForce", factorBrakeExternalForce, 0.0f, 10000.0f);
  f.Get("iaSpeedX", iaSpeedX, 0.0f, 100000.0f);
  f.Get("iaInitTime", iaInitTime, 0.0f, 60.0f);
  f.Maybe("iaInitTimeFirstRace", iaInitTimeFirstRace, 0.0f, 60.0f);
  f.Maybe("iaTempoMin", iaTempoMin, -0.5f, 0.5f);
  f.Maybe("iaTempoMax", iaTempoMax, -0.5f, 0.5f);
  // The rise per tier starts at 0, so a higher tier cannot slow the opponents through it, while
  // the tempo limits above may be negative.
  f.Maybe("iaTempoPerTier", iaTempoPerTier, 0.0f, 0.2f);
  f.Maybe("iaSkillMin", iaSkillMin, 0.0f, 1.0f);
  f.Maybe("iaSkillMax", iaSkillMax, 0.0f, 1.0f);
  f.Maybe("iaSkillPerTier", iaSkillPerTier, 0.0f, 1.0f);
  // Without this field the list keeps what it held, empty by default, and iaTempoPerTier's rise
  // applies.
  if (f.Has("iaTempoMaxByTier")) {
    f.Count("iaTempoMaxByTier");  // bounded like every list
    f.Get("iaTempoMaxByTier", iaTempoMaxByTier);
    // The test is written as "not inside the range" so that NaN is refused too: every comparison
    // with NaN is false, and the negation turns that into a throw. Both ends are allowed, so 0.5
    // passes and 0.6 throws.
    for (const float top : iaTempoMaxByTier)
      if (!(top >= -0.5f && top <= 0.5f))
        throw ContentError(f.where() + ": field 'iaTempoMaxByTier' must hold numbers from -0.5 to 0.5");
  }
  f.Maybe("iaTierFromCourse", iaTierFromCourse);
  // At least 1, since a tier is gained every so many levels; the highest tier below may be 0,
  // which holds the opponents at tier 0.
  f.Maybe("iaLevelsPerTier", iaLevelsPerTier, 1, 100000);
  f.Maybe("iaMaxTier", iaMaxTier, 0, 1000);
  f.Count("iaNames");  // bounded like every list
  f.Get("iaNames", iaNames);
  f.Maybe("uniformLevelDraw", uniformLevelDraw);
  f.Maybe("colorTrampolineLine", colorTrampolineLine);
  f.Maybe("colorDestinationUp", colorDestinationUp);
  f.Maybe("colorDestinationForward", colorDestinationForward);
  f.Maybe("colorJumpDestinationNoFloor", colorJumpDestinationNoFloor);
}

}  // namespace hop
