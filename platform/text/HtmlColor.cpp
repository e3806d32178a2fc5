/*
 * Turns text into a colour along two paths chosen by the first character. Without a '#' the text
 * is lower-cased and looked up in a fixed table; with one, its digits are checked for count and
 * kind before they are read. Both paths end in Channel, which scales a byte to the float range
 * 0..1.
 */
#include "platform/text/HtmlColor.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace hop {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

constexpr NamedColor kNames[] = {
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

// The -1 for other characters lets ParseHtmlColor reject the text before it does arithmetic on its
// digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float Channel(int byte) { return static_cast<float>(byte) / 255.0f; }

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedColor& named : kNames)
      if (named.name == lower)
        return Color{Channel((named.rgb >> 16) & 0xFF), Channel((named.rgb >> 8) & 0xFF),
                     Channel(named.rgb & 0xFF), 1.0f};
    return std::nullopt;
  }
  std::string_view digits = text.substr(1);
  const std::size_t size = digits.size();
  if (size != 3 && size != 4 && size != 6 && size != 8) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return HexValue(c) >= 0; }))
    return std::nullopt;
  // Short forms repeat each digit ("#F80" is "#FF8800").
  const bool shortForm = size <= 4;
  // Reads channel number `index`. 17 is 0x11, so multiplying by it repeats a short digit: '8'
  // gives 8 * 17 = 136, which is 0x88.
  auto channel = [&](std::size_t index) {
    if (shortForm) return Channel(HexValue(digits[index]) * 17);
    return Channel(HexValue(digits[index * 2]) * 16 + HexValue(digits[index * 2 + 1]));
  };
  const bool hasAlpha = size == 4 || size == 8;
  return Color{channel(0), channel(1), channel(2), hasAlpha ? channel(3) : 1.0f};
}

}  // namespace hop
