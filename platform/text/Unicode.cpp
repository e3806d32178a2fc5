/*
 * Classifies code points by a binary search in a table of runs, and converts between code points
 * and UTF-8 bytes. The category tests compare the result with a stretch of the Category enum.
 * Checking and repairing text both walk it through DecodeAt and move on by the length it reports,
 * which is at least one byte, so the walks end.
 */
#include "platform/text/Unicode.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Log.h"

namespace hop::Unicode {
namespace {

// Covers the code points from `start` up to the start of the next run.
struct Run {
  char32_t start;
  Category category;
};

using C = Category;
// The runs must be sorted by start for the binary search, and the first must start at 0, or
// std::prev in GetCategory would step before the array.
constexpr Run kRuns[] = {
#include "platform/text/UnicodeCategories.inc"
};

}  // namespace

Category GetCategory(char32_t code) {
  if (code > 0x10FFFF) return Category::Cn;
  // The last run starting at or before the code point holds it.
  auto next = std::upper_bound(std::begin(kRuns), std::end(kRuns), code,
                               [](char32_t c, const Run& run) { return c < run.start; });
  return std::prev(next)->category;
}

bool IsLetter(char32_t code) {
  Category c = GetCategory(code);
  // Relies on the order of the enumerators, as the other range tests do: moving one or inserting
  // another between these changes the answer.
  return c >= Category::Lu && c <= Category::Lo;
}

bool IsDecimalDigit(char32_t code) { return GetCategory(code) == Category::Nd; }

bool IsSymbol(char32_t code) {
  Category c = GetCategory(code);
  return c >= Category::Sm && c <= Category::So;
}

bool IsPunctuation(char32_t code) {
  Category c = GetCategory(code);
  return c >= Category::Pc && c <= Category::Po;
}

bool IsSeparator(char32_t code) {
  Category c = GetCategory(code);
  return c >= Category::Zs && c <= Category::Zp;
}

bool IsWhiteSpace(char32_t code) {
  return (code >= 0x09 && code <= 0x0D) || code == 0x85 || IsSeparator(code);
}

// `offset` must be less than the size of the text, since the lead byte is read without a check.
Decoded DecodeAt(std::string_view text, std::size_t offset) {
  constexpr Decoded kInvalid{kReplacement, 1, false};
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t code;
  // The lowest code point that needs this many bytes. The bytes C0 80 decode to 0, which is below
  // 0x80, so they are refused as overlong.
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return kInvalid;
  }
  // Must come before the loop, which would otherwise read past the end of a sequence that is cut
  // short.
  if (offset + length > text.size()) return kInvalid;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return kInvalid;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not UTF-8.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kInvalid;
  return {code, length, true};
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    if (!d.valid) return false;
    at += d.length;
  }
  return true;
}

std::string ToValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = DecodeAt(text, at);
    if (d.valid)
      out.append(text.substr(at, d.length));
    else
      AppendUtf8(out, kReplacement);
    // A bad sequence moves on by a single byte, so a text ending in the cut-off pair E2 82 gets
    // two replacements.
    at += d.length;
  }
  return out;
}

std::string FromOutside(std::string_view text, std::string_view what) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string valid = ToValidUtf8(text);
  Log::Warning(std::string(what) + " is not valid UTF-8; each byte that is not is read as U+FFFD");
  return valid;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace hop::Unicode
