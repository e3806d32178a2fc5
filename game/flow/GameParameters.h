// Every gameplay constant, authored in content/GameParameters.json and read
// at every use. The drag gains are also changed at run time (tuning menu,
// in-race slider); those writes last for the rest of the run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/maths/Curve.h"

namespace hop {

class GameParameters : public DataAsset<GameParameters> {
 public:
  static constexpr const char* kResourceName = "GameParameters";

  enum class ControlType : std::int32_t { ChangeSpeed = 0, ChangePosition = 1 };

  ControlType controlType = ControlType::ChangePosition;
  bool moveAutomaticallyForward = false;
  float dragSensitivity = 1;
  float speedDrag = 1;
  float maxDragForce = 1;
  float deadzone = 0;
  float speedForward = 8;
  float distanceToWorldLimits = 0.5f;
  float gravity = -30;
  float startingFallSpeed = -2;
  std::int32_t playerSoftRotationFrames = 8;
  float jumpAnimationSpeedMultiplier = 1;
  float jumpHeight = 1;
  float trampolineJumpHeight = 4;
  Curve jumpHeightCurve = Curve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
  Curve moveForwardCurve = Curve({{0, 1, 0, 0}, {1, 1, 0, 0}});
  float trampolineJumpDuration = 1;
  float gameOverHeight = -10;
  std::int32_t maxCollectablesForCamera = 20;
  bool rotateCameraOnTrampolineJumps = false;
  float reboundExternalForce = 0;
  float factorBrakeExternalForce = 1;
  float iaSpeedX = 1;
  float iaInitTime = 1;
  // The same on the first race after launch, which teaches: long enough
  // that the tutorial hand stays on screen a while after the loading veil,
  // since the first opponent to set off takes it away.
  float iaInitTimeFirstRace = 3;
  // Each opponent's profile, drawn per race: a tempo (how much quicker than
  // the shipped pace it hops and walks, in the same hop lengths, so it
  // lands where every walker lands) and a skill (the chance it takes the
  // likeliest way at a fork, a shortcut's pad included, rather than drawing
  // one). Both rise with the opponents' tier. All zero: every opponent
  // walks at the shipped pace and draws every fork.
  float iaTempoMin = 0;
  float iaTempoMax = 0;
  float iaTempoPerTier = 0;
  // When it has an entry for the tier: the tier's tempo range is shifted
  // so that its top is this, in place of iaTempoPerTier's rise (a longer
  // course gives the same tempo a larger lead, so a tier's tempo need not
  // rise with it).
  std::vector<float> iaTempoMaxByTier;
  float iaSkillMin = 0;
  float iaSkillMax = 0;
  float iaSkillPerTier = 0;
  // The opponents' tier is the course's tier less one (tier 1 courses give
  // tier 0 opponents); with iaTierFromCourse off it is one more every
  // iaLevelsPerTier of the player's levels. Either way at most iaMaxTier.
  bool iaTierFromCourse = false;
  std::int32_t iaLevelsPerTier = 6;
  std::int32_t iaMaxTier = 5;
  std::vector<std::string> iaNames;
  // Every race's level drawn uniformly from all levels, repeats allowed,
  // instead of from the shuffle bag of the tier the player has reached.
  bool uniformLevelDraw = false;
  Color colorTrampolineLine{1, 1, 0, 1};
  Color colorDestinationUp{0, 1, 0, 1};
  Color colorDestinationForward{0, 0, 1, 1};
  Color colorJumpDestinationNoFloor{1, 0, 0, 1};

  // One of `iaNames` chosen uniformly; an empty list gives no name.
  static std::optional<std::string> GetRandomName();

  void ReadFrom(const JsonFields& fields);
};

}  // namespace hop
