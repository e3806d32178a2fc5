// The link compressor: whatever goes in comes back, steering-like streams
// shrink a lot, and damaged input never reads or grows past its bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/Compression.h"
#include "platform/text/Base64Url.h"

namespace hop {
namespace {

// Bytes like a race's steering: mostly small deltas about zero, runs of
// unchanged samples, a rare large jump.
std::string SteeringLike(std::size_t size) {
  std::string out;
  // The seed is fixed, so each run tests the same bytes and a failure can be repeated.
  std::uint32_t state = 12345;
  while (out.size() < size) {
    state = state * 1664525u + 1013904223u;
    // Only the top byte is used, because the low bits of a generator that wraps at 2^32 repeat
    // after short periods.
    const std::uint32_t r = state >> 24;
    // Of the 256 values r can take, 150 give a zero byte (about 59%), 100 give 1 to 4, and the
    // last 6 give themselves, 250 to 255.
    if (r < 150)
      out += '\0';
    else if (r < 250)
      out += static_cast<char>((r & 3) + 1);
    else
      out += static_cast<char>(r);
  }
  return out;
}

std::string Noise(std::size_t size) {
  std::string out;
  std::uint32_t state = 99;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    out += static_cast<char>(state >> 23);
  }
  return out;
}

TEST(CompressionTest, EveryInputComesBackAsItWas) {
  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
  const std::vector<std::string> inputs = {"",
                                           "a",
                                           std::string(1, '\0'),
                                           std::string(5000, '\0'),
                                           std::string(3000, '\xFF'),
                                           everyByte,
                                           SteeringLike(6000),
                                           Noise(4000),
                                           "a race record"};
  for (const std::string& in : inputs) {
    const std::string packed = Compression::Pack(in);
    // The bound is the exact input size, so a result of just that length must be accepted. For ""
    // the bound is 0, and an empty string is expected, not a refusal.
    EXPECT_EQ(Compression::Unpack(packed, in.size()), in) << in.size() << " bytes";
  }
}

TEST(CompressionTest, SteeringLikeBytesShrinkAndNoiseBarelyGrows) {
  const std::string steering = SteeringLike(8000);
  EXPECT_LT(Compression::Pack(steering).size(), steering.size() / 2);
  const std::string noise = Noise(4000);
  // A twentieth allows 5% of growth: 4000 bytes must pack into fewer than 4200.
  EXPECT_LT(Compression::Pack(noise).size(), noise.size() + noise.size() / 20);
  EXPECT_LT(Compression::Pack(std::string(8000, '\0')).size(), 40u);
}

TEST(CompressionTest, DamagedInputStaysInItsBounds) {
  const std::string in = SteeringLike(3000);
  const std::string packed = Compression::Pack(in);
  // More than the bound announced, a size cut short, nothing at all.
  EXPECT_FALSE(Compression::Unpack(packed, in.size() - 1));
  EXPECT_FALSE(Compression::Unpack(std::string("\xFF\xFF\xFF", 3), 1u << 30));
  EXPECT_FALSE(Compression::Unpack("", 100));
  // The largest possible bound rules nothing out, so the refusal has to come from the bytes
  // themselves.
  EXPECT_FALSE(Compression::Unpack(std::string(10, '\xFF'), ~std::size_t{0}));
  // Every cut and every flipped byte decodes to at most the bound, if anything.
  for (std::size_t cut = 0; cut < packed.size(); cut += 37) {
    const auto out = Compression::Unpack(packed.substr(0, cut), in.size());
    // Damaged bytes may still decode to something, so a refusal and a wrong text both pass; only
    // the length matters here.
    if (out) {
      EXPECT_LE(out->size(), in.size());
    }
  }
  for (std::size_t at = 0; at < packed.size(); at += 11) {
    std::string damaged = packed;
    // XOR with a non-zero value changes the byte whatever it was, so no round runs on undamaged
    // input.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    const auto out = Compression::Unpack(damaged, in.size());
    if (out) {
      EXPECT_LE(out->size(), in.size());
    }
  }
}

TEST(Base64UrlTest, EncodesWithTheUrlAlphabetAndNoPadding) {
  struct Case {
    std::string bytes, text;
  };
  // The lengths leave 0, 1 and 2 bytes over after groups of three. FB FF BF splits into the
  // six-bit values 62, 63, 62, 63, the two places where the URL alphabet differs from plain
  // Base64.
  const std::vector<Case> cases = {{"", ""},        {"f", "Zg"},        {"fo", "Zm8"},
                                   {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"\xFB\xFF\xBF", "-_-_"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64Url::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Url::Decode(c.text), c.bytes);
  }
  const std::string all = Noise(1000);
  EXPECT_EQ(Base64Url::Decode(Base64Url::Encode(all)), all);
}

TEST(Base64UrlTest, RefusesWhatNoEncodingGives) {
  // "Z" and "Zm9vY" leave a single character over, whose 6 bits cannot fill a byte. The others
  // hold padding, the plain alphabet's + and /, white space or bytes outside ASCII.
  for (const char* bad : {"Zg==", "Zm9v+", "Zm9v/", "Z", "Zm9vY", "ab cd", "ab\ncd", "\xC3\xA9"})
    EXPECT_FALSE(Base64Url::Decode(bad)) << bad;
}

}  // namespace
}  // namespace hop
