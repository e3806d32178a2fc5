#include "game/racers/LandingMark.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/flow/GameParameters.h"
#include "game/flow/LayerManager.h"
#include "game/racers/PlayerAnimator.h"
#include "game/racers/PlayerManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace hop {

namespace {

// The floor check begins at this hop phase (as the racer's motion has it).
constexpr float kCheckPhase = 0.95f;
// Steps of the curve's sum over a stretch of the hop.
constexpr int kSumSteps = 24;
// The mark's floor check, as the racer's own: from this far above, this far down.
constexpr float kCheckRise = 1.0f;
constexpr float kCheckLength = 1.1f;
// The mark lies this far above the floor it is over, so it is never hidden in it.
constexpr float kLift = 0.03f;

// The share of a whole hop's distance covered from phase a to b (a <= b).
float Share(const Curve& curve, float a, float b) {
  if (b <= a) return 0;
  float sum = 0, whole = 0;
  for (int i = 0; i < kSumSteps; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / kSumSteps;
    sum += curve.Evaluate(a + (b - a) * t);
    whole += curve.Evaluate(t);
  }
  return whole > 0 ? sum * (b - a) / whole : 0;
}

}  // namespace

float LandingMark::AheadAt(float phase, bool walking, float hopDistance) {
  const Curve& curve = GameParameters::Instance().moveForwardCurve;
  if (!walking) return hopDistance * Share(curve, 0, kCheckPhase);
  if (phase < kCheckPhase) return hopDistance * Share(curve, phase, kCheckPhase);
  return hopDistance * (Share(curve, phase, 1) + Share(curve, 0, kCheckPhase));
}

void LandingMark::Place() {
  if (!racer) return;
  PlayerManager& me = *racer;
  const GameParameters& parameters = GameParameters::Instance();
  const bool racing = GameManager::instance && GameManager::instance->gameState == GameState::Game &&
                      me.statePlayer == PlayerManager::StatePlayer::Movement && me.playerAnimator &&
                      me.playerAnimator->animator;
  if (racing && parameters.jumpAnimationSpeedMultiplier > 0) {
    const float length = me.playerAnimator->CurrentJumpLength();
    if (length > 0) hopSeconds_ = length / parameters.jumpAnimationSpeedMultiplier;
  }
  const bool shown = racing && !me.jumping && !me.falling && hopSeconds_ > 0;
  if (auto renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(shown);
  if (!shown) return;

  // A hop's distance: the mean of the forward curve over the hop, times the
  // pace and the hop's seconds (a racer's tempo shortens the hop's time as
  // much as it quickens its pace).
  const float hopDistance = parameters.speedForward * hopSeconds_ * Share(parameters.moveForwardCurve, 0, 1);
  const float phase = me.playerAnimator->CurrentJumpPhase();
  const float ahead = AheadAt(phase, me.IsMoving, hopDistance);
  const Transform& body = me.transform();
  Vector3 spot = body.position() + body.forward() * ahead;
  RaycastHit hit;
  open = !Physics::Raycast(spot + Vec::kUp * kCheckRise, -Vec::kUp, kCheckLength,
                           LayerManager::Instance().floorMask, &hit);
  spot.y = (open ? body.position().y : hit.point.y) + kLift;
  transform().SetPosition(spot);
  transform().SetRotation(body.rotation());
}

}  // namespace hop
