// One level: its spawn points, its exit, the first node of its AI guide
// graph; prepares the level's coins and obstacles for a race.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class HelpAIPoint;

class LevelManager : public Behaviour {
 public:
  Handle<HelpAIPoint> startingPoint;
  // Entry 0 for the main player, entry i for racer i of the race director.
  std::vector<Handle<Transform>> listSpawns;
  Handle<Transform> exitZone;
  Handle<Transform> selfieCamPosition;
  // The course's name as the player reads it, and its tier of difficulty
  // (1 the easiest): the player's level chooses the tier raced.
  std::string courseName;
  std::int32_t tier = 1;
  // Whether the course turns anywhere (a floor laid at an angle to the start).
  bool hasTurn = false;

  // Brings back every coin (inactive ones too) and re-arms the obstacles
  // on active objects.
  void Setup();
};

}  // namespace hop
