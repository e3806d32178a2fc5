// Unicode text helpers: UTF-8 decoding and encoding and the general category
// of a code point. The category table is generated from the Unicode Character
// Database (tools/make_unicode_categories.py) so the same answers hold in the
// native and the browser builds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hop::Unicode {

// The Unicode general categories, by their standard two-letter names.
enum class Category : std::uint8_t {
  Lu,
  Ll,
  Lt,
  Lm,
  Lo,  // letters
  Mn,
  Mc,
  Me,  // marks
  Nd,
  Nl,
  No,  // numbers
  Pc,
  Pd,
  Ps,
  Pe,
  Pi,
  Pf,
  Po,  // punctuation
  Sm,
  Sc,
  Sk,
  So,  // symbols
  Zs,
  Zl,
  Zp,  // separators
  Cc,
  Cf,
  Cs,
  Co,
  Cn,  // other (control, format, surrogate, private use, unassigned)
};

// Stands for a byte sequence that is not valid UTF-8.
inline constexpr char32_t kReplacement = 0xFFFD;

Category GetCategory(char32_t code);
bool IsLetter(char32_t code);
bool IsDecimalDigit(char32_t code);
bool IsSymbol(char32_t code);
bool IsPunctuation(char32_t code);
bool IsSeparator(char32_t code);
// White space as most text libraries count it: separators plus the control
// characters tab, line feed, vertical tab, form feed, carriage return and U+0085.
bool IsWhiteSpace(char32_t code);

// One decoded code point and the bytes it took. An invalid or truncated
// sequence decodes as kReplacement with `valid` false, taking one byte.
struct Decoded {
  char32_t code;
  std::size_t length;
  bool valid;
};
Decoded DecodeAt(std::string_view text, std::size_t offset);

// Whether every byte sequence of the text is valid UTF-8.
bool IsValidUtf8(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by
// kReplacement; valid text comes back unchanged.
std::string ToValidUtf8(std::string_view text);

// ToValidUtf8 for text that enters the game from outside (the command line,
// typed text, files, stored settings): when anything had to be replaced, one
// warning says so, naming `what` (e.g. "the --name argument").
std::string FromOutside(std::string_view text, std::string_view what);

// Appends the UTF-8 form of a code point. Surrogates and values past U+10FFFF
// are not characters and append kReplacement.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace hop::Unicode
