#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace hop {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

Material* Renderer::material() {
  if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
  // If another material was put in the first slot since the last copy, own_ no longer matches it
  // and a new copy is made.
  if (sharedMaterials.front() != own_) {
    own_ = std::make_shared<Material>(*sharedMaterials.front());
    sharedMaterials.front() = own_;
  }
  return own_.get();
}

void Renderer::SetMaterial(const Material* source) {
  own_ = source ? std::make_shared<Material>(*source) : nullptr;
  if (sharedMaterials.empty())
    sharedMaterials.push_back(own_);
  else
    sharedMaterials.front() = own_;
}

Bounds Renderer::bounds() const { return localBounds().Transformed(drawMatrix()); }

Matrix4 Renderer::drawMatrix() const {
  const Matrix4& placed = transform().localToWorld();
  if (turnDegreesPerSecond == 0 && turnDegrees == 0) return placed;
  // The turn so far, kept within a circle so a long session keeps its precision.
  const double degrees = std::fmod(
      static_cast<double>(turnDegrees) + static_cast<double>(turnDegreesPerSecond) * Engine::Get().time(),
      360.0);
  // Turning about the up axis through the origin turns the axes and leaves the position.
  const Matrix4 turn = glm::rotate(Matrix4(1), glm::radians(static_cast<float>(degrees)), Vector3(0, 1, 0));
  Matrix4 turned = placed;
  for (int axis = 0; axis < 3; ++axis) turned[axis] = turn * placed[axis];
  return turned;
}

}  // namespace hop
