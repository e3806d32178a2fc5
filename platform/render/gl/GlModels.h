// The GL renderer's model drawing: mesh renderers that carry a model are
// drawn as their real triangles, lit by the draw style's sun and sky/ground
// ambient (worked out at the corners), with fog, an optional outline and rim
// light; floors (renderers whose first material uses the "Floor" shader)
// also darken where the floor projection texture ("_RenderTex" placed by
// "_RenderTex_ST") holds a shadow.
//
// What the main view shows is decided without GL by the model draw list
// (platform/render/ModelDrawList: culling, the far copy, part colours,
// outlines, buckets); this uploads the models and submits the list.
//
// A software rasteriser (a browser without a GPU) pays for every draw call
// and every triangle, so: the parts of a model are drawn in one call, each
// vertex knowing its part and each instance carrying the parts' colours;
// renderers of one model share a call; each program does only its own way of
// drawing (lit, lit floor, flat outline, silhouette).
//
// Cameras with a target texture are drawn after the main view (the floor reads
// them a frame later), from above, as flat silhouettes (the floor
// projection): what and where is decided without GL by the shadow draw list
// (platform/render/ShadowDrawList: the casters on their culling layers under
// the main camera's nearer view, the far copies, the smallest parts left
// out, the region redrawn); their image effects then run, with full-screen copies through
// Graphics::Blit ("ShadowBlur" material shader: a soft four-tap blur; any
// other: a plain copy). A target's pixels on the device are at most
// kMaxTargetSide on their longer side (its drawing is scaled to fit); its
// region is redrawn only when a silhouette there moved, and at most every
// SetTargetInterval frames.
//
// Needs a current GL ES 3.0 / WebGL 2 context from construction to
// destruction.
#pragma once
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/DrawStyle.h"

namespace hop {

class GlModels {
 public:
  static constexpr int kMaxTargetSide = 2048;

  GlModels();
  ~GlModels();
  GlModels(const GlModels&) = delete;
  GlModels& operator=(const GlModels&) = delete;

  // Draws every camera that has a target texture (and its image effects).
  // Leaves the framebuffer unbound; the caller sets its viewport again.
  // Returns the silhouettes the targets show (redrawn or kept).
  int DrawTargets(const DrawStyle& style);
  // Draws the targets only every `frames` calls of DrawTargets (at least 1);
  // in between they keep their last picture.
  void SetTargetInterval(int frames) { interval_ = frames < 1 ? 1 : frames; }
  // Draws the model renderers the main camera sees, into the bound
  // framebuffer (depth test on), which has `pixelScale` of its pixels to
  // one of the camera's. Returns the meshes drawn.
  int DrawScene(const Camera& camera, const DrawStyle& style, float pixelScale = 1);

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  int interval_ = 1, sinceDrawn_ = 0, lastDrawn_ = 0;
};

}  // namespace hop
