// Checks a TrueType file before the glyph rasteriser reads it. The rasteriser
// follows the file's offsets and counts without checking them, so every
// structure it reads is checked here first, with bounds-checked reads: the
// table directory, the character map it picks, the glyph locations, each
// glyph's outline (and a compound glyph's parts: no cycle, a bounded depth
// and size), the metrics and the kerning tables (kern, and GPOS pair
// adjustments). A file that passes can be read without reaching outside it.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace hop {

// Why `file` cannot be read safely as a TrueType font; empty when it can.
std::string CheckTrueType(std::span<const std::uint8_t> file);

}  // namespace hop
