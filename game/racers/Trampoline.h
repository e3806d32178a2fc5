// A trampoline of a level: a racer's model touching it is carried to
// `jumpDestination` in a trampoline jump, while the trampoline plays its own
// "jump" animation. Its guides show a level designer where a jump lands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/anim/AnimationName.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class AnimationStateMachine;

// One shape of a designer guide: a segment from `from` to `to`, or a solid
// sphere of `radius` at `from`.
struct GuideShape {
  enum class Kind { Line, Sphere };
  Kind kind = Kind::Line;
  Vector3 from{0, 0, 0};
  Vector3 to{0, 0, 0};
  float radius = 0;
  Color color{1, 1, 1, 1};
};

class Trampoline : public Behaviour {
 public:
  // Authored: where the racer lands, and the orientation it turns to.
  Handle<Transform> jumpDestination;
  // Authored: the trampoline's own animation.
  Handle<AnimationStateMachine> animator;

  static constexpr std::int32_t Jump = AnimationName("jump").id();

  // Plays the trampoline's jump animation.
  void DoJump();

  // The line to the destination, the destination's up and forward rays, and
  // a sphere when no floor lies under the destination. None without a
  // destination.
  std::vector<GuideShape> Guides() const;
};

}  // namespace hop
