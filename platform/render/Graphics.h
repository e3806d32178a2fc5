// Full-screen passes between render textures, and the hook through which a
// camera's finished image is handed to its image effects. A drawing backend
// installs the function that does the copying; headless nothing is drawn, but
// every request is counted so the logic that asks for it is testable.
#pragma once
#include <cstddef>
#include <functional>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace hop {

// A component on a camera's object that works on the camera's image once it
// is rendered: the backend renders into `source` and the effect writes
// `destination` (the camera's target texture; none is the screen).
class ImageEffect : public Behaviour {
 public:
  virtual void OnRenderImage(Handle<RenderTexture> source, Handle<RenderTexture> destination) = 0;
};

namespace Graphics {

using Blitter = std::function<void(Handle<RenderTexture> source, Handle<RenderTexture> destination,
                                   const Material* material)>;

// Draws `source` over the whole of `destination` (none: the screen) through
// `material`'s shader; a plain copy without one.
void Blit(Handle<RenderTexture> source, Handle<RenderTexture> destination,
          const Material* material = nullptr);
// The backend's copying function; an empty one turns copying off.
void SetBlitter(Blitter blitter);
// Blit requests since the start (drawn or not).
std::size_t BlitCount();

}  // namespace Graphics
}  // namespace hop
