// The engine's value types: y up, z forward, x right; Euler angles in
// degrees applied z, then x, then y.
#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hop {
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

constexpr float kPi = 3.14159265f;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace Colour {
// How light a colour looks, as CIE L* from its sRGB components: 0 black,
// 100 white, whatever its hue.
float Lightness(const Color& c);
// A bright colour of `c`'s hue for a surface that must look at least
// `lightness` light (CIE L*) in any palette: `c` at full brightness (its
// largest component 1), then mixed with white just enough; alpha kept.
Color Brightened(const Color& c, float lightness);
}  // namespace Colour

namespace Quat {
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
// Rotation from Euler angles in degrees (z first, then x, then y).
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
// Rotation whose +z is `forward` and whose +y leans to `up`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The same from radians about an axis already of length 1.
Quaternion FromAngleAxis(float radians, const Vector3& unitAxis);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
}  // namespace Quat

namespace Vec {
inline const Vector3 kForward{0, 0, 1}, kUp{0, 1, 0}, kRight{1, 0, 0};
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Unsigned angle in degrees between two directions (0 for a zero vector).
float Angle(const Vector3& from, const Vector3& to);
// Length-safe normalisation: a zero vector stays zero.
Vector3 Normalized(const Vector3& v);
}  // namespace Vec
}  // namespace hop
