/*
 * Converts four JSON fields into 32-bit layer masks, each given as a number or as a list of
 * layers. The masks are assigned in turn, so a bad field throws and leaves it and the later ones
 * unchanged.
 */
#include "game/flow/LayerManager.h"

#include <limits>

namespace hop {
namespace {
std::int32_t ReadMask(const JsonFields& f, const char* field) {
  // An absent field becomes a null value, which fails the list check below and is reported like a
  // wrong type.
  const Json& v = f.json().contains(field) ? f.json().at(field) : Json();
  if (v.is_number_integer()) {
    // A 32-bit mask, written either as its unsigned value or as a signed one.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= 0xFFFFFFFFu
                          : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min();
    if (!fits) throw ContentError(f.where() + ": field '" + field + "' is not a 32-bit mask");
    // Both spellings keep the same bits: -1 and 4294967295 each set all 32.
    return static_cast<std::int32_t>(v.is_number_unsigned()
                                         ? static_cast<std::uint32_t>(v.get<std::uint64_t>())
                                         : static_cast<std::uint32_t>(v.get<std::int64_t>()));
  }
  if (!v.is_array())
    throw ContentError(f.where() + ": field '" + field + "' must be a list of layers (0..31)");
  f.Count(field);  // bounded like every list
  std::uint32_t mask = 0;
  for (const Json& layer : v) {
    if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
      throw ContentError(f.where() + ": field '" + field + "' holds a layer outside 0..31");
    // Layers 8 and 10 give 256 + 1024 = 1280. Repeated layers change nothing, and an empty list
    // gives 0.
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
