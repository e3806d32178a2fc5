/*
 * Derives a camera's matrices from its fields and its object's pose, and uses them to convert
 * points between the world and pixels. No matrix is cached: each conversion builds them again, so
 * a change to the pose, the planes or the target counts from the next call. Both conversions go
 * through the same two matrices, which keeps one the inverse of the other.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"

namespace hop {

int Camera::pixelWidth() const { return targetTexture ? targetTexture->Width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->Height() : Screen::height(); }

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const int height = pixelHeight();
  // A screen of no height (not yet known) would give an infinite ratio.
  return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    const float h = orthographicHalfHeight;
    return glm::ortho(-h * a, h * a, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), a, nearPlane, farPlane);
}

Matrix4 Camera::viewMatrix() const {
  const Matrix4 pose =
      glm::translate(Matrix4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // The inverse pose puts the camera at the origin looking along +z, and the flip, applied last,
  // turns that into -z: a point 5 units ahead ends at z = -5.
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 view = viewMatrix() * Vector4(world, 1);
  const Vector4 clip = projectionMatrix() * view;
  const Vector2 ndc = Vector2(clip) / clip.w;
  return {(ndc.x + 1) * 0.5f * pixelWidth(), (ndc.y + 1) * 0.5f * pixelHeight(), -view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  // The point at that depth on the line through the pixel: find where the
  // pixel's line crosses the near and far planes, then go `screen.z` along it.
  const Vector2 ndc(screen.x / pixelWidth() * 2 - 1, screen.y / pixelHeight() * 2 - 1);
  const Matrix4 clipToView = glm::inverse(projectionMatrix());
  auto viewPoint = [&](float depth) {
    const Vector4 p = clipToView * Vector4(ndc, depth, 1);
    return Vector3(p) / p.w;
  };
  const Vector3 nearPoint = viewPoint(-1), farPoint = viewPoint(1);
  // View-space z is negative in front of the camera, so the negations give distances. With planes
  // at 1 and 11, a depth of 6 gives t = (6 - 1) / 10 = 0.5.
  const float t = (screen.z - -nearPoint.z) / (-farPoint.z - -nearPoint.z);
  const Vector3 view = nearPoint + (farPoint - nearPoint) * t;
  return Vector3(glm::inverse(viewMatrix()) * Vector4(view, 1));
}

Handle<Camera> Camera::main() {
  for (auto& camera : Engine::Get().FindAll<Camera>())
    if (camera->isMain) return camera;
  return {};
}

}  // namespace hop
