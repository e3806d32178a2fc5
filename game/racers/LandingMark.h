// The mark on the floor where the main player's hop ends: where the racer
// stops when the finger lifts now, and where the floor under it is looked
// for. While the racer stands it shows where its next hop would end. It is
// drawn in a warning colour where no floor is under it (over a gap or past
// an open edge), so lifting the finger, or walking on, is a choice the
// player sees.
#pragma once
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/maths/Math.h"

namespace hop {

class PlayerManager;

class LandingMark : public Behaviour {
 public:
  // The racer whose hop is marked.
  Handle<PlayerManager> racer;
  // Whether the mark's spot has no floor under it (read by the look).
  bool open = false;

  // How far ahead of a racer at hop phase `phase` its hop is checked for
  // floor: from `phase` to the phase where the check begins, or, past it,
  // on to the next hop's. `hopDistance` is how far a whole hop carries it.
  static float AheadAt(float phase, bool walking, float hopDistance);

  // Places the mark for the racer's state now (the racer calls it after its
  // motion each frame); hidden while the racer flies, falls or is not racing.
  void Place();

 private:
  // The seconds of a hop, known once the racer has hopped.
  float hopSeconds_ = 0;
};

}  // namespace hop
