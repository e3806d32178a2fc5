#include "platform/render/Bounds.h"

#include <glm/common.hpp>

namespace hop {

Bounds Bounds::FromCenterAndSize(const Vector3& center, const Vector3& size) {
  const Vector3 half = glm::abs(size) * 0.5f;
  return {center - half, center + half};
}

Bounds Bounds::Around(std::span<const Vector3> points) {
  if (points.empty()) return {};
  Bounds box{points.front(), points.front()};
  for (const Vector3& p : points.subspan(1)) box.Encapsulate(p);
  return box;
}

bool Bounds::Contains(const Vector3& p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

void Bounds::Encapsulate(const Vector3& point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
  // The moved centre, and the half-size each axis of the moved box gets from
  // the absolute values of the matrix's linear part.
  const Vector3 c = Vector3(matrix * Vector4(center(), 1));
  const Vector3 e = extents();
  Vector3 half(0);
  for (int column = 0; column < 3; ++column) half += glm::abs(Vector3(matrix[column])) * e[column];
  return {c - half, c + half};
}

}  // namespace hop
