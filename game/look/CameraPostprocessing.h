// A full-screen pass over its camera's finished image through `material`;
// the result is published as the global texture "_RenderTex" that the
// floor's material samples. On the floor projection camera the pass softens
// the shadows drawn from above.
#pragma once
#include <memory>

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"

namespace hop {

class CameraPostprocessing : public ImageEffect {
 public:
  std::shared_ptr<Material> material;

  void OnRenderImage(Handle<RenderTexture> source, Handle<RenderTexture> destination) override;
};

}  // namespace hop
