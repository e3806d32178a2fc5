// The one shared random source. Its own arithmetic (not the standard
// library's distributions, which differ between toolchains) so a seed gives
// the same game natively and in the browser build.
#pragma once
#include <cstdint>

namespace hop::Random {
void Seed(std::uint64_t seed);
// Integer draw in [a, b); a >= b gives a.
int Range(int a, int b);
// Real draw in [a, b], both ends included.
float Range(float a, float b);
// Real draw in [0, 1].
float Value();
// Raw 64-bit draw (for helpers that need their own mapping).
std::uint64_t Next();

// A seed for a Stream: made from the last Seed and how many were given out
// since, so it takes nothing from the shared source and a seed gives the same
// streams in the same order.
std::uint64_t StreamSeed();

// The shared source's whole state (its generator, the last seed and the
// streams given out since), so a recorded race can start again from the very
// draw it started from.
struct State {
  std::uint64_t words[4] = {0, 0, 0, 0};
  std::uint64_t seed = 0;
  std::uint64_t streamsGiven = 0;
};
State SaveState();
// A state of all-zero words would draw zeros for ever: it is refused (false).
bool RestoreState(const State& state);

// A source of its own, with the same arithmetic as the shared one, for draws
// that only change the picture (where a particle flies): drawing from it never
// moves the shared source, so what is shown cannot change how a race goes.
class Stream {
 public:
  explicit Stream(std::uint64_t seed);
  std::uint64_t Next();
  float Value();
  float Range(float a, float b);
  void GetState(std::uint64_t out[4]) const;
  void SetState(const std::uint64_t in[4]);

 private:
  std::uint64_t state_[4];
};
}  // namespace hop::Random
