#include "platform/maths/Portable.h"

#include <cmath>
#include <limits>

namespace hop::Portable {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
// pi/2 in three parts, the first two with trailing zero bits, so k * part
// is exact for the k a float argument can give (Cody and Waite).
constexpr double kHalfPi1 = 1.5707963267341256e+00;
constexpr double kHalfPi2 = 6.0771005065061922e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kLn2 = 0.69314718055994530942;

// sin and cos of r in [-pi/4, pi/4] by their Taylor series (Horner).
double SinSeries(double r) {
  const double r2 = r * r;
  double s = 1.0 / 6227020800.0;  // 1/13!
  s = s * -r2 + 1.0 / 39916800.0;
  s = s * -r2 + 1.0 / 362880.0;
  s = s * -r2 + 1.0 / 5040.0;
  s = s * -r2 + 1.0 / 120.0;
  s = s * -r2 + 1.0 / 6.0;
  s = s * -r2 + 1.0;
  return r * s;
}
double CosSeries(double r) {
  const double r2 = r * r;
  double c = 1.0 / 87178291200.0;  // 1/14!
  c = c * -r2 + 1.0 / 479001600.0;
  c = c * -r2 + 1.0 / 3628800.0;
  c = c * -r2 + 1.0 / 40320.0;
  c = c * -r2 + 1.0 / 720.0;
  c = c * -r2 + 1.0 / 24.0;
  c = c * -r2 + 0.5;
  return c * -r2 + 1.0;
}

// x = k * pi/2 + r with r in about [-pi/4, pi/4]; the quadrant k mod 4.
int Reduce(double x, double& r) {
  const double k = std::nearbyint(x / kHalfPi);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const double q = std::fmod(k, 4.0);
  return static_cast<int>(q < 0 ? q + 4 : q);
}

// atan of x in [-1, 1]: halved twice (atan x = 2 atan(x / (1 + sqrt(1 + x^2)))),
// then its series.
double AtanSmall(double x) {
  for (int i = 0; i < 2; ++i) x = x / (1.0 + std::sqrt(1.0 + x * x));
  const double x2 = x * x;
  double s = 0;
  for (int n = 21; n >= 1; n -= 2) s = s * -x2 + 1.0 / n;
  return 4.0 * x * s;
}

double Atan(double x) {
  if (std::isnan(x)) return x;
  if (x > 1) return kHalfPi - AtanSmall(1 / x);
  if (x < -1) return -kHalfPi - AtanSmall(1 / x);
  return AtanSmall(x);
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  double r;
  switch (Reduce(x, r)) {
    case 0:
      return SinSeries(r);
    case 1:
      return CosSeries(r);
    case 2:
      return -SinSeries(r);
    default:
      return -CosSeries(r);
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  double r;
  switch (Reduce(x, r)) {
    case 0:
      return CosSeries(r);
    case 1:
      return -SinSeries(r);
    case 2:
      return -CosSeries(r);
    default:
      return SinSeries(r);
  }
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0 && y == 0)
    return std::signbit(x) ? (std::signbit(y) ? -kPi : kPi) : (std::signbit(y) ? -0.0 : 0.0);
  if (x == 0) return y > 0 ? kHalfPi : -kHalfPi;
  if (std::isinf(x) || std::isinf(y)) return std::atan2(y, x);  // exact values only
  // The ratio with the smaller magnitude on top keeps the series small.
  double a;
  if (std::abs(y) <= std::abs(x)) {
    a = Atan(y / x);
    if (x < 0) a += y < 0 || (y == 0 && std::signbit(y)) ? -kPi : kPi;
  } else {
    a = (y > 0 ? kHalfPi : -kHalfPi) - Atan(x / y);
  }
  return a;
}

double Exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709) return std::numeric_limits<double>::infinity();
  if (x < -745) return 0;
  const double k = std::nearbyint(x / kLn2);
  const double r = x - k * kLn2;
  double s = 1;
  for (int n = 17; n >= 1; --n) s = 1 + s * r / n;
  return std::ldexp(s, static_cast<int>(k));
}

double Log(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  int e;
  double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  // log m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double t = 0;
  for (int n = 31; n >= 1; n -= 2) t = t * s2 + 1.0 / n;
  return 2 * s * t + e * kLn2;
}

float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
float Tan(float x) {
  const double d = x;
  return static_cast<float>(Sin(d) / Cos(d));
}
float Atan(float x) { return static_cast<float>(Atan(static_cast<double>(x))); }
float Atan2(float y, float x) {
  return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Asin(float x) {
  if (!(x >= -1 && x <= 1)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2(d, std::sqrt((1 - d) * (1 + d))));
}
float Acos(float x) {
  if (!(x >= -1 && x <= 1)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2(std::sqrt((1 - d) * (1 + d)), d));
}
float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }
float Pow(float base, float exponent) {
  if (exponent == 0) return 1;
  if (base == 1) return 1;
  if (base > 0) return static_cast<float>(Exp(exponent * Log(static_cast<double>(base))));
  if (base == 0) return exponent > 0 ? 0.0f : std::numeric_limits<float>::infinity();
  // A negative base only with a whole exponent.
  if (std::nearbyint(exponent) != exponent) return std::numeric_limits<float>::quiet_NaN();
  const float magnitude = static_cast<float>(Exp(exponent * Log(-static_cast<double>(base))));
  return std::fmod(std::abs(exponent), 2.0f) == 1 ? -magnitude : magnitude;
}

}  // namespace hop::Portable
