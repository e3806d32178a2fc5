// An obstacle volume on the course. A racer touching it fires it; a one-use
// obstacle fires once per race and is armed again at race set-up. Firing has
// no effect on the racer; a fired one is only drawn spent (see SceneLook).
#pragma once
#include "platform/core/Object.h"

namespace hop {

class Obstacle : public Behaviour {
 public:
  // A one-use obstacle that has fired this race; the racer skips it.
  bool alreadyFired = false;
  bool isOneUse = false;
  // The game time it fired at, so its look can drop it over a moment.
  double firedTime = 0;

  virtual void Activate();
  // Arms the obstacle for a new race.
  virtual void Setup();
};

}  // namespace hop
