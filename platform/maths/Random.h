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
}  // namespace hop::Random
