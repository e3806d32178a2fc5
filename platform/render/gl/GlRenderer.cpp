// OpenGL ES 3 / WebGL 2 renderer: one instanced box shader for the scene and
// particles, one shader for 2D coloured quads (sky, images, glyphs).
// Desktop (GLES 3 through EGL) and browser (WebGL 2 under emscripten) share
// this file; see GlRenderer.h for what it draws and its limitations.
#include "platform/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/BoxDrawList.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlInterface.h"
#include "platform/render/gl/GlModels.h"
#include "platform/render/gl/GlParticles.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Shaders.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

// In world units, and shared by the boxes and the particles, so both fade into the fog over the
// same distance.
constexpr float kFogStart = 40, kFogEnd = 160;

// One box as the shader reads it: 80 bytes, the matrix's four columns in attributes 1 to 4 and the
// colour in attribute 5.
struct BoxInstance {
  float model[16];
  float color[4];
};

// The 36 corners of a unit box's 12 triangles, centred on the origin.
std::vector<float> UnitBox() {
  std::vector<float> out;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
      // The other two axes, in cyclic order: for axis 0 they are 1 and 2, for axis 2 they are 0
      // and 1. Both sides of an axis use the same corner order, so seen from outside one winds the
      // opposite way to the other; with back-face culling on, one of each pair would vanish.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                   {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
      for (const auto& c : corners) {
        float p[3];
        p[axis] = side;
        p[u] = c[0];
        p[v] = c[1];
        out.insert(out.end(), p, p + 3);
      }
    }
  return out;
}

BoxInstance Instance(const Matrix4& model, const Color& color) {
  BoxInstance b;
  // The matrix is 16 floats in a row, column after column, which is the order drawRange reads them
  // in.
  const float* m = &model[0][0];
  std::copy(m, m + 16, b.model);
  b.color[0] = color.r;
  b.color[1] = color.g;
  b.color[2] = color.b;
  b.color[3] = color.a;
  return b;
}

}  // namespace

struct GlRenderer::Gl {
  GLuint boxProgram = 0;
  GLuint boxArray = 0;
  GLuint unitBox = 0, instances = 0;
  GLint viewProjection = -1, view = -1, light = -1, fog = -1, fogRange = -1;
  BoxDrawList boxes;
  std::vector<BoxInstance> instanced;
  std::unique_ptr<GlInterface> interface;
  std::unique_ptr<GlParticles> particles;
};

// Takes over the style, which Draw uses without a check, so it must not be null. The context must
// be current before this runs, as the models' GL objects are made in the initialiser list.
GlRenderer::GlRenderer(std::unique_ptr<DrawStyle> style)
    : style_(std::move(style)), gl_(std::make_unique<Gl>()), models_(std::make_unique<GlModels>()) {
  Gl& g = *gl_;
  g.boxProgram =
      LinkProgram(ShaderSource("", shaders::kBoxVert).c_str(), ShaderSource("", shaders::kBoxFrag).c_str());
  g.interface = std::make_unique<GlInterface>();
  g.particles = std::make_unique<GlParticles>();
  g.viewProjection = glGetUniformLocation(g.boxProgram, "uViewProjection");
  g.view = glGetUniformLocation(g.boxProgram, "uView");
  g.light = glGetUniformLocation(g.boxProgram, "uLight");
  g.fog = glGetUniformLocation(g.boxProgram, "uFog");
  g.fogRange = glGetUniformLocation(g.boxProgram, "uFogRange");

  const std::vector<float> box = UnitBox();
  glGenVertexArrays(1, &g.boxArray);
  glBindVertexArray(g.boxArray);
  glGenBuffers(1, &g.unitBox);
  glBindBuffer(GL_ARRAY_BUFFER, g.unitBox);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.size() * sizeof(float)), box.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glGenBuffers(1, &g.instances);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  // Matrix columns and colour step once per box. Their pointers are set in DrawScene, where each
  // range of boxes needs its own offset.
  for (GLuint a = 1; a <= 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  glBindVertexArray(0);
  // glGetError also reports an error left by earlier GL calls, so a failure here may come from
  // code that ran before this constructor.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw std::runtime_error("GL set-up failed with error " + std::to_string(error));
}

// The interface and the particles are released here by hand, but the models only when the members
// are destroyed after this body, so the context must stay current until the destructor has
// returned.
GlRenderer::~GlRenderer() {
  Gl& g = *gl_;
  g.interface.reset();
  g.particles.reset();
  const GLuint buffers[] = {g.unitBox, g.instances};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &g.boxArray);
  glDeleteProgram(g.boxProgram);
}

namespace {
// Not owned: whoever installs a renderer must install null or another one before destroying it.
GlRenderer* installed = nullptr;
}  // namespace

void GlRenderer::Install(GlRenderer* renderer) {
  static bool hooked = false;
  installed = renderer;
  if (hooked) return;
  hooked = true;
  // The hook captures nothing and looks up the installed renderer each frame, so a later Install
  // takes effect without a second hook, and null simply skips the drawing.
  Engine::Get().AddStageHook(FrameStage::Render, [](float) {
    if (installed) installed->Draw(Screen::width(), Screen::height());
  });
}

