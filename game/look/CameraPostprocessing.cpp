/*
 * Filters the camera's image into destination before publishing it, so shaders get the processed
 * version.
 */
#include "game/look/CameraPostprocessing.h"

#include "platform/render/Shader.h"

namespace hop {

void CameraPostprocessing::OnRenderImage(Handle<RenderTexture> source, Handle<RenderTexture> destination) {
  Graphics::Blit(source, destination, material.get());
  Shader::SetGlobalTexture("_RenderTex", destination);
}

}  // namespace hop
