#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace hop {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

float DistanceSqToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vector3 d = p - (a + ab * t);
  return glm::dot(d, d);
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by the
// clamped parameters of both lines).
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  constexpr float kTiny = 1e-12f;
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) {
    // Both are points.
  } else if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2), denom = a * e - b * b;
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(gap, gap);
}

// Squared distance from a point to a box centred at the origin, in the box's axes.
float PointBoxDistanceSq(const Vector3& p, const Vector3& half) {
  const Vector3 outside = glm::max(glm::abs(p) - half, Vector3(0));
  return glm::dot(outside, outside);
}

// Squared distance from segment p-q to a box centred at the origin, in the
// box's axes. The distance along the segment is convex, so a golden-section
// search finds its least value.
float SegmentBoxDistanceSq(const Vector3& p, const Vector3& q, const Vector3& half) {
  const auto at = [&](float t) { return PointBoxDistanceSq(p + (q - p) * t, half); };
  constexpr float kGolden = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float f1 = at(x1), f2 = at(x2);
  for (int i = 0; i < 48; ++i) {
    if (f1 <= f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kGolden * (hi - lo), f1 = at(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kGolden * (hi - lo), f2 = at(x2);
    }
  }
  return std::min({f1, f2, at(0), at(1)});
}

// Whether SegmentBoxDistanceSq(p, q, half) <= limitSq, mostly without its
// search. The search's answer is the least of its samples, at(0) and at(1)
// among them, so an end within reach answers yes. And no sample can lie
// nearer the box than the box around the segment does, so a box around the
// segment out of reach (by a margin for the rounding of the samples'
// points) answers no. Only the pairs in between need the search.
bool SegmentBoxWithin(const Vector3& p, const Vector3& q, const Vector3& half, float limitSq) {
  const auto at = [&](float t) { return PointBoxDistanceSq(p + (q - p) * t, half); };
  if (at(0) <= limitSq || at(1) <= limitSq) return true;
  const Vector3 lo = glm::min(p, q), hi = glm::max(p, q);
  const Vector3 size = glm::max(glm::abs(lo), glm::abs(hi));
  const float margin = 1e-5f * (1 + std::max({size.x, size.y, size.z, half.x, half.y, half.z}));
  const Vector3 gap = glm::max(glm::max(lo - half, -half - hi) - Vector3(margin), Vector3(0));
  if (glm::dot(gap, gap) > limitSq) return false;
  return SegmentBoxDistanceSq(p, q, half) <= limitSq;
}

// Oriented boxes overlap unless one of the 15 candidate axes separates them.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
  glm::mat3 r, absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[j][i] = glm::dot(ra[i], rb[j]);  // column j, row i: b's axis j in a's axes
      absR[j][i] = std::abs(r[j][i]) + 1e-6f;
    }
  const Vector3 gap = b.a - a.a;
  const Vector3 t(glm::dot(gap, ra[0]), glm::dot(gap, ra[1]), glm::dot(gap, ra[2]));
  const Vector3 &ea = a.halfExtents, &eb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    const float rA = ea[i], rB = eb[0] * absR[0][i] + eb[1] * absR[1][i] + eb[2] * absR[2][i];
    if (std::abs(t[i]) > rA + rB) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float rA = ea[0] * absR[j][0] + ea[1] * absR[j][1] + ea[2] * absR[j][2], rB = eb[j];
    if (std::abs(t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2]) > rA + rB) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float rA = ea[i1] * absR[j][i2] + ea[i2] * absR[j][i1];
      const float rB = eb[j1] * absR[j2][i] + eb[j2] * absR[j1][i];
      if (std::abs(t[i2] * r[j][i1] - t[i1] * r[j][i2]) > rA + rB) return false;
    }
  }
  return true;
}

