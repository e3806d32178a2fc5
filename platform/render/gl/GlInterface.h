// The 2D layer of the GL renderer: the sky gradient behind the scene, and
// over it the interface draw list (platform/render/InterfaceDrawList: the
// names of 3D labels and the canvases, as quads). One vertex buffer for the
// whole layer, drawn in runs of one kind of quad (plain, sprite, glyph,
// outlined glyph, confetti, small sprite), each with its own shader;
// premultiplied alpha. The sprite and glyph atlases are uploaded when they
// change. Needs a current GL ES 3.0 / WebGL 2 context.
#pragma once
#include <memory>

#include "platform/maths/Math.h"

namespace hop {

class GlInterface {
 public:
  // Compiles the shader and makes the buffers and atlases; throws
  // std::runtime_error when the context cannot.
  GlInterface();
  ~GlInterface();
  GlInterface(const GlInterface&) = delete;
  GlInterface& operator=(const GlInterface&) = delete;

  // A vertical gradient over the whole framebuffer, without blending.
  void DrawGradient(int width, int height, const Color& bottom, const Color& top);
  // Labels and canvases over what is drawn, with the particles of effects on
  // interface elements unless `particles` is false; returns the quads drawn.
  int DrawOverlay(int width, int height, bool particles = true);

 private:
  struct Gl;
  void Flush(int width, int height);
  std::unique_ptr<Gl> gl_;
};

}  // namespace hop
