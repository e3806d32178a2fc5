/*
 * Tracks whether an offscreen target is reserved and builds its pixels on demand. Create only sets
 * a flag; pixels() is where the CPU memory is allocated, and Release undoes both.
 */
#include "platform/render/RenderTexture.h"

#include <string>

#include "platform/core/Errors.h"

namespace hop {
namespace {
Handle<RenderTexture> gActive;
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : width_(width), height_(height), depthBits_(depthBits), format_(format) {
  if (width < 1 || height < 1)
    throw ArgumentOutOfRangeError("render texture size " + std::to_string(width) + " x " +
                                  std::to_string(height));
}

bool RenderTexture::Create() {
  created_ = true;
  return created_;
}

void RenderTexture::Release() {
  created_ = false;
  // The next pixels() call builds a new, cleared texture, so a reference returned earlier must not
  // be used after this.
  pixels_.reset();
}

Texture& RenderTexture::pixels() {
  Create();
  if (!pixels_) pixels_.emplace(width_, height_, format_);
  return *pixels_;
}

Handle<RenderTexture> RenderTexture::active() { return gActive; }
void RenderTexture::SetActive(Handle<RenderTexture> texture) { gActive = std::move(texture); }

}  // namespace hop