std::optional<ShapeHit> RaySphere(const Vector3& o, const Vector3& d, const Vector3& center, float radius,
                                  float maxDistance) {
  const Vector3 m = o - center;
  const float b = glm::dot(m, d), c = glm::dot(m, m) - radius * radius;
  if (c < 0 || b > 0) return std::nullopt;  // starts inside, or points away
  const float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  // The nearer root, written so that it does not cancel when c is small.
  const float denom = -b + std::sqrt(disc);
  const float t = denom > 0 ? c / denom : 0.0f;
  if (t > maxDistance) return std::nullopt;
  const Vector3 normal = radius > 0 ? (m + d * t) / radius : -d;
  return ShapeHit{t, normal};
}

// A capsule is its side (a cylinder) and two end spheres; a ray from outside
// enters it where it first enters one of them.
std::optional<ShapeHit> RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b,
                                   float radius, float maxDistance) {
  if (DistanceSqToSegment(o, a, b) < radius * radius) return std::nullopt;
  std::optional<ShapeHit> best;
  const auto keep = [&](std::optional<ShapeHit> hit) {
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  };
  const Vector3 ab = b - a;
  const float length = glm::length(ab);
  if (length > 1e-6f) {
    const Vector3 axis = ab / length, oa = o - a;
    const Vector3 m = oa - axis * glm::dot(oa, axis), n = d - axis * glm::dot(d, axis);
    const float qa = glm::dot(n, n), qb = glm::dot(m, n), qc = glm::dot(m, m) - radius * radius;
    if (qa > 1e-12f && qc >= 0 && qb < 0) {
      const float disc = qb * qb - qa * qc;
      if (disc >= 0) {
        const float t = qc / (-qb + std::sqrt(disc));
        const float along = glm::dot(oa, axis) + t * glm::dot(d, axis);
        if (along >= 0 && along <= length && t <= maxDistance) keep(ShapeHit{t, (m + n * t) / radius});
      }
    }
  }
  keep(RaySphere(o, d, a, radius, maxDistance));
  keep(RaySphere(o, d, b, radius, maxDistance));
  return best;
}

struct SlabHit {
  float enter, exit;
  int axis;  // the axis whose faces the ray enters through
};

// The stretch of the ray inside a box centred at the origin, in its axes;
// `enter` is negative when the ray starts inside.
std::optional<SlabHit> RaySlabs(const Vector3& o, const Vector3& d, const Vector3& half) {
  SlabHit s{-kInfinity, kInfinity, -1};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-20f) {
      if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > s.enter) s.enter = t1, s.axis = i;
    s.exit = std::min(s.exit, t2);
  }
  if (s.axis < 0 || s.enter > s.exit || s.exit < 0) return std::nullopt;
  return s;
}

std::optional<ShapeHit> RayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& half,
                                    float maxDistance) {
  const auto s = RaySlabs(o, d, half);
  if (!s || s->enter < 0 || s->enter > maxDistance) return std::nullopt;
  Vector3 normal(0);
  normal[s->axis] = d[s->axis] > 0 ? -1.0f : 1.0f;
  return ShapeHit{s->enter, normal};
}

// A box grown by `radius` is the union of three boxes grown along one axis
// each and twelve capsules around its edges.
std::optional<ShapeHit> RayRoundedBoxLocal(const Vector3& o, const Vector3& d, const Vector3& half,
                                           float radius, float maxDistance) {
  if (PointBoxDistanceSq(o, half) < radius * radius) return std::nullopt;
  const auto outer = RaySlabs(o, d, half + Vector3(radius));
  if (!outer || outer->enter > maxDistance) return std::nullopt;
  if (outer->enter >= 0) {
    // Entering the outer box through the flat part of a face is entering the grown box there.
    const Vector3 p = o + d * outer->enter;
    int beyond = 0;
    for (int i = 0; i < 3; ++i) beyond += std::abs(p[i]) > half[i];
    if (beyond <= 1) {
      Vector3 normal(0);
      normal[outer->axis] = d[outer->axis] > 0 ? -1.0f : 1.0f;
      return ShapeHit{outer->enter, normal};
    }
  }
  std::optional<ShapeHit> best;
  const auto keep = [&](std::optional<ShapeHit> hit) {
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  };
  for (int axis = 0; axis < 3; ++axis) {
    Vector3 slab = half;
    slab[axis] += radius;
    keep(RayBoxLocal(o, d, slab, maxDistance));
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float su : {-1.0f, 1.0f})
      for (float sv : {-1.0f, 1.0f}) {
        Vector3 from(0);
        from[u] = su * half[u];
        from[v] = sv * half[v];
        Vector3 to = from;
        from[axis] = -half[axis];
        to[axis] = half[axis];
        keep(RayCapsule(o, d, from, to, radius, maxDistance));
      }
  }
  return best;
}

}  // namespace

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
  WorldShape s;
  s.kind = Kind::Sphere;
  s.a = s.b = center;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
  WorldShape s;
  s.kind = Kind::Box;
  s.a = s.b = center;
  s.rotation = rotation;
  s.halfExtents = halfExtents;
  return s;
}

