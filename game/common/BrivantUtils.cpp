/*
 * Converts between text and values: colours, vectors, floats, escaped strings, random words and
 * MD5 digests. Number parsing goes through one strict, locale-independent reader, and malformed
 * numbers or escapes end in ParseError, while an unreadable colour gives transparent black.
 * Decoding a string takes two passes, where the second reads the output of the first; both write
 * through a small UTF-16 joiner that holds a high surrogate until its partner arrives. Float
 * printing first finds the shortest digits that read back exactly, then places the decimal point.
 */
#include "game/common/BrivantUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include "game/common/MathUtil.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "platform/net/WebRequest.h"
#include "platform/physics/KinematicBody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/storage/Settings.h"
#include "platform/text/HtmlColor.h"
#include "platform/text/Unicode.h"

namespace hop {
namespace {

std::string_view Trim(std::string_view text) {
  // The range from \t to \r covers tab, line feed, vertical tab, form feed and carriage return.
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number with "." as the decimal mark, surrounding white space
// allowed; anything else (including out-of-range values) throws ParseError.
float ParseInvariantFloat(std::string_view text) {
  std::string_view number = Trim(text);
  std::istringstream in{std::string(number)};
  // The classic locale keeps "." as the decimal mark and allows no digit grouping, whatever the
  // program's global locale is.
  in.imbue(std::locale::classic());
  float value = 0;
  in >> value;
  // fail() has to be tested before peek(): a number that ends the text already sets the
  // end-of-file flag, and peek() on such a stream sets the fail flag too. The peek rejects
  // trailing text, as in "1.5x".
  if (number.empty() || in.fail() || in.peek() != std::char_traits<char>::eof())
    throw ParseError("'" + std::string(text) + "' is not a decimal number");
  return value;
}

// Writes two digits per byte, high half first, so 0x0A becomes "0A" and keeps its leading zero.
std::string ToHex(std::span<const std::uint8_t> bytes, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 0xF];
  }
  return text;
}

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit; ReadHex turns the -1 into a
// ParseError.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Compares plain ranges instead of asking the C locale, so the bytes of a multi-byte UTF-8
// character never count as letters here.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads `count` hexadecimal digits at text[at]; throws ParseError when any is not one.
unsigned ReadHex(std::string_view text, std::size_t at, std::size_t count) {
  // Checked before the loop, which indexes text without a bounds test of its own.
  if (at + count > text.size())
    throw ParseError("escape in '" + std::string(text) + "' needs " + std::to_string(count) + " hex digits");
  unsigned value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int digit = HexDigit(text[at + i]);
    if (digit < 0)
      throw ParseError("'" + std::string(text.substr(at, count)) + "' in '" + std::string(text) +
                       "' is not a hexadecimal number");
    // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31. The
    // callers ask for two or four digits, which fit an unsigned.
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// Appends UTF-16 code units, pairing surrogates into one character. A lone
// surrogate is not a character and throws ParseError.
class Utf16Writer {
 public:
  explicit Utf16Writer(std::string& out) : out_(out) {}
  void Put(unsigned unit) {
    if (high_ != 0) {
      if (unit < 0xDC00 || unit > 0xDFFF) throw ParseError("unpaired surrogate \\u" + Hex(high_));
      // Each half carries ten bits. For D83D DE00: 0x3D << 10 is 0xF400, the low half adds 0x200,
      // and with 0x10000 the result is U+1F600.
      Unicode::AppendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      throw ParseError("unpaired surrogate \\u" + Hex(unit));
    } else {
      Unicode::AppendUtf8(out_, unit);
    }
  }
  // Ordinary text between escapes.
  void Append(std::string_view text) {
    // Empty runs must return before Finish: two adjacent escapes have an empty run between them,
    // and checking there would reject a valid surrogate pair.
    if (text.empty()) return;
    Finish();
    out_ += text;
  }
  // Call this once after the last Put or Append; otherwise a high surrogate at the very end would
  // be dropped without an error.
  void Finish() {
    if (high_ != 0) throw ParseError("unpaired surrogate \\u" + Hex(high_));
  }

 private:
  static std::string Hex(unsigned unit) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unit);
    return text;
  }
  std::string& out_;
  // The high surrogate waiting for its low half; 0 means none, which no surrogate can equal.
  unsigned high_ = 0;
};

// Step 1 of DecodeString: a backslash, u or U, then four letters or digits.
std::string ReplaceUnicodeEscapes(std::string_view text) {
  std::string out;
  Utf16Writer writer(out);
  std::size_t copied = 0;
  // Written as i + 6 <= size because size - 6 would wrap around for texts shorter than six
  // characters.
  for (std::size_t i = 0; i + 6 <= text.size(); ++i) {
    if (text[i] != '\\' || (text[i + 1] != 'u' && text[i + 1] != 'U')) continue;
    if (!std::all_of(text.begin() + static_cast<long>(i) + 2, text.begin() + static_cast<long>(i) + 6,
                     IsAsciiAlnum))
      continue;
    writer.Append(text.substr(copied, i - copied));
    writer.Put(ReadHex(text, i + 2, 4));
    // Five here and one from the loop header step over the six characters of the escape.
    i += 5;
    copied = i + 1;
  }
  writer.Append(text.substr(copied));
  writer.Finish();
  return out;
}

