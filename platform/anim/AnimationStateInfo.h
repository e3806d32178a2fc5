// What one layer of an animation state machine reports about a state it is
// playing. Normalized time is playing time divided by the state's length: a
// looping state grows past 1, 2, ... while it repeats; a non-looping state
// stops at 1. A default record stands for no state: no name, no tag, time 0.
#pragma once
#include <cstdint>

#include "platform/anim/AnimationName.h"

namespace hop {

struct AnimationStateInfo {
  bool exists = false;
  std::int32_t nameId = 0;
  std::int32_t tagId = 0;
  float normalizedTime = 0;
  float length = 0;  // seconds of one play at speed 1
  bool loop = false;

  bool IsName(AnimationName name) const { return exists && name.id() == nameId; }
  bool IsTag(AnimationName tag) const { return exists && tag.id() == tagId; }
};

}  // namespace hop
