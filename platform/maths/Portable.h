// The game's own elementary functions (sine, cosine, tangent, their
// inverses, exp, log, pow), computed in double precision from +, -, *, /
// and sqrt alone, which IEEE 754 rounds the same everywhere. The C
// library's versions differ in their last bit between the native build and
// the browser's (and between C libraries), and a race that steers, jumps or
// turns through them would play differently there; through these it plays
// the same on every target. About 1e-15 relative accuracy, then rounded to
// float.
#pragma once

namespace hop::Portable {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Log(float x);
float Pow(float base, float exponent);

// The same in double precision.
double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);
double Exp(double x);
double Log(double x);

}  // namespace hop::Portable
