// Marks a checkpoint volume: a racer crossing it records where it would be
// put back. The racer recognises the volume by its tag "Checkpoint"; this
// component carries nothing.
#pragma once
#include "platform/core/Object.h"

namespace hop {

class Checkpoint : public Behaviour {};

}  // namespace hop
