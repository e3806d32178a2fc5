/*
 * Fires the trampoline's bounce animation and works out the shapes that show where its jump lands.
 * The guides are computed anew from the current transforms on every call and nothing is kept
 * between calls, so they follow a pad or a destination that has been moved.
 */
#include "game/racers/Trampoline.h"

#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/physics/Physics.h"

namespace hop {

namespace {

constexpr float kGuideRayLength = 3;
// A destination needs floor within this distance below it.
constexpr float kFloorRayLength = 1;
constexpr float kNoFloorSphereRadius = 1;

}  // namespace

void Trampoline::DoJump() { animator->SetTrigger(AnimationName(Jump)); }

std::vector<GuideShape> Trampoline::Guides() const {
  std::vector<GuideShape> shapes;
  if (!jumpDestination) return shapes;
  const GameParameters& parameters = GameParameters::Instance();
  const Transform& destination = *jumpDestination;
  const Vector3 landing = destination.position();
  shapes.push_back(
      {GuideShape::Kind::Line, transform().position(), landing, 0, parameters.colorTrampolineLine});
  shapes.push_back({GuideShape::Kind::Line, landing, landing + destination.up() * kGuideRayLength, 0,
                    parameters.colorDestinationUp});
  shapes.push_back({GuideShape::Kind::Line, landing, landing + destination.forward() * kGuideRayLength, 0,
                    parameters.colorDestinationForward});
  // The ray runs along the destination's own down axis, not the world's, so a tilted destination
  // is tested along its tilt. Only a miss adds the sphere, as a fourth shape.
  if (!Physics::Raycast(landing, -destination.up(), kFloorRayLength, LayerManager::Instance().floorMask))
    shapes.push_back({GuideShape::Kind::Sphere, landing, landing, kNoFloorSphereRadius,
                      parameters.colorJumpDestinationNoFloor});
  return shapes;
}

}  // namespace hop
