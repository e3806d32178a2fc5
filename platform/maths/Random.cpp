/*
 * Draws from one shared generator and from separate Streams. Seed restarts the shared generator
 * and the stream count; StreamSeed depends on the seed and that count alone, so shared draws made
 * in between do not alter it. The generator, seed and count must be saved and restored together
 * for both kinds of draw to repeat.
 */
#include "platform/maths/Random.h"

namespace hop::Random {
namespace {
// xoshiro256** seeded through splitmix64.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
// 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
float UnitOf(std::uint64_t bits) { return static_cast<float>(bits >> 40) / 16777215.0f; }
Stream gShared(1);
// Matches the seed gShared starts with, so a run without a Seed call behaves as after Seed(1).
std::uint64_t gSeed = 1;
std::uint64_t gStreamsGiven = 0;
}  // namespace

Stream::Stream(std::uint64_t seed) {
  // SplitMix advances `seed` at each call, so the four words differ, and even seed 0 cannot give
  // an all-zero state.
  for (auto& s : state_) s = SplitMix(seed);
}

std::uint64_t Stream::Next() {
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

float Stream::Value() { return UnitOf(Next()); }

float Stream::Range(float a, float b) { return a + (b - a) * Value(); }

void Stream::GetState(std::uint64_t out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = state_[i];
}

void Stream::SetState(const std::uint64_t in[4]) {
  for (int i = 0; i < 4; ++i) state_[i] = in[i];
}

State SaveState() {
  State state;
  gShared.GetState(state.words);
  state.seed = gSeed;
  state.streamsGiven = gStreamsGiven;
  return state;
}

bool RestoreState(const State& state) {
  // Checked before anything is assigned, so a refused state leaves the current one untouched.
  if ((state.words[0] | state.words[1] | state.words[2] | state.words[3]) == 0) return false;
  gShared.SetState(state.words);
  gSeed = state.seed;
  gStreamsGiven = state.streamsGiven;
  return true;
}

void Seed(std::uint64_t seed) {
  gShared = Stream(seed);
  gSeed = seed;
  gStreamsGiven = 0;
}

std::uint64_t StreamSeed() {
  std::uint64_t x = gSeed ^ 0xD1B54A32D192ED03ull;
  x += 0x9E3779B97F4A7C15ull * ++gStreamsGiven;
  return SplitMix(x);
}

std::uint64_t Next() { return gShared.Next(); }

int Range(int a, int b) {
  // Takes no draw, so an empty range does not shift later results; it also keeps `span` from being
  // zero.
  if (a >= b) return a;
  // Widened first because b - a can overflow int, as from -2000000000 to 2000000000. For Range(3,
  // 7) the span is 4, and a remainder of 2 gives 5.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float Value() { return gShared.Value(); }

float Range(float a, float b) { return gShared.Range(a, b); }
}  // namespace hop::Random