Aabb WorldShape::bounds() const {
  switch (kind) {
    case Kind::Sphere:
      return Aabb{a - Vector3(radius), a + Vector3(radius)};
    case Kind::Capsule:
      return Aabb{glm::min(a, b) - Vector3(radius), glm::max(a, b) + Vector3(radius)};
    case Kind::Box: {
      const glm::mat3 r = glm::mat3_cast(rotation);
      const Vector3 reach =
          glm::abs(r[0]) * halfExtents.x + glm::abs(r[1]) * halfExtents.y + glm::abs(r[2]) * halfExtents.z;
      return Aabb{a - reach, a + reach};
    }
  }
  return {};
}

std::optional<ShapeHit> WorldShape::Raycast(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, float grow) const {
  switch (kind) {
    case Kind::Sphere:
      return RaySphere(origin, direction, a, radius + grow, maxDistance);
    case Kind::Capsule:
      return RayCapsule(origin, direction, a, b, radius + grow, maxDistance);
    case Kind::Box: {
      const Quaternion toLocal = glm::conjugate(rotation);
      const Vector3 o = toLocal * (origin - a), d = toLocal * direction;
      auto hit = grow > 0 ? RayRoundedBoxLocal(o, d, halfExtents, grow, maxDistance)
                          : RayBoxLocal(o, d, halfExtents, maxDistance);
      if (hit) hit->normal = rotation * hit->normal;
      return hit;
    }
  }
  return std::nullopt;
}

bool WorldShape::OverlapsSphere(const Vector3& center, float sphereRadius) const {
  const float reach = radius + sphereRadius;
  switch (kind) {
    case Kind::Sphere: {
      const Vector3 gap = center - a;
      return glm::dot(gap, gap) <= reach * reach;
    }
    case Kind::Capsule:
      return DistanceSqToSegment(center, a, b) <= reach * reach;
    case Kind::Box:
      return PointBoxDistanceSq(glm::conjugate(rotation) * (center - a), halfExtents) <=
             sphereRadius * sphereRadius;
  }
  return false;
}

bool WorldShape::Overlaps(const WorldShape& other) const {
  if (other.kind < kind) return other.Overlaps(*this);
  const float reach = radius + other.radius;
  switch (other.kind) {
    case Kind::Sphere:
      return OverlapsSphere(other.a, other.radius);
    case Kind::Capsule:
      if (kind == Kind::Sphere) return other.OverlapsSphere(a, radius);
      return SegmentSegmentDistanceSq(a, b, other.a, other.b) <= reach * reach;
    case Kind::Box:
      if (kind == Kind::Sphere) return other.OverlapsSphere(a, radius);
      if (kind == Kind::Capsule) {
        const Quaternion toLocal = glm::conjugate(other.rotation);
        return SegmentBoxWithin(toLocal * (a - other.a), toLocal * (b - other.a), other.halfExtents,
                                radius * radius);
      }
      return BoxesOverlap(*this, other);
  }
  return false;
}

}  // namespace hop
