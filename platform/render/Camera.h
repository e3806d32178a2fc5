// A camera: perspective (vertical field of view) or orthographic (half the
// view's height in world units), near and far planes and an aspect ratio,
// drawing to the screen, into a target render texture, or as an inset: into
// a rectangle of the screen over the interface (a racer turning on a panel).
//
// The aspect ratio is the target texture's width / height, or the screen's
// when there is none, unless it has been set. The view matrix maps the world
// to the camera's space with the camera looking along -z there (the camera's
// scale plays no part); the projection matrix maps that space to clip space
// with depth from -1 (near) to 1 (far).
#pragma once
#include <optional>

#include "platform/core/Object.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderTexture.h"

namespace hop {

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;  // vertical, degrees
  float orthographicHalfHeight = 5;
  float nearPlane = 0.3f;
  float farPlane = 1000;
  Color backgroundColor{0, 0, 0, 1};
  unsigned cullingMask = ~0u;  // layers drawn, one bit per layer
  Handle<RenderTexture> targetTexture;
  bool isMain = false;  // the camera the player looks through
  // Set: an inset, drawn after the interface into this rectangle of the
  // screen (pixels from the bottom-left, as the interface is laid out), over
  // what is there, seeing only the models on its culling layers. Its aspect
  // ratio stays its own, so a rectangle squashed from it squashes the view.
  std::optional<Rect> inset;

  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  // Back to following the target texture or the screen.
  void ResetAspect() { aspect_.reset(); }
  // The size of what it draws to: the target texture, or the screen.
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4 projectionMatrix() const;
  Matrix4 viewMatrix() const;

  // Screen points are pixels from the bottom-left of what the camera draws
  // to, with z the distance in front of the camera in world units.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  // The first running camera marked `isMain`; none if none.
  static Handle<Camera> main();

 private:
  std::optional<float> aspect_;
};

}  // namespace hop
