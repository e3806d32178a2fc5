/*
 * One generator state serves every draw: Seed fills it and Next steps it. A real draw takes one
 * Next, as does an integer draw unless its range is empty.
 */
#include "platform/maths/Random.h"

namespace hop::Random {
namespace {
// xoshiro256** seeded through splitmix64.
std::uint64_t gState[4];
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
// Seeds during static initialisation.
struct Init {
  Init() { Seed(1); }
} gInit;
}  // namespace

void Seed(std::uint64_t seed) {
  // SplitMix advances `seed` by reference, so the four words differ and cannot all be zero, a
  // state xoshiro would never leave.
  for (auto& s : gState) s = SplitMix(seed);
}

std::uint64_t Next() {
  const std::uint64_t result = Rotl(gState[1] * 5, 7) * 9;
  const std::uint64_t t = gState[1] << 17;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 45);
  return result;
}

int Range(int a, int b) {
  if (a >= b) return a;
  // Widened before subtracting, since b - a can overflow an int. Range(-2, 3) has span 5, and
  // remainders 0 to 4 give -2 to 2.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Range(float a, float b) { return a + (b - a) * Value(); }
}  // namespace hop::Random
