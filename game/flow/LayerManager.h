// The physics layer masks the game's queries look at, authored in
// content/LayerManager.json (each mask a list of layer numbers or a number).
#pragma once
#include <cstdint>

#include "platform/core/Resources.h"

namespace hop {

class LayerManager : public DataAsset<LayerManager> {
 public:
  static constexpr const char* kResourceName = "LayerManager";

  std::int32_t floorMask = 1 << 8;
  std::int32_t collectableMask = 1 << 9;
  std::int32_t playerMask = 1 << 10;
  std::int32_t worldLimitsMask = 1 << 11;

  void ReadFrom(const JsonFields& fields);
};

}  // namespace hop
