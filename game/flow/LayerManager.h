// The physics layer masks the game's queries look at, authored in
// content/LayerManager.json (each mask a list of layer numbers or a number).
#pragma once
#include <cstdint>

#include "platform/core/Resources.h"

namespace hop {

// Physics layers the level content and the racers live on.
namespace Layers {
inline constexpr int kFloor = 8;
inline constexpr int kCollectable = 9;
inline constexpr int kPlayer = 10;
inline constexpr int kWorldLimits = 11;
// Racers shown on the interface (the menu's, the wardrobe's), seen by their
// inset cameras alone.
inline constexpr int kPreview = 12;
// Drawn by the race camera only: no query looks at it and it casts no shadow.
inline constexpr int kGhost = 13;
}  // namespace Layers

class LayerManager : public DataAsset<LayerManager> {
 public:
  static constexpr const char* kResourceName = "LayerManager";

  std::int32_t floorMask = 1 << Layers::kFloor;
  std::int32_t collectableMask = 1 << Layers::kCollectable;
  std::int32_t playerMask = 1 << Layers::kPlayer;
  std::int32_t worldLimitsMask = 1 << Layers::kWorldLimits;

  void ReadFrom(const JsonFields& fields);
};

}  // namespace hop
