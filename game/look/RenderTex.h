// The floor projection: a camera looking straight down on the floor draws
// into an offscreen texture that covers the floor's rectangle, and the
// texture's placement is published for the floor's material ("_RenderTex_ST":
// world width and depth covered, centre x and z; "_CameraMatrix": the
// camera's projection). Set up once, when its camera starts: the longer
// floor side maps to 4096 pixels, the other in proportion.
//
// Every level has its own projection camera under its root, which measures
// the "Grid" floor beside it (any active one when none is). The values are
// published again each time the camera is enabled, so the floor of the level
// being raced reads its own placement, not that of the level set up first.
#pragma once
#include <memory>

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"

namespace hop {

class RenderTex : public Behaviour {
 public:
  static constexpr float kLongSide = 4096;

  Matrix4 projectionMatrix{1};

  void Setup();

  void OnStarted() override;
  void OnEnabled() override;

  // For tests and the drawing: the texture, none before set-up.
  Handle<RenderTexture> texture() const { return rt ? Handle<RenderTexture>(*rt) : Handle<RenderTexture>(); }
  float coveredWidth() const { return sizeX; }
  float coveredDepth() const { return sizeY; }

 private:
  void Publish() const;

  Handle<MeshRenderer> floorMeshRenderer;
  std::unique_ptr<RenderTexture> rt;
  Vector3 center{0, 0, 0};
  float sizeX = 0;
  float sizeY = 0;
  float maxSize = 0;
  Handle<Camera> myCamera;
};

}  // namespace hop
