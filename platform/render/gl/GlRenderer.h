// OpenGL ES 3 / WebGL 2 renderer, shared by the desktop window and the
// browser page. Needs a current GL ES 3.0 (or WebGL 2) context when it is
// made, drawn and destroyed; it owns no window.
//
// What it draws, from the scene data the engine keeps on objects:
// - a sky: a vertical gradient between two colours of the draw style;
// - every enabled mesh renderer of an active object, as a lit box over its
//   mesh bounds carried by the object's matrix, in the colour the draw style
//   gives it (renderers it gives none are skipped), seen through the main
//   camera, with distance fog; translucent colours are drawn after the rest;
// - particles as small boxes in their own colour (those of an effect on an
//   interface element as squares in screen space, over that element);
// - names of 3D labels where their layout puts them (Label3D::Layout);
// - the user interface (GlInterface): sprites and TrueType texts, faded by
//   their fading groups.
// Limitations: meshes are drawn as their bounding boxes. Dependencies: GLES3
// headers (system or emscripten).
#pragma once
#include <memory>
#include <optional>

#include "platform/render/DrawStyle.h"

namespace hop {

class GlRenderer {
 public:
  // Compiles the shaders and makes the buffers; throws std::runtime_error
  // when the context cannot (the message says what failed).
  explicit GlRenderer(std::unique_ptr<DrawStyle> style = std::make_unique<DrawStyle>());
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the whole frame into the current framebuffer of that size in pixels.
  void Draw(int width, int height);

  // The framebuffer Draw fills, in pixels, when it differs from the size the
  // frame is laid out in (a canvas drawn at a lower pixel ratio than the
  // screen's): the picture keeps its layout and fills the framebuffer at that
  // resolution. 0 x 0: the size given to Draw.
  void SetFramebufferSize(int width, int height) {
    framebufferWidth_ = width;
    framebufferHeight_ = height;
  }

  // Makes `renderer` the one the engine's render stage draws with, at the
  // screen's size; null stops drawing. The stage hook is added once.
  static void Install(GlRenderer* renderer);

  // What the last Draw drew, for tests and benchmarks.
  struct Counts {
    int boxes = 0;
    int particles = 0;
    int quads = 0;  // user-interface rectangles and glyph quads
  };
  const Counts& counts() const { return counts_; }

 private:
  struct Gl;
  void DrawScene(int width, int height);
  void DrawOverlay(int width, int height);

  std::unique_ptr<DrawStyle> style_;
  std::unique_ptr<Gl> gl_;
  Counts counts_;
  int framebufferWidth_ = 0, framebufferHeight_ = 0;
};

}  // namespace hop
