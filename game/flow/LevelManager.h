// One level: its spawn points, its exit and the first AI guide point, on the
// level's root object. Set up for every race played on it.
#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace hop {

class HelpAIPoint;

class LevelManager : public Behaviour {
 public:
  // First node of the level's AI guide-point graph.
  Handle<HelpAIPoint> startingPoint;
  // Entry 0 for the main player, entry i for racer i; entry 0's z is also
  // the zero of the progress bar.
  std::vector<Handle<Transform>> listSpawns;
  // Its z is the end of the progress bar.
  Handle<Transform> exitZone;
  Handle<Transform> selfieCamPosition;  // authored; nothing reads it

  // Brings back every coin (inactive ones included) and resets the
  // obstacles on active objects.
  void Setup();
};

}  // namespace hop
