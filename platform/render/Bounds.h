// An axis-aligned box in 3D, kept as its corners. Renderers report their
// extent in the world with it; a box carried through a transform becomes the
// axis-aligned box around the moved one.
#pragma once
#include <span>

#include "platform/maths/Math.h"

namespace hop {

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};

  static Bounds FromCenterAndSize(const Vector3& center, const Vector3& size);
  // The smallest box holding every point; a box of size zero at the origin
  // when there are none.
  static Bounds Around(std::span<const Vector3> points);

  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vector3& point) const;
  // Grows the box to hold the point.
  void Encapsulate(const Vector3& point);
  // The axis-aligned box around this box moved by `matrix` (rotation, scale
  // and translation).
  Bounds Transformed(const Matrix4& matrix) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace hop
