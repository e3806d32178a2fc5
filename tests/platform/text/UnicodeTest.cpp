#include <gtest/gtest.h>

#include "platform/text/Unicode.h"

namespace hop::Unicode {
namespace {

TEST(Unicode, GeneralCategories) {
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
    EXPECT_EQ(d.length, 1u);
  }
  std::string surrogate;
  AppendUtf8(surrogate, 0xD800);
  EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hop::Unicode