bool IsWordCharacter(char c) { return IsAsciiAlnum(c) || c == '_'; }

// Step 2 of DecodeString: backslash escapes as regular-expression text uses them.
std::string Unescape(std::string_view text) {
  std::string out;
  Utf16Writer writer(out);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = text.find('\\', i);
    if (next == std::string_view::npos) next = text.size();
    writer.Append(text.substr(i, next - i));
    if (next == text.size()) break;
    // A backslash needs a character after it; this check also keeps the read of text[next + 1] in
    // range.
    if (next + 1 >= text.size()) throw ParseError("'" + std::string(text) + "' ends with a lone backslash");
    const char c = text[next + 1];
    // From here i is just past the escape letter; cases that take more characters advance it
    // further.
    i = next + 2;
    switch (c) {
      case 'a':
        writer.Put(0x07);
        break;
      case 'b':
        writer.Put(0x08);
        break;
      case 'e':
        writer.Put(0x1B);
        break;
      case 'f':
        writer.Put(0x0C);
        break;
      case 'n':
        writer.Put(0x0A);
        break;
      case 'r':
        writer.Put(0x0D);
        break;
      case 't':
        writer.Put(0x09);
        break;
      case 'v':
        writer.Put(0x0B);
        break;
      case 'x':
        writer.Put(ReadHex(text, i, 2)), i += 2;
        break;
      case 'u':
        writer.Put(ReadHex(text, i, 4)), i += 4;
        break;
      case 'c': {
        // \cX: the control character of letter X.
        if (i >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i])))
          throw ParseError("'\\c' in '" + std::string(text) + "' needs a letter");
        // '@' comes right before 'A' in ASCII, so \cA gives 1 and \cJ or \cj gives 10, a line
        // feed.
        writer.Put(static_cast<unsigned>(std::toupper(static_cast<unsigned char>(text[i])) - '@'));
        ++i;
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          // Up to three octal digits, kept to one byte.
          unsigned value = static_cast<unsigned>(c - '0');
          // \101 gives 1, then 8, then 65, the letter A. Three digits can reach 511, so the mask
          // below turns \777 into 255.
          for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k, ++i)
            value = value * 8 + static_cast<unsigned>(text[i] - '0');
          writer.Put(value & 0xFF);
        } else if (IsWordCharacter(c)) {
          // Unknown letters, digits 8 and 9 and the underscore are refused; a capital U that the
          // first pass left alone ends here as well.
          throw ParseError("unrecognised escape '\\" + std::string(1, c) + "' in '" + std::string(text) +
                           "'");
        } else {
          // Any other escaped character stands for itself (\\, \., \", a UTF-8 lead byte...).
          writer.Append(text.substr(next + 1, 1));
        }
    }
  }
  writer.Finish();
  return out;
}

// Digits and decimal exponent of the shortest "%e" form that reads back as value.
struct ShortestDigits {
  std::string digits;  // no leading zeros, no dot
  int exponent;        // value = 0.d1d2... * 10^(exponent)
};

// Takes a finite value above zero. Nine significant digits, reached at precision 8, identify any
// float, so the loop always finds a match. 1500 fails as "2e+03" and succeeds as "1.5e+03", giving
// digits "15" and exponent 4.
ShortestDigits Shortest(float value) {
  char text[32];
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // text is "d.ddde[+-]XX" (no sign: the value is positive here).
  std::string mantissa(text, std::strchr(text, 'e'));
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  // "%e" puts one digit before the dot while ShortestDigits puts none, hence the + 1.
  return {mantissa, std::atoi(std::strchr(text, 'e') + 1) + 1};
}

}  // namespace

// --- Colours and text ---

std::string BrivantUtils::RGBToHex(const Color& color, bool includeAlpha) {
  // Clamping first keeps the rounded result within a byte; 0.5 becomes 127.5, rounds to 128 and
  // prints as "80".
  auto byte = [](float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
  };
  std::vector<std::uint8_t> bytes{byte(color.r), byte(color.g), byte(color.b)};
  if (includeAlpha) bytes.push_back(byte(color.a));
  return ToHex(bytes, true);
}

// Bad text is not reported: it comes back as black with alpha 0, the same as a colour written that
// way.
Color BrivantUtils::HexToColor(std::string_view text) {
  return ParseHtmlColor(text).value_or(Color{0, 0, 0, 0});
}

Color BrivantUtils::GetColorWithAlpha(const Color& color, float alpha) {
  return {color.r, color.g, color.b, alpha};
}

std::vector<std::string> BrivantUtils::GetLinesFromFile(const std::string& resourceName) {
  const std::string text = Resources::LoadTextFile(resourceName, "txt");
  std::vector<std::string> lines;
  // Empty lines are skipped. After the last line end is text.size(), so adding the length of
  // newLine, which must not be empty, moves start past the limit and ends the loop.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(newLine, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + newLine.size();
  }
  return lines;
}

