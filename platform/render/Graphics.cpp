/*
 * Passes each blit request to one replaceable function, kept in a function-local static that is
 * built on first use, and counts the request before checking that function.
 */
#include "platform/render/Graphics.h"

#include <utility>

namespace hop::Graphics {
namespace {
Blitter& Installed() {
  static Blitter blitter;
  return blitter;
}
std::size_t blits = 0;
}  // namespace

void Blit(Handle<RenderTexture> source, Handle<RenderTexture> destination, const Material* material) {
  ++blits;
  if (Installed()) Installed()(std::move(source), std::move(destination), material);
}

void SetBlitter(Blitter blitter) { Installed() = std::move(blitter); }

std::size_t BlitCount() { return blits; }

}  // namespace hop::Graphics
