/*
 * Checks the stateless helpers of BrivantUtils by comparing their results with fixed values,
 * mostly tables of input and expected output walked by a loop that prints the failing case. Where
 * a fixed value would prove little, the expectation comes from an independent source: the C
 * library's calendar functions for dates and the md5sum program for digests. A few tests go
 * through global state, namely the random seed, the content folder and the frame's touches; the
 * last two are put back at the end of their tests so that later ones do not see them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/common/BrivantUtils.h"
#include "platform/core/Errors.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"

namespace hop {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using U = BrivantUtils;

// An angle above 180 loses 360 once: 190 becomes -170, but 720 stops at 360. Exactly 180 stays,
// and so does -200, as negative angles are not raised.
TEST(BrivantUtilsAngles, SimplifyAngleTakesOneStep) {
  const std::pair<float, float> cases[] = {{190, -170}, {180, 180}, {720, 360}, {-200, -200}, {0, 0}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(U::SimplifyAngle(in), out) << in;
  EXPECT_EQ(U::SimplifyEuler({190, 10, 350}), Vector3(-170, 10, -10));
}

TEST(BrivantUtilsAngles, ClampRotationLimitsSimplifiedComponents) {
  // 350 first becomes -10 and is then limited to -5; 50 is cut to 30. Clamping the raw 350 would
  // give +5 instead.
  const Quaternion q = U::ClampRotation({350, 50, 0}, {5, 30, 0});
  const Quaternion expected = Quat::Euler({-5, 30, 0});
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::fabs(glm::dot(q, expected)), 1.0f, 1e-6f);
}

TEST(BrivantUtilsColours, HexTextBothWays) {
  // Half of 255 is 127.5, which becomes 128, hex 80.
  EXPECT_EQ(U::RGBToHex({1, 0.5f, 0, 1}, false), "FF8000");
  EXPECT_EQ(U::RGBToHex({1, 0.5f, 0, 1}, true), "FF8000FF");
  // Channels are limited to 0..1 first: 2 gives FF and -1 gives 00, while 0.2 * 255 = 51 is hex
  // 33.
  EXPECT_EQ(U::RGBToHex({2, -1, 0.2f, 0}, true), "FF003300");
  const Color parsed = U::HexToColor("#FF800040");
  EXPECT_EQ(U::RGBToHex(parsed, true), "FF800040");
  // Short form doubles each digit: 8 becomes 88, which is 136.
  EXPECT_EQ(U::HexToColor("#f80"), (Color{1, 136 / 255.0f, 0, 1}));
  EXPECT_EQ(U::HexToColor("teal"), (Color{0, 128 / 255.0f, 128 / 255.0f, 1}));
  // Text that cannot be read gives transparent black instead of an exception; hex digits without
  // the leading # count as such text.
  EXPECT_EQ(U::HexToColor("#GG0000"), (Color{0, 0, 0, 0}));
  EXPECT_EQ(U::HexToColor("FF0000"), (Color{0, 0, 0, 0}));
  EXPECT_EQ(U::GetColorWithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

// Brackets and surrounding spaces are optional and a third component is ignored. Anything short of
// two complete numbers parted by a comma throws, including trailing letters as in 2x.
TEST(BrivantUtilsNumbers, StringToVector2) {
  EXPECT_EQ(U::StringToVector2("(1.5, -2)"), Vector2(1.5f, -2));
  EXPECT_EQ(U::StringToVector2(" 3 ,4.25 "), Vector2(3, 4.25f));
  EXPECT_EQ(U::StringToVector2("(1,2,3)"), Vector2(1, 2));
  for (const char* bad : {"(1.5)", "", "(a, 2)", "(1, 2x)", "(1,)", "1;2"})
    EXPECT_THROW(U::StringToVector2(bad), ParseError) << bad;
}

TEST(BrivantUtilsNumbers, StringToFloatAcceptsEitherDecimalMark) {
  EXPECT_FLOAT_EQ(U::StringToFloat("3,25"), 3.25f);
  EXPECT_FLOAT_EQ(U::StringToFloat("-0.5"), -0.5f);
  EXPECT_FLOAT_EQ(U::StringToFloat("1e3"), 1000);
  // The message is checked as well as the type, since it must quote the rejected text.
  try {
    U::StringToFloat("abc");
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_NE(std::string(e.what()).find("'abc' is not a decimal number"), std::string::npos);
  }
  EXPECT_THROW(U::StringToFloat(""), ParseError);
  // A comma stands for the decimal point, not for a thousands separator, so a second one is an
  // error.
  EXPECT_THROW(U::StringToFloat("1,2,3"), ParseError);
}

// Fixed notation holds up to 1e8 and down to 0.0001; 1e9 and 0.00001 switch to an exponent of at
// least two digits. 123456789 is not representable as a float, and the eight digits 12345679
// already identify its neighbour, hence the padded 123456790.
TEST(BrivantUtilsNumbers, FloatToStringIsShortestGeneralForm) {
  const std::pair<float, const char*> cases[] = {{3.25f, "3.25"},
                                                 {0.1f, "0.1"},
                                                 {-2, "-2"},
                                                 {100, "100"},
                                                 {1e8f, "100000000"},
                                                 {1e9f, "1E+09"},
                                                 {1e10f, "1E+10"},
                                                 {0.0001f, "0.0001"},
                                                 {0.00001f, "1E-05"},
                                                 {123456789.0f, "123456790"},
                                                 {0, "0"},
                                                 {1.5e-7f, "1.5E-07"},
                                                 {16777216.0f, "16777216"}};
  for (auto [value, text] : cases) {
    EXPECT_EQ(U::FloatToString(value), text);
    // Short text must still lose nothing: reading it back has to give the identical float.
    EXPECT_EQ(std::strtof(text, nullptr), value) << text;
  }
}

TEST(BrivantUtilsText, RemoveSpecialCharacters) {
  struct Case {
    const char* in;
    // True keeps letters and digits alone; false also keeps white space, punctuation and symbols.
    bool all;
    const char* out;
  };
  const Case cases[] = {
      {"Hi, you!", true, "Hiyou"},
      {"Hi, you!", false, "Hi, you!"},
      {"Ñandú 42 ٣", true, "Ñandú42٣"},                   // letters and digits of any script stay
      {"a\tb\nc\x01", false, "a\tb\nc"},                  // white space stays, other controls go
      {"e\xCC\x81 \xE2\x80\x8B\xC2\xBD$", false, "e $"},  // combining mark, zero-width space, ½ go; $ stays
      {"\xEE\x80\x80x\xF0\x9F\x98\x80", false,
       "x\xF0\x9F\x98\x80"},    // private use goes, emoji (symbol) stays
      {"ok\xFF", false, "ok"},  // a byte that is no UTF-8 goes
  };
  for (const Case& c : cases) EXPECT_EQ(U::RemoveSpecialCharacters(c.in, c.all), c.out) << c.in;
  EXPECT_EQ(U::RemoveAllSpecialCharacters("a-b c"), "abc");
}

// Unicode escapes are decoded in a first pass and the remaining escapes in a second, which is why
// a backslash produced by the first can still act on the next letter. Hex 41 and octal 101 are
// both the letter A, and a surrogate pair joins into one four-byte UTF-8 character.
TEST(BrivantUtilsText, DecodeString) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\u00e9", "\xC3\xA9"},
      {"caf\\U00E9!", "caf\xC3\xA9!"},
      {"a\\nb\\tc\\\\d", "a\nb\tc\\d"},
      {"\\x41\\101\\.", "AA."},
      {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
      {"\\u005cn", "\n"},  // the decoded backslash then escapes the n
      {"plain", "plain"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(U::DecodeString(in), out) << in;
  // In order: digits that are not hex, an unknown escape, a backslash with nothing after it, a hex
  // escape one digit short, and half a surrogate pair.
  for (const char* bad : {"\\u00zz", "\\q", "end\\", "\\x4", "\\ud83d"}) {
    EXPECT_THROW(U::DecodeString(bad), ParseError) << bad;
  }
}

TEST(BrivantUtilsText, GenerateRandomWordUsesTheCharacterSet) {
  // The fixed seed makes the word repeatable, so the check that all three character groups occur
  // cannot fail by chance.
  Random::Seed(7);
  const std::string word = U::GenerateRandomWord(400);
  ASSERT_EQ(word.size(), 400u);
  bool lower = false, upper = false, digit = false;
  for (char c : word) {
    // The cast is needed because the character functions are undefined for negative char values.
    ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    lower |= std::islower(static_cast<unsigned char>(c)) != 0;
    upper |= std::isupper(static_cast<unsigned char>(c)) != 0;
    digit |= std::isdigit(static_cast<unsigned char>(c)) != 0;
  }
  EXPECT_TRUE(lower && upper && digit);
  // The same seed must give the same word, which shows that the letters are drawn from Random.
  Random::Seed(7);
  EXPECT_EQ(U::GenerateRandomWord(400), word);
  EXPECT_EQ(U::GenerateRandomWord(0), "");
  EXPECT_EQ(U::GenerateRandomWord(-3), "");
}

// At most two units are shown and smaller ones are cut, not rounded: 61 minutes 5 seconds reads 1h
// 1m. Hours run on through the 24th, so 24h 30m is still 24h, while 25h 30m reads 1d 1h.
TEST(BrivantUtilsTime, FormatTime) {
  const std::pair<U::Duration, const char*> cases[] = {
      {seconds(59), "59s"}, {seconds(60), "1m 0s"},           {minutes(61) + seconds(5), "1h 1m"},
      {hours(24), "24h"},   {hours(24) + minutes(30), "24h"}, {hours(25) + minutes(30), "1d 1h"},
      {hours(50), "2d 2h"},
  };
  for (auto [duration, text] : cases) EXPECT_EQ(U::FormatTime(duration), text);
}

// One gem covers up to ten minutes and a started block counts in full: 11 minutes cost 2, 25 cost
// 3. Plain minutes and durations must agree.
TEST(BrivantUtilsTime, CalculateGemCostRoundsUp) {
  const std::pair<int, int> cases[] = {{25, 3}, {0, 0}, {1, 1}, {10, 1}, {11, 2}};
  for (auto [minutesIn, gems] : cases) {
    EXPECT_EQ(U::CalculateGemCost(minutesIn), gems);
    EXPECT_EQ(U::CalculateGemCost(minutes(minutesIn)), gems);
  }
  EXPECT_EQ(U::CalculateGemCost(seconds(61)), 1);
}

// The C library's own calendar formatting of the same instant.
std::string CFormat(std::time_t t, const char* pattern) {
  std::tm tm{};
  // UTC, so the result does not depend on the time zone of the machine.
  gmtime_r(&t, &tm);
  char text[64];
  std::strftime(text, sizeof text, pattern, &tm);
  return text;
}

TEST(BrivantUtilsTime, DatesMatchTheCLibrary) {
  EXPECT_EQ(U::ToStringDate(std::chrono::sys_days(std::chrono::year(2021) / 3 / 5) + hours(14) + minutes(7) +
                            seconds(9)),
            "2021 - 03 - 05 14: 07:09");
  // Year, month and day sit side by side in decimal: 2021 * 10000 + 3 * 100 + 5.
  EXPECT_EQ(U::DateToInt(std::chrono::sys_days(std::chrono::year(2021) / 3 / 5)), 20210305);
  // A spread of instants from 1970 to 2100, checked against strftime.
  for (std::time_t t = 0; t < 4102444800; t += 86400 * 37 + 3671) {
    const U::DateTime date{seconds(t)};
    ASSERT_EQ(U::ToStringDate(date), CFormat(t, "%Y - %m - %d %H: %M:%S"));
    ASSERT_EQ(U::DateToInt(date), std::stoi(CFormat(t, "%Y%m%d")));
  }
}

// Reference week from the C library: tm_yday and tm_wday of the first days of the month.
int ReferenceYearWeek(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  const int dayOfMonth = tm.tm_mday;
  // Steps back from the given day to the 1st. The second modulo is needed because % keeps the sign
  // of a negative difference. For Friday 5 March 2021: 5 - 4 = 1, a Monday.
  const int weekdayOfFirst = ((tm.tm_wday - (dayOfMonth - 1)) % 7 + 7) % 7;  // 0 = Sunday
  // Day of the month of its first Monday: 1 for a month starting on Monday (7 % 7 = 0), 2 for one
  // starting on Sunday (8 % 7 = 1).
  const int firstMonday = 1 + (8 - weekdayOfFirst) % 7;
  // tm_yday counts from 0, hence the + 1. The day of the year is reduced by a day of the month, so
  // this is the library's own week number and not a calendar week.
  return (tm.tm_yday + 1 - firstMonday) / 7;
}

TEST(BrivantUtilsTime, GetYearWeekMatchesTheCLibrary) {
  for (std::time_t t = 946684800; t < 1893456000; t += 86400 * 3 + 5) {
    ASSERT_EQ(U::GetYearWeek(U::DateTime{seconds(t)}), ReferenceYearWeek(t)) << CFormat(t, "%F");
  }
  // March 2021 starts on a Monday; day 64 (5 March) - 1 = 63, 63 / 7 = 9.
  const auto d = [](int y, unsigned m, unsigned day) {
    return U::DateTime{std::chrono::sys_days(std::chrono::year(y) / m / day)};
  };
  EXPECT_EQ(U::GetYearWeek(d(2021, 3, 5)), 9);
  // 2 January 2022: the first Monday is the 3rd, so (2 - 3) / 7 truncates to 0, like the 9th.
  EXPECT_EQ(U::GetYearWeek(d(2022, 1, 2)), U::GetYearWeek(d(2022, 1, 9)));
}

// Unlike GetYearWeek, which gives 2 and 9 January 2022 the same number, this comparison must tell
// those two Sundays apart and must join days on both sides of a new year.
TEST(BrivantUtilsTime, DatesAreInTheSameWeekMeansOneMondayToSundayWeek) {
  const auto d = [](int y, unsigned m, unsigned day) {
    return U::DateTime{std::chrono::sys_days(std::chrono::year(y) / m / day)};
  };
  struct Case {
    U::DateTime a, b;
    bool same;
  } cases[] = {
      {d(2021, 3, 11), d(2021, 3, 12), true},  // Thursday and Friday
      {d(2021, 3, 8), d(2021, 3, 14), true},   // Monday and Sunday
      {d(2021, 3, 5), d(2021, 3, 11), false},  // Friday and the next Thursday
      {d(2020, 3, 5), d(2021, 3, 5), false},   // a year apart
      {d(2022, 1, 2), d(2022, 1, 9), false},   // two Sundays
      {d(2022, 1, 9), d(2022, 1, 10), false},  // Sunday and Monday
      {d(2020, 12, 31), d(2021, 1, 3), true},  // across the new year
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U::DatesAreInTheSameWeek(c.a, c.b), c.same)
        << U::ToStringDate(c.a) << " / " << U::ToStringDate(c.b);
    // Swapping the dates and moving one to 23:00 of its day must not change the answer.
    EXPECT_EQ(U::DatesAreInTheSameWeek(c.b + std::chrono::hours(23), c.a), c.same);
  }
}

// md5sum's digest of the bytes of text.
std::string ReferenceMd5(const std::string& text) {
  // mkstemp overwrites the six X's in place, so this has to be a writable array.
  char name[] = "/tmp/hop_md5_XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  // The stream takes over the descriptor, so fclose below closes both, and it also flushes the
  // text before md5sum reads it.
  FILE* file = fdopen(fd, "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("md5sum " + std::string(name)).c_str(), "r"), pclose);
  // 32 hex digits plus a terminator; the zero fill supplies the terminator, as fread adds none.
  char digest[33] = {};
  EXPECT_EQ(std::fread(digest, 1, 32, pipe.get()), 32u);
  std::remove(name);
  return digest;
}

TEST(BrivantUtilsDigest, Md5MatchesMd5sum) {
  // One engine serves all the texts, so a digest must not depend on what was hashed before.
  Md5 engine;
  // The lengths surround MD5's 64-byte blocks: 55 bytes still fit one block with the padding byte
  // and the 8-byte length, 56 spill into a second, and 64 fill a block exactly.
  for (const std::string& text :
       {std::string(), std::string("a"), std::string("Hop Race \xC3\xA9"), std::string(55, 'x'),
        std::string(56, 'y'), std::string(64, 'z'), std::string(1000, 'q')}) {
    EXPECT_EQ(U::Md5Sum(text), ReferenceMd5(text)) << text.size();
    EXPECT_EQ(U::GetMd5Hash(engine, text), U::Md5Sum(text));
  }
  EXPECT_EQ(U::GetAndroidAdMobID(), "");
}

TEST(BrivantUtilsGeometry, Projections) {
  // The segment version stops at the ends, so x = 5 becomes 2 and -1 becomes 0; the ray version
  // runs on past the second point.
  EXPECT_EQ(U::GetProjectionPointSegment({5, 5}, {0, 0}, {2, 0}), Vector2(2, 0));
  EXPECT_EQ(U::GetProjectionPointRay({5, 5}, {0, 0}, {2, 0}), Vector2(5, 0));
  EXPECT_EQ(U::GetProjectionPointSegment({-1, 3}, {0, 0}, {2, 0}), Vector2(0, 0));
  EXPECT_EQ(U::GetProjectionPointSegment({1, 3}, {0, 0}, {2, 0}), Vector2(1, 0));
  // True when the second vector lies counter-clockwise of the first: 1 * 1 - 0 * 0 is positive.
  // Parallel vectors give 0 and count as not left.
  EXPECT_TRUE(U::IsLeft({1, 0}, {0, 1}));
  EXPECT_FALSE(U::IsLeft({0, 1}, {1, 0}));
  EXPECT_FALSE(U::IsLeft({1, 1}, {2, 2}));
  // The point is projected on the line and the fraction is not limited to 1: (3 * 2) / (2 * 2) =
  // 1.5.
  EXPECT_FLOAT_EQ(U::InverseLerp({0, 0, 0}, {2, 0, 0}, {3, 5, 0}), 1.5f);
  EXPECT_FLOAT_EQ(U::DistanceLerp({0, 0, 0}, {3, 4, 0}, 2), 2.5f);
  EXPECT_FLOAT_EQ(U::FloatDistance(-1, 2), 3);
  // The angle is in degrees: at 90 the whole radius goes into y, 1 + 2 = 3, and z is kept. The
  // tolerance is there because the cosine of 90 degrees is not exactly 0 in floating point.
  const Vector3 p = U::FindPointInRadius({1, 1, 1}, 2, 90);
  EXPECT_NEAR(p.x, 1, 1e-6f);
  EXPECT_NEAR(p.y, 3, 1e-6f);
  EXPECT_EQ(p.z, 1);
}

TEST(BrivantUtilsGeometry, SurfaceAreaOfAUnitCube) {
  std::vector<Vector3> v;
  std::vector<int> tris;
  // Six faces, two triangles each.
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {0.0f, 1.0f}) {
      // Index of this face's first corner; faces share no vertices, so each adds four.
      const int base = static_cast<int>(v.size());
      for (auto [a, b] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        Vector3 corner;
        // One coordinate is fixed to the face's side and the other two walk round the unit square.
        corner[axis] = side;
        corner[(axis + 1) % 3] = static_cast<float>(a);
        corner[(axis + 2) % 3] = static_cast<float>(b);
        v.push_back(corner);
      }
      // Both triangles share the diagonal from corner 0 to corner 2. Each has area 0.5, and twelve
      // of them make 6.
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  EXPECT_FLOAT_EQ(U::CalculateSurfaceArea(v, tris), 6);
  // The cube has 24 vertices, so 99 is the index that must be refused.
  const int bad[] = {0, 1, 99};
  EXPECT_THROW(U::CalculateSurfaceArea(v, bad), IndexOutOfRangeError);
}

TEST(BrivantUtilsGeometry, Rounding) {
  // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
  EXPECT_EQ(U::RoundVector({2.5f, 3.5f}), Vector2(2, 4));
  EXPECT_EQ(U::RoundVector({-2.5f, 2.6f}), Vector2(-2, 3));
  // The second argument is the scale, not a number of decimals, and the scaled value is rounded
  // down: 123.9 to 123, but -123.1 to -124, away from zero.
  EXPECT_FLOAT_EQ(U::RoundFloatDecimals(1.239f, 100), 1.23f);
  EXPECT_FLOAT_EQ(U::RoundFloatDecimals(-1.231f, 100), -1.24f);
  EXPECT_EQ(U::RoundVector3({1.239f, -1.231f, 2}, 100),
            Vector3(U::RoundFloatDecimals(1.239f, 100), -1.24f, 2));
}

TEST(BrivantUtilsTerrain, MainTextureIsTheFirstLargestWeight) {
  // On a tie the earlier index wins, so the result is 1 and not 2.
  EXPECT_EQ(U::GetMainTexture(std::vector<float>{0.2f, 0.5f, 0.5f}), 1);
  EXPECT_EQ(U::GetMainTexture(std::vector<float>{0, 0}), 0);
  EXPECT_EQ(U::GetMainTexture(std::vector<float>{0.1f, 0, 0.9f}), 2);
  // No terrain in this engine: no weights, texture 0.
  EXPECT_TRUE(U::GetTextureMix({1, 2, 3}).empty());
  EXPECT_EQ(U::GetMainTexture(Vector3(1, 2, 3)), 0);
}

TEST(BrivantUtilsTextures, RotateTexture) {
  const Color a{1, 0, 0, 1}, b{0, 0, 1, 1};
  Texture source(2, 1);
  source.SetPixel(0, 0, a);
  source.SetPixel(1, 0, b);
  // With y counted upward, a counter-clockwise turn carries the right-hand pixel (1, 0) to the top
  // (0, 1) and swaps width and height; clockwise puts it at the bottom.
  const Texture ccw = U::rotateTexture(source, false);
  ASSERT_EQ(ccw.Width(), 1);
  ASSERT_EQ(ccw.Height(), 2);
  EXPECT_EQ(ccw.GetPixel(0, 0), a);
  EXPECT_EQ(ccw.GetPixel(0, 1), b);
  const Texture cw = U::rotateTexture(source, true);
  EXPECT_EQ(cw.GetPixel(0, 0), b);
  EXPECT_EQ(cw.GetPixel(0, 1), a);
  // Four quarter turns give the image back; a turn each way cancels.
  Texture t(3, 2);
  // All six pixels differ in colour, so one that lands in the wrong place is noticed.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) t.SetPixel(x, y, {x / 2.0f, y / 1.0f, 0.5f, 1});
  Texture turned = t;
  for (int i = 0; i < 4; ++i) turned = U::rotateTexture(turned, false);
  EXPECT_EQ(turned.GetPixels(), t.GetPixels());
  EXPECT_EQ(U::rotateTexture(U::rotateTexture(t, true), false).GetPixels(), t.GetPixels());
  // Six pixels do not fill a 2 x 2 grid, and the mismatch must throw.
  EXPECT_THROW(U::rotateTextureGrid(t.GetPixels(), 2, 2, false), ArgumentOutOfRangeError);
}

// Payload for the serialisation test. The macro generates the JSON conversions from the listed
// fields, so a new field has to be added there as well; the defaulted comparison lets the test
// compare whole objects.
struct Sample {
  std::string name;
  std::vector<int> values;
  friend bool operator==(const Sample&, const Sample&) = default;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Sample, name, values)
};

TEST(BrivantUtilsSerialisation, RoundTripAndWrongType) {
  const Sample sample{"hop", {1, 2, 3}};
  const auto bytes = U::ToByteArray(&sample);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(U::FromByteArray<Sample>(bytes), sample);
  // Absent input is no error: a null pointer gives no bytes, and no bytes give no object. Bytes
  // that do not hold a Sample throw instead.
  EXPECT_FALSE(U::ToByteArray<Sample>(nullptr).has_value());
  EXPECT_FALSE(U::FromByteArray<Sample>(std::nullopt).has_value());
  const int number = 5;
  EXPECT_THROW(U::FromByteArray<Sample>(U::ToByteArray(&number)), SerialisationError);
  EXPECT_THROW(U::FromByteArray<Sample>(U::Bytes{0xFF, 0x00}), SerialisationError);
}

TEST(BrivantUtilsResources, GetLinesFromFileSplitsAtCarriageReturnLineFeed) {
  const std::string saved = Resources::ContentDir();
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "hop_lines";
  std::filesystem::create_directories(folder);
  // Binary mode keeps the line ends exactly as written. Splitting happens at the carriage return
  // and line feed pair alone, so the bare line feed stays inside "three\nfour", and the empty
  // pieces are dropped.
  std::ofstream(folder / "Words.txt", std::ios::binary) << "one\r\ntwo\r\n\r\nthree\nfour\r\n";
  // A data asset of the same name: text resources and data assets keep apart.
  std::ofstream(folder / "Words.json", std::ios::binary) << "{\"asset\": 1}";
  Resources::SetContentDir(folder.string());
  EXPECT_EQ(U::GetLinesFromFile("Words"), (std::vector<std::string>{"one", "two", "three\nfour"}));
  EXPECT_EQ(Resources::LoadText("Words"), "{\"asset\": 1}");
  try {
    U::GetLinesFromFile("Missing");
    ADD_FAILURE() << "a missing resource must fail";
  } catch (const ContentError& e) {
    // The error must name the file with the extension that the lookup added.
    EXPECT_NE(std::string(e.what()).find("Missing.txt"), std::string::npos) << e.what();
  }
  Resources::SetContentDir(saved);
  std::filesystem::remove_all(folder);
}

TEST(BrivantUtilsTouch, CheckTouchHoldWantsAMovedOrStationaryTouch) {
  // One moved or stationary touch is enough, whatever the others do; a touch that has just begun
  // is not yet held.
  const std::pair<std::vector<TouchPhase>, bool> cases[] = {
      {{}, false},
      {{TouchPhase::Began}, false},
      {{TouchPhase::Ended, TouchPhase::Canceled}, false},
      {{TouchPhase::Began, TouchPhase::Moved}, true},
      {{TouchPhase::Stationary}, true},
  };
  for (const auto& [phases, held] : cases) {
    std::vector<Touch> touches;
    // The size before the push serves as the finger id, so ids run 0, 1 and so on.
    for (TouchPhase phase : phases) touches.push_back({static_cast<int>(touches.size()), phase, {}, {}});
    // The touches are set before BeginFrame so that they belong to the frame CheckTouchHold looks
    // at.
    Input::SetFrameTouches(touches);
    Input::BeginFrame();
    EXPECT_EQ(U::CheckTouchHold(), held) << phases.size();
  }
  Input::Reset();
}

// Launch angles are in radians. Each velocity is verified by flying it: the position after the
// flight time must be the target, and the slope of the velocity must be the requested angle.
TEST(BrivantUtilsBallistics, LaunchVelocityReachesTheTarget) {
  constexpr float g = -9.81f;
  struct Case {
    Vector3 source, target;
    float angle;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 0.785398f}, {{1, 2, 3}, {4, 5, 9}, 1.0f}, {{0, 5, 0}, {0, 0, -8}, 0.3f}};
  for (const Case& c : cases) {
    const Vector3 v = U::CalculateVelocityToPosition(c.source, c.target, c.angle, g);
    // Flying horizontally to the target takes horizontal distance / horizontal speed.
    const float horizontal = glm::length(Vector2(c.target.x - c.source.x, c.target.z - c.source.z));
    // Gravity leaves the horizontal speed unchanged, so this is the exact flight time. In the
    // first case 10 units at about 7 per second take some 1.43 seconds.
    const float time = horizontal / glm::length(Vector2(v.x, v.z));
    const Vector3 landed = c.source + U::CalculatePositionAtTime(v, time, g);
    EXPECT_NEAR(glm::distance(landed, c.target), 0, 1e-3f) << c.angle;
    EXPECT_NEAR(std::atan2(v.y, glm::length(Vector2(v.x, v.z))), c.angle, 1e-5f);
  }
  // Too steep a target for a flat launch: no speed reaches it.
  EXPECT_EQ(U::CalculateVelocityToPosition({0, 0, 0}, {1, 10, 0}, 0.1f, g), Vector3(0));
  // The launch velocity already points along the angle: only gravity acts on it.
  for (float angle : {0.0f, 0.3f, 1.2f})
    EXPECT_EQ(U::CalculateVelocityAtTime({2, 4, 6}, 0.5f, angle, g), Vector3(2, 4 + g * 0.5f, 6));
}

}  // namespace
}  // namespace hop
