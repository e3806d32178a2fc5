// The menu's racer waiting for the race: small hops on the spot, squashing
// as it lands, its shadow shrinking under it while it is up. Driven by game
// time alone, so a paused game holds it still and every frame rate shows
// the same pose at the same moment. The racer's rectangle pivots at its
// feet, so the squash keeps them on the ground.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class IdleHop : public Behaviour {
 public:
  Handle<Transform> racer;
  Handle<Transform> shadow;  // optional
  float period = 1.4f;       // seconds of one hop and its rest
  float height = 22;         // the hop's top, in the parent's reference units
  float squash = 0.08f;      // the landing's widening (and flattening), as a fraction

  // The racer's lift (reference units) and x and y scales at `seconds` into the loop.
  struct Pose {
    float lift;
    float scaleX, scaleY;
  };
  Pose PoseAt(float seconds) const;

  void OnEnabled() override;
  void OnFrame() override;

 private:
  void Apply();
  float seconds_ = 0;
};

}  // namespace hop