// Parentheses are dropped only as a pair, and anything after a second comma is ignored: "(1, 2,
// 3)" gives 1 and 2. The space after the comma is trimmed by the number parser.
Vector2 BrivantUtils::StringToVector2(std::string_view text) {
  std::string_view inner = text;
  if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')')
    inner = inner.substr(1, inner.size() - 2);
  const std::size_t comma = inner.find(',');
  if (comma == std::string_view::npos)
    throw ParseError("'" + std::string(text) + "' is not a 2D vector: it needs two numbers separated by ','");
  std::string_view second = inner.substr(comma + 1);
  second = second.substr(0, second.find(','));
  return {ParseInvariantFloat(inner.substr(0, comma)), ParseInvariantFloat(second)};
}

float BrivantUtils::StringToFloat(std::string_view text) {
  std::string pointed(text);
  // Accepts "1,5" as 1.5. A grouped number such as "1,234.5" turns into "1.234.5" and throws
  // ParseError.
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  return ParseInvariantFloat(pointed);
}

std::string BrivantUtils::FloatToString(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Zero is handled before Shortest, which expects a positive value; signbit is needed because -0
  // compares equal to 0.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  std::string text = value < 0 ? "-" : "";
  const ShortestDigits shortest = Shortest(std::fabs(value));
  const std::string& d = shortest.digits;
  const int scale = shortest.exponent;  // digits before the decimal point
  // Plain notation covers scales -3 to 9: 0.0001 has scale -3 and stays plain, 0.00001 becomes
  // "1E-05" and 1000000000 becomes "1E+09".
  if (scale > 9 || scale < -3) {
    // Scientific form: d.dddE+XX with at least two exponent digits.
    text += d.substr(0, 1);
    if (d.size() > 1) text += "." + d.substr(1);
    const int exponent = scale - 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
  }
  // Three plain layouts follow: 0.05 has digits "5" and scale -1, giving "0.05"; 1500 pads "15" to
  // scale 4; 12.5 splits "125" after two digits.
  if (scale <= 0) return text + "0." + std::string(static_cast<std::size_t>(-scale), '0') + d;
  if (static_cast<std::size_t>(scale) >= d.size())
    return text + d + std::string(static_cast<std::size_t>(scale) - d.size(), '0');
  return text + d.substr(0, static_cast<std::size_t>(scale)) + "." +
         d.substr(static_cast<std::size_t>(scale));
}

std::string BrivantUtils::RemoveSpecialCharacters(const std::string& text, bool removeAllSpecialCharacters) {
  auto keep = [&](char32_t c) {
    if (Unicode::IsLetter(c) || Unicode::IsDecimalDigit(c)) return true;
    if (removeAllSpecialCharacters) return false;
    return Unicode::IsWhiteSpace(c) || Unicode::IsSymbol(c) || Unicode::IsSeparator(c) ||
           Unicode::IsPunctuation(c);
  };
  std::string kept;
  bool removed = false;
  for (std::size_t i = 0; i < text.size();) {
    const Unicode::Decoded d = Unicode::DecodeAt(text, i);
    // Bytes that are no UTF-8 character are removed like unassigned code points.
    if (d.valid && keep(d.code))
      kept.append(text, i, d.length);
    else
      removed = true;
    // An invalid sequence is stepped over by its decoded length too, so reading resumes behind it.
    i += d.length;
  }
  return removed ? kept : text;
}

std::string BrivantUtils::RemoveAllSpecialCharacters(const std::string& text) {
  return RemoveSpecialCharacters(text, true);
}

std::string BrivantUtils::DecodeString(std::string_view text) {
  return Unescape(ReplaceUnicodeEscapes(text));
}

std::string BrivantUtils::GenerateRandomWord(int length) {
  constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string word;
  for (int i = 0; i < length; ++i) {
    const int index = Random::Range(0, static_cast<int>(kCharacters.size()));
    // Drawn for digits as well, where case changes nothing, so each character uses two random
    // draws. Zero or negative lengths give an empty word.
    const bool lower = Random::Range(0, 2) == 1;
    const auto c = static_cast<unsigned char>(kCharacters[static_cast<std::size_t>(index)]);
    word += static_cast<char>(lower ? std::tolower(c) : std::toupper(c));
  }
  return word;
}

// --- Digests and identifiers ---

std::string BrivantUtils::Md5Sum(std::string_view text) {
  // A new engine for each call, so the digest depends on this text alone.
  Md5 engine;
  return GetMd5Hash(engine, text);
}

// Gives the digest as lowercase hexadecimal, unlike the uppercase colours of RGBToHex.
std::string BrivantUtils::GetMd5Hash(Md5& engine, std::string_view text) {
  engine.Update(text);
  return ToHex(engine.Final(), false);
}

std::string BrivantUtils::GetAndroidAdMobID() { return {}; }

}  // namespace hop
