/*
 * Centres an orthographic camera over the floor, renders it into a texture of the floor's
 * proportions and publishes the values that place that texture in the world. Setup must run before
 * Publish has anything to send. sizeX and sizeY change units on the way: floor extent, then
 * pixels, then the world extent covered.
 */
#include "game/look/RenderTex.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Shader.h"

namespace hop {

void RenderTex::OnStarted() {
  myCamera = GetComponent<Camera>();
  Setup();
}

void RenderTex::OnEnabled() {
  // The globals are shared, so enabling this camera again puts its own values back.
  if (rt) Publish();
}

void RenderTex::Setup() {
  // The floor: the active object tagged "Grid" with a mesh renderer, the one
  // beside this camera when there is one (every level has its own).
  floorMeshRenderer = {};
  for (const auto& renderer : Engine::Get().FindAll<MeshRenderer>())
    if (renderer->object().CompareTag("Grid")) {
      const bool sibling = renderer->transform().parent() == transform().parent();
      if (!floorMeshRenderer || sibling) floorMeshRenderer = renderer;
      if (sibling) break;
    }
  const Bounds bounds = floorMeshRenderer->bounds();
  sizeX = bounds.max.x - bounds.min.x;
  sizeY = bounds.max.z - bounds.min.z;
  center = bounds.center();

  Transform& t = transform();
  t.SetPosition({center.x, t.position().y, center.z});
  maxSize = std::max(sizeX, sizeY);
  // A 20 by 50 floor has maxSize 50, so sizeX becomes 0.4 * kLongSide and sizeY kLongSide. The
  // half height, 25, is taken while sizeY is still in world units.
  sizeX = sizeX / maxSize * kLongSide;
  myCamera->orthographicHalfHeight = sizeY * 0.5f;
  sizeY = sizeY / maxSize * kLongSide;
  Log::Info("sizex= " + std::to_string(sizeX));
  Log::Info("sizeY= " + std::to_string(sizeY));
  projectionMatrix = myCamera->projectionMatrix();

  rt = std::make_unique<RenderTexture>(static_cast<int>(std::ceil(sizeX)), static_cast<int>(std::ceil(sizeY)),
                                       16, TextureFormat::RGBA32);
  rt->Create();
  myCamera->targetTexture = Handle<RenderTexture>(*rt);

  // Back to world units: for that floor 0.4 * 25 * 2 = 20 wide and 50 high.
  sizeX = (sizeX / sizeY) * myCamera->orthographicHalfHeight * 2;
  sizeY = myCamera->orthographicHalfHeight * 2;
  Publish();
}

void RenderTex::Publish() const {
  Shader::SetGlobalVector("_RenderTex_ST", Vector4(sizeX, sizeY, center.x, center.z));
  Shader::SetGlobalMatrix("_CameraMatrix", projectionMatrix);
}

}  // namespace hop
