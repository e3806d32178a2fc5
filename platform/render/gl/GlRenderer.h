// OpenGL ES 3 / WebGL 2 renderer, shared by the desktop window and the
// browser page. Needs a current GL ES 3.0 (or WebGL 2) context when it is
// made, drawn and destroyed; it owns no window.
//
// What it draws, from the scene data the engine keeps on objects:
// - a sky: a vertical gradient between two colours of the draw style;
// - every enabled mesh renderer of an active object that carries a model, from
//   its triangles (GlModels: sun and sky light, fog, outlines, the floor
//   projection's shadows; cameras with target textures drawn after the rest,
//   for the next frame);
// - every other mesh renderer as a lit box over its
//   mesh bounds carried by the object's matrix, in the colour the draw style
//   gives it (renderers it gives none are skipped), seen through the main
//   camera, with distance fog; translucent colours are drawn after the rest;
// - particles over the scene by their effect's shape (GlParticles: puffs,
//   stars, confetti, streaks; one draw call per shape), those of an effect
//   on an interface element as confetti pieces in screen space, over that
//   element;
// - names of 3D labels where their layout puts them (Label3D::Layout);
// - the user interface (GlInterface): sprites and TrueType texts, faded by
//   their fading groups;
// - then the models seen by inset cameras (Camera::inset), each in its
//   rectangle over the interface, on a depth buffer cleared there.
// Limitations: meshes without a model are drawn as their bounding boxes.
// Dependencies: GLES3 headers (system or emscripten).
#pragma once
#include <memory>
#include <optional>

#include "platform/render/DrawStyle.h"

namespace hop {

class GlModels;

class GlRenderer {
 public:
  // Compiles the shaders and makes the buffers; throws std::runtime_error
  // when the context cannot (the message says what failed).
  explicit GlRenderer(std::unique_ptr<DrawStyle> style = std::make_unique<DrawStyle>());
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Off: models are drawn as their bounding boxes too, without shadows.
  void SetDrawModels(bool on) { drawModels_ = on; }
  // Off: no particles are drawn, in the scene or on the interface.
  void SetDrawParticles(bool on) { drawParticles_ = on; }
  // Redraws the floor projection only every `frames` frames (1: every frame),
  // for devices where a render target's pass costs much of a frame.
  void SetProjectionInterval(int frames);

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
    int quads = 0;    // user-interface rectangles and glyph quads
    int models = 0;   // model parts drawn from their triangles
    int shadows = 0;  // silhouettes drawn into projection targets
  };
  const Counts& counts() const { return counts_; }
  // Draw calls the last Draw spent on the scene's particles.
  int particleDrawCalls() const { return particleDrawCalls_; }

 private:
  struct Gl;
  void DrawScene(int width, int height);
  void DrawParticles();
  void DrawOverlay(int width, int height);
  void DrawInsets(int width, int height);

  std::unique_ptr<DrawStyle> style_;
  std::unique_ptr<Gl> gl_;
  std::unique_ptr<GlModels> models_;
  Counts counts_;
  bool drawModels_ = true;
  bool drawParticles_ = true;
  int framebufferWidth_ = 0, framebufferHeight_ = 0;
  int particleDrawCalls_ = 0;
};

}  // namespace hop
