/*
 * Checks the category lookup, the UTF-8 encoder and decoder, and the mending of broken text
 * against fixed tables, then follows mended text into the log and out as JSON. Single characters
 * go through AppendUtf8 and DecodeAt, whole strings through ToValidUtf8 and IsValidUtf8. Both
 * routes treat a rejected byte as one replacement character. The log tests share the global Log,
 * so they clear it before writing to it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/text/Unicode.h"

namespace hop::Unicode {
namespace {

TEST(Unicode, GeneralCategories) {
  // The table ends at the edges of the range: 0x10FFFF is the last code point, and 0x110000, one
  // past it, must still answer Cn.
  const std::pair<char32_t, Category> cases[] = {
      {U'A', Category::Lu},     {U'z', Category::Ll},     {0x01C5, Category::Lt}, {0x4E00, Category::Lo},
      {U'7', Category::Nd},     {0x0663, Category::Nd},   {0x00BD, Category::No}, {0x2160, Category::Nl},
      {0x0301, Category::Mn},   {U' ', Category::Zs},     {0x2028, Category::Zl}, {0x0009, Category::Cc},
      {0x200B, Category::Cf},   {0xE000, Category::Co},   {0x0378, Category::Cn}, {U'$', Category::Sc},
      {U'+', Category::Sm},     {0x1F600, Category::So},  {U'!', Category::Po},   {U'(', Category::Ps},
      {0x10FFFF, Category::Cn}, {0x110000, Category::Cn},
  };
  for (auto [code, category] : cases)
    EXPECT_EQ(GetCategory(code), category) << std::hex << static_cast<unsigned>(code);
  EXPECT_TRUE(IsWhiteSpace(U'\n'));
  EXPECT_TRUE(IsWhiteSpace(0x00A0));
  EXPECT_FALSE(IsWhiteSpace(0x0001));
}

TEST(Unicode, Utf8RoundTripAndInvalidBytes) {
  // The first four take one, two, three and four bytes in turn; 0x10FFFF is the highest value
  // UTF-8 may encode.
  for (char32_t code : {U'a', char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}, char32_t{0x10FFFF}}) {
    std::string text;
    AppendUtf8(text, code);
    const Decoded d = DecodeAt(text, 0);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.code, code);
    EXPECT_EQ(d.length, text.size());
  }
  // Lone continuation, overlong slash, encoded surrogate, truncated sequence.
  for (std::string_view bad : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"}) {
    const Decoded d = DecodeAt(bad, 0);
    EXPECT_FALSE(d.valid);
    EXPECT_EQ(d.code, kReplacement);
    // A failure consumes one byte, so a caller that steps by length still moves forward and tries
    // again at the next byte.
    EXPECT_EQ(d.length, 1u);
  }
  std::string surrogate;
  AppendUtf8(surrogate, 0xD800);
  EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hop::Unicode

namespace hop::Unicode {
namespace {

TEST(Unicode, InvalidBytesBecomeReplacementCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"Mira", "Mira"},
      {"Zo\xc3\xab", "Zo\xc3\xab"},
      {"\xffMira", "\xef\xbf\xbdMira"},
      {"Zo\xc3", "Zo\xef\xbf\xbd"},                              // cut short
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"a\x80z", "a\xef\xbf\xbdz"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(ToValidUtf8(in), out) << in;
    // Mending leaves valid text untouched, so comparing input with output also tells whether the
    // input was valid.
    EXPECT_EQ(IsValidUtf8(in), in == out) << in;
    EXPECT_TRUE(IsValidUtf8(ToValidUtf8(in))) << in;
  }
}

TEST(Unicode, TextFromOutsideIsLoggedOnceWhenItHadToBeMended) {
  Log::Clear();
  Log::SetEcho(false);
  EXPECT_EQ(FromOutside("fine ü", "The name"), "fine ü");
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(FromOutside("\xff\xfe bad", "The name"), "\xef\xbf\xbd\xef\xbf\xbd bad");
  const auto warnings = Log::LinesOf(LogLevel::Warning);
  // Two bad bytes were replaced, yet the call warns once.
  ASSERT_EQ(warnings.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(warnings[0].rfind("The name is not valid UTF-8", 0), 0u) << warnings[0];
}

TEST(Unicode, LogLinesAreValidUtf8SoAReportOfThemCanAlwaysBeWritten) {
  Log::Clear();
  Log::SetEcho(false);
  // A content error that echoes a bad byte, and a path that holds one.
  Log::Error("content/Levels/Level03.json: not valid JSON (last read: '\xff')");
  Log::Warning("cannot write /tmp/\xc3(/settings.json");
  const nlohmann::json report = {{"errors", Log::LinesOf(LogLevel::Error)},
                                 {"warnings", Log::LinesOf(LogLevel::Warning)}};
  std::string text;
  // By default dump throws on a string that is not valid UTF-8, so the lines must already be
  // mended when they are read from the log.
  ASSERT_NO_THROW(text = report.dump());
  EXPECT_NE(text.find("last read: '\xef\xbf\xbd'"), std::string::npos) << text;
}

}  // namespace
}  // namespace hop::Unicode
