/*
 * Builds and takes apart rotations, measures angles and rates colours by lightness. Euler goes
 * through AngleAxis to FromAngleAxis, and ToEuler undoes that same order of turns. Rotations and
 * angles take their trigonometry from Portable, and cosines are clamped before Acos where rounding
 * could push them past 1, which would give NaN.
 */
#include "platform/maths/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <limits>

#include "platform/maths/Portable.h"

namespace hop {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270. A tiny negative such as -1e-9 rounds to
  // 360 when 360 is added; the next test turns that into 0.
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
  return FromAngleAxis(degrees * kDeg, Vec::Normalized(axis));
}

Quaternion Quat::FromAngleAxis(float radians, const Vector3& unitAxis) {
  const float half = radians * 0.5f;
  const float s = Portable::Sin(half);
  return {Portable::Cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s};
}

Quaternion Quat::Euler(const Vector3& e) {
  return AngleAxis(e.y, Vec::kUp) * AngleAxis(e.x, Vec::kRight) * AngleAxis(e.z, Vec::kForward);
}

Vector3 Quat::ToEuler(const Quaternion& q) {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; element (row 1, col 2) = -sin(x).
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = Portable::Asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = Portable::Atan2(m[2][0], m[2][2]);
    z = Portable::Atan2(m[0][1], m[1][1]);
  } else {
    // With x at 90 or -90 the y and z turns share one axis and only their combination is known, so
    // y takes it all: Euler angles (90, 30, 10) come back as (90, 20, 0).
    y = Portable::Atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Vec::Normalized(forward);
  // Normalized gives an exact zero for a vector too short to have a direction, so comparing with 0
  // is enough.
  if (glm::dot(f, f) == 0) return Identity();
  Vector3 r = glm::cross(up, f);
  // When `up` is parallel to `forward` the cross product vanishes and another up is needed.
  // Looking straight up, world up is parallel as well, so +z stands in.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? Vec::kUp : Vec::kForward, f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation; flipping the sign makes the blend take the shorter way round.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  // As glm's slerp, through the portable functions.
  const float cosTheta = glm::dot(a, bb);
  // Nearly equal rotations are mixed linearly, since the division by Sin(angle) below would be by
  // almost zero.
  if (cosTheta > 1 - std::numeric_limits<float>::epsilon()) return glm::normalize(glm::mix(a, bb, t));
  const float angle = Portable::Acos(cosTheta);
  return glm::normalize((Portable::Sin((1 - t) * angle) * a + Portable::Sin(t * angle) * bb) /
                        Portable::Sin(angle));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
  // The dot product is the cosine of half the angle, and its absolute value treats q and -q as
  // one. A quarter turn from identity gives 0.7071, so 45 doubled: 90.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * Portable::Acos(d) / kDeg;
}

Vector3 Vec::Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-12f ? v / len : Vector3(0);
}

float Vec::Angle(const Vector3& from, const Vector3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0;
  return Portable::Acos(glm::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) / kDeg;
}

float Vec::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float a = Angle(from, to);
  const float s = glm::dot(axis, glm::cross(from, to));
  // Positive when `axis` leans along from x to: +x to +y about +z is 90, about -z it is -90.
  return s < 0 ? -a : a;
}
float Colour::Lightness(const Color& c) {
  const auto linear = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  const float y = 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  // The two branches meet at y = 216/24389, where both give 8.
  return y > 216.0f / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0f / 27;
}

Color Colour::Brightened(const Color& c, float lightness) {
  const float top = std::max({c.r, c.g, c.b});
  // Black has no hue to keep, so it becomes white.
  const Color full = top > 0 ? Color{c.r / top, c.g / top, c.b / top, c.a} : Color{1, 1, 1, c.a};
  const auto mixed = [&full](float t) {
    return Color{full.r + (1 - full.r) * t, full.g + (1 - full.g) * t, full.b + (1 - full.b) * t, full.a};
  };
  if (Lightness(full) >= lightness) return full;
  // Lightness grows with the share of white: halve the interval that holds it.
  float low = 0, high = 1;
  for (int i = 0; i < 20; ++i) {
    const float mid = (low + high) / 2;
    (Lightness(mixed(mid)) < lightness ? low : high) = mid;
  }
  // `high` is the end that reached the target, while `low` falls just short. A target above 100
  // leaves `high` at 1, which is white.
  return mixed(high);
}

}  // namespace hop
