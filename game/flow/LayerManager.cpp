#include "game/flow/LayerManager.h"

namespace hop {
namespace {
std::int32_t ReadMask(const JsonFields& f, const char* field) {
  const Json& v = f.json().contains(field) ? f.json().at(field) : Json();
  if (v.is_number_integer()) return v.get<std::int32_t>();
  if (!v.is_array())
    throw ContentError(f.where() + ": field '" + field + "' must be a list of layers (0..31)");
  std::uint32_t mask = 0;
  for (const Json& layer : v) {
    if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
      throw ContentError(f.where() + ": field '" + field + "' holds a layer outside 0..31");
    mask |= 1u << layer.get<int>();
  }
  return static_cast<std::int32_t>(mask);
}
}  // namespace

void LayerManager::ReadFrom(const JsonFields& f) {
  floorMask = ReadMask(f, "floorMask");
  collectableMask = ReadMask(f, "collectableMask");
  playerMask = ReadMask(f, "playerMask");
  worldLimitsMask = ReadMask(f, "worldLimitsMask");
}

}  // namespace hop