void GlRenderer::Draw(int width, int height) {
  // Cleared before the size check, so a frame that draws nothing reports zeros, not the counts of
  // the frame before.
  counts_ = {};
  particleDrawCalls_ = 0;
  // Also keeps DrawScene from dividing by a zero height.
  if (width <= 0 || height <= 0) return;
  // Only the viewport follows the framebuffer; the layout keeps using width and height. A frame
  // laid out at 800 x 600 in a 400 x 300 framebuffer is the same picture at half the resolution.
  // Both sizes must be positive to count.
  if (framebufferWidth_ > 0 && framebufferHeight_ > 0)
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
  else
    glViewport(0, 0, width, height);
  const Color bottom = style_->SkyBottom();
  glClearColor(bottom.r, bottom.g, bottom.b, 1);
  glClearDepthf(1);
  // glClear respects the depth mask: with depth writes off, the old depth would stay and hide
  // parts of the new frame.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The order matters: particles are tested against the depth the scene has left, and the overlay
  // goes over both.
  DrawScene(width, height);
  if (drawParticles_) DrawParticles();
  DrawOverlay(width, height);
  // The floor projection for the next frame, drawn once this frame's picture
  // is queued: the floor reads what was drawn a frame ago, so neither waits
  // for the other on the device.
  if (drawModels_) counts_.shadows = models_->DrawTargets(*style_);
}

void GlRenderer::DrawScene(int width, int height) {
  Gl& g = *gl_;
  const auto camera = Camera::main();

  // The sky first, behind everything.
  g.interface->DrawGradient(width, height, style_->SkyBottom(), style_->SkyTop());
  // Without a main camera the sky is still drawn, but no models or boxes.
  if (!camera) return;
  // Sizes on the picture are judged in the framebuffer's pixels.
  const float pixelScale =
      framebufferHeight_ > 0 ? static_cast<float>(framebufferHeight_) / static_cast<float>(height) : 1.0f;
  // In the 800 x 600 example with a 300-pixel-high framebuffer, the scale passed is 300 / 600 =
  // 0.5.
  if (drawModels_) counts_.models = models_->DrawScene(*camera, *style_, pixelScale);

  // Told whether models are drawn, so that a renderer carrying one becomes a box only when they
  // are off.
  g.boxes.Collect(*camera, *style_, drawModels_);
  counts_.boxes = static_cast<int>(g.boxes.all().size());
  if (g.boxes.all().empty()) return;
  g.instanced.clear();
  for (const BoxDraw& box : g.boxes.all()) g.instanced.push_back(Instance(box.transform, box.color));
  // Relies on the list holding its opaque boxes first: this count is where the translucent ones
  // begin.
  const std::size_t opaqueCount = g.boxes.opaque().size();

  // Set again here because the sky and the models have drawn since the frame began.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glUseProgram(g.boxProgram);
  const Matrix4 view = camera->viewMatrix();
  const Matrix4 viewProjection = camera->projectionMatrix() * view;
  glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniformMatrix4fv(g.view, 1, GL_FALSE, &view[0][0]);
  // The boxes' light is fixed and does not come from the draw style; at unit length it is about
  // (0.30, 0.87, -0.39).
  const Vector3 light = glm::normalize(Vector3(0.35f, 1.0f, -0.45f));
  glUniform3f(g.light, light.x, light.y, light.z);
  const Color fog = style_->Fog();
  glUniform3f(g.fog, fog.r, fog.g, fog.b);
  glUniform2f(g.fogRange, kFogStart, kFogEnd);
  glBindVertexArray(g.boxArray);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanced.size() * sizeof(BoxInstance)),
               g.instanced.data(), GL_STREAM_DRAW);
  // GLES 3 has no base instance: the second range is reached by moving the
  // instance attributes along the buffer.
  auto drawRange = [&](std::size_t first, std::size_t count) {
    // With 3 opaque boxes the translucent range starts at byte 3 * 80 = 240, and its first colour
    // at 240 + 64 = 304.
    const std::size_t base = first * sizeof(BoxInstance);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, sizeof(BoxInstance),
                            reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(BoxInstance),
                          reinterpret_cast<const void*>(base + offsetof(BoxInstance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(count));
  };
  if (opaqueCount) drawRange(0, opaqueCount);
  // Translucent boxes come after the opaque ones so they blend over them. They are still depth
  // tested, but do not write depth, so one does not cut out another behind it.
  if (const std::size_t rest = g.instanced.size() - opaqueCount) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRange(opaqueCount, rest);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

// Looks up the main camera again and draws nothing without one, leaving the particle counts at the
// zeros Draw has set.
void GlRenderer::DrawParticles() {
  const auto camera = Camera::main();
  if (!camera) return;
  const GlParticles::Counts drawn = gl_->particles->Draw(*camera, style_->Fog(), kFogStart, kFogEnd);
  counts_.particles = drawn.particles;
  particleDrawCalls_ = drawn.drawCalls;
}

// The interval counts calls of DrawTargets, which Draw makes only while models are on; values
// below 1 become 1.
void GlRenderer::SetProjectionInterval(int frames) { models_->SetTargetInterval(frames); }

void GlRenderer::DrawOverlay(int width, int height) {
  // Passes the particle switch on, so that effects on interface elements go off together with
  // those in the scene.
  counts_.quads = gl_->interface->DrawOverlay(width, height, drawParticles_);
}

}  // namespace hop
