// Collision shapes placed in the world, and the exact tests between them.
//
// Every shape is a core grown by a radius: a sphere is a point grown by its
// radius, a capsule a segment grown by its radius, a box an oriented box
// grown by nothing. A ray, a swept sphere and an overlap all reduce to a test
// against a core grown by the sum of the radii, so each test is closed-form.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/maths/Math.h"

namespace hop {

// An axis-aligned box, for the broadphase.
struct Aabb {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }
  Aabb Grown(float by) const { return {min - Vector3(by), max + Vector3(by)}; }
  Aabb Union(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
  friend bool operator==(const Aabb&, const Aabb&) = default;
};

// Where a ray enters a shape: the distance along its unit direction and the
// shape's outward normal there.
struct ShapeHit {
  float distance = 0;
  Vector3 normal{0, 0, 0};
};

struct WorldShape {
  enum class Kind : std::uint8_t { Sphere, Capsule, Box };

  Kind kind = Kind::Sphere;
  // Sphere: the centre. Capsule: the ends of the core segment. Box: the centre.
  Vector3 a{0, 0, 0};
  Vector3 b{0, 0, 0};
  // Box only.
  Quaternion rotation{1, 0, 0, 0};
  Vector3 halfExtents{0, 0, 0};
  // Sphere and capsule only.
  float radius = 0;

  static WorldShape Sphere(const Vector3& center, float radius);
  static WorldShape Capsule(const Vector3& a, const Vector3& b, float radius);
  static WorldShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);

  Aabb bounds() const;

  // Where the ray from `origin` along the unit `direction` enters this shape
  // grown by `grow`, within `maxDistance`. None when the ray starts inside
  // the grown shape: a ray leaving a shape does not hit it.
  std::optional<ShapeHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  float grow = 0) const;
  // The sphere touches or overlaps this shape.
  bool OverlapsSphere(const Vector3& center, float sphereRadius) const;
  // The two shapes touch or overlap.
  bool Overlaps(const WorldShape& other) const;
};

}  // namespace hop
