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
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRect.h"

// The font header defines its helpers static, some of which stay unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace hop {

namespace {

constexpr const char* kBoxVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vWorld;
out vec4 vColor;
out float vDistance;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
  vDistance = -(uView * world).z;
  gl_Position = uViewProjection * world;
}
)";

// Flat shading: the face normal comes from the screen-space derivatives of
// the world position, so boxes need no normals and any transform lights right.
constexpr const char* kBoxFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vColor;
in float vDistance;
uniform vec3 uLight;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  float light = 0.55 + 0.45 * max(dot(normal, uLight), 0.0);
  float fog = clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb * light, uFog, fog), vColor.a);
}
)";

constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr float kParticleSize = 0.12f;
// Side of a particle of an interface effect, in reference units.
constexpr float kUiParticleSize = 22;
constexpr float kFogStart = 40, kFogEnd = 160;
// Pixels of a glyph cell's height in the built-in font at scale 1.
constexpr float kFontCell = 11;
// 3D label text height as a fraction of the screen height.
constexpr float kLabelHeight = 1.0f / 42;

struct BoxInstance {
  float model[16];
  float color[4];
};

struct QuadVertex {
  float x, y;
  std::uint8_t rgba[4];
};

std::uint8_t Channel(float c) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

// Throws with the info log when a shader or program has failed its `status`.
template <class GetValue, class GetLog, class Delete>
void Require(GLuint id, GLenum status, GetValue getValue, GetLog getLog, Delete remove, const char* what) {
  GLint ok = 0;
  getValue(id, status, &ok);
  if (ok) return;
  char log[1024] = {};
  getLog(id, sizeof log, nullptr, log);
  remove(id);
  throw std::runtime_error(std::string(what) + log);
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  Require(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
          "GL shader does not compile: ");
  return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  Require(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
          "GL program does not link: ");
  return program;
}

// The 36 corners of a unit box's 12 triangles, centred on the origin.
std::vector<float> UnitBox() {
  std::vector<float> out;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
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
  const float* m = &model[0][0];
  std::copy(m, m + 16, b.model);
  b.color[0] = color.r;
  b.color[1] = color.g;
  b.color[2] = color.b;
  b.color[3] = color.a;
  return b;
}

// The box of a renderer's mesh bounds (times `scale`) in the world; flat sides get a sliver
// of thickness so they still show.
Matrix4 BoxMatrix(const MeshRenderer& renderer, float scale) {
  const Bounds local = renderer.localBounds();
  const Vector3 size = glm::max(local.size() * scale, Vector3(0.01f));
  return glm::scale(glm::translate(renderer.transform().localToWorld(), local.center()), size);
}

}  // namespace

struct GlRenderer::Gl {
  GLuint boxProgram = 0, quadProgram = 0;
  GLuint boxArray = 0, quadArray = 0;
  GLuint unitBox = 0, instances = 0, quads = 0;
  GLint viewProjection = -1, view = -1, light = -1, fog = -1, fogRange = -1, screen = -1;
  std::vector<BoxInstance> opaque, translucent;
  std::vector<QuadVertex> overlay;
  std::vector<char> glyphs;  // the font's quad output for one text
};

GlRenderer::GlRenderer(std::unique_ptr<DrawStyle> style)
    : style_(std::move(style)), gl_(std::make_unique<Gl>()) {
  Gl& g = *gl_;
  g.boxProgram = Link(kBoxVertex, kBoxFragment);
  g.quadProgram = Link(kQuadVertex, kQuadFragment);
  g.viewProjection = glGetUniformLocation(g.boxProgram, "uViewProjection");
  g.view = glGetUniformLocation(g.boxProgram, "uView");
  g.light = glGetUniformLocation(g.boxProgram, "uLight");
  g.fog = glGetUniformLocation(g.boxProgram, "uFog");
  g.fogRange = glGetUniformLocation(g.boxProgram, "uFogRange");
  g.screen = glGetUniformLocation(g.quadProgram, "uScreen");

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
  for (GLuint a = 1; a <= 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &g.quadArray);
  glBindVertexArray(g.quadArray);
  glGenBuffers(1, &g.quads);
  glBindBuffer(GL_ARRAY_BUFFER, g.quads);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                        reinterpret_cast<const void*>(offsetof(QuadVertex, rgba)));
  glBindVertexArray(0);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw std::runtime_error("GL set-up failed with error " + std::to_string(error));
}

GlRenderer::~GlRenderer() {
  Gl& g = *gl_;
  const GLuint buffers[] = {g.unitBox, g.instances, g.quads};
  glDeleteBuffers(3, buffers);
  const GLuint arrays[] = {g.boxArray, g.quadArray};
  glDeleteVertexArrays(2, arrays);
  glDeleteProgram(g.boxProgram);
  glDeleteProgram(g.quadProgram);
}

namespace {
GlRenderer* installed = nullptr;
}  // namespace

void GlRenderer::Install(GlRenderer* renderer) {
  static bool hooked = false;
  installed = renderer;
  if (hooked) return;
  hooked = true;
  Engine::Get().AddStageHook(FrameStage::Render, [](float) {
    if (installed) installed->Draw(Screen::width(), Screen::height());
  });
}

namespace {

void AddQuad(std::vector<QuadVertex>& out, const Rect& r, const Color& bottom, const Color& top) {
  auto vertex = [](float x, float y, const Color& c) {
    return QuadVertex{x, y, {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}};
  };
  const QuadVertex a = vertex(r.x, r.y, bottom), b = vertex(r.xMax(), r.y, bottom);
  const QuadVertex c = vertex(r.xMax(), r.yMax(), top), d = vertex(r.x, r.yMax(), top);
  out.insert(out.end(), {a, b, c, a, c, d});
}

// The font draws printable ASCII; any other character shows as '?'.
std::string Printable(const std::string& utf8) {
  std::string out;
  for (unsigned char c : utf8) {
    if (c == '\n' || (c >= 32 && c < 127))
      out += static_cast<char>(c);
    else if (c >= 0xC0)  // the lead byte of a multi-byte character
      out += '?';
  }
  return out;
}

}  // namespace

void GlRenderer::Draw(int width, int height) {
  counts_ = {};
  if (width <= 0 || height <= 0) return;
  if (framebufferWidth_ > 0 && framebufferHeight_ > 0)
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
  else
    glViewport(0, 0, width, height);
  const Color bottom = style_->SkyBottom();
  glClearColor(bottom.r, bottom.g, bottom.b, 1);
  glClearDepthf(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(width, height);
  DrawOverlay(width, height);
}

void GlRenderer::DrawScene(int width, int height) {
  Gl& g = *gl_;
  Engine& engine = Engine::Get();
  const auto camera = Camera::main();

  // The sky first, behind everything.
  g.overlay.clear();
  AddQuad(g.overlay, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, style_->SkyBottom(),
          style_->SkyTop());
  glDisable(GL_BLEND);
  DrawQuads(width, height);
  if (!camera) return;

  g.opaque.clear();
  g.translucent.clear();
  for (const auto& renderer : engine.FindAll<MeshRenderer>()) {
    if (!((camera->cullingMask >> renderer->object().layer) & 1u)) continue;
    const std::optional<BoxLook> look = style_->Box(*renderer);
    if (!look || look->color.a <= 0) continue;
    (look->color.a < 1 ? g.translucent : g.opaque)
        .push_back(Instance(BoxMatrix(*renderer, look->scale), look->color));
  }
  counts_.boxes = static_cast<int>(g.opaque.size() + g.translucent.size());
  for (const auto& effect : engine.FindAll<ParticleEffect>()) {
    if (effect->GetComponent<UiRect>()) continue;  // drawn with the interface
    for (const Particle& p : effect->particles()) {
      // Particles shrink as they age.
      const float size = kParticleSize * std::max(0.2f, 1 - p.age / std::max(p.lifetime, 1e-3f));
      const Matrix4 model = glm::scale(glm::translate(Matrix4(1), p.position), Vector3(size));
      (p.color.a < 1 ? g.translucent : g.opaque).push_back(Instance(model, p.color));
      ++counts_.particles;
    }
  }

  const std::size_t opaqueCount = g.opaque.size();
  g.opaque.insert(g.opaque.end(), g.translucent.begin(), g.translucent.end());
  if (g.opaque.empty()) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glUseProgram(g.boxProgram);
  const Matrix4 view = camera->viewMatrix();
  const Matrix4 viewProjection = camera->projectionMatrix() * view;
  glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniformMatrix4fv(g.view, 1, GL_FALSE, &view[0][0]);
  const Vector3 light = glm::normalize(Vector3(0.35f, 1.0f, -0.45f));
  glUniform3f(g.light, light.x, light.y, light.z);
  const Color fog = style_->Fog();
  glUniform3f(g.fog, fog.r, fog.g, fog.b);
  glUniform2f(g.fogRange, kFogStart, kFogEnd);
  glBindVertexArray(g.boxArray);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.opaque.size() * sizeof(BoxInstance)),
               g.opaque.data(), GL_STREAM_DRAW);
  // GLES 3 has no base instance: the second range is reached by moving the
  // instance attributes along the buffer.
  auto drawRange = [&](std::size_t first, std::size_t count) {
    const std::size_t base = first * sizeof(BoxInstance);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, sizeof(BoxInstance),
                            reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(BoxInstance),
                          reinterpret_cast<const void*>(base + offsetof(BoxInstance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(count));
  };
  if (opaqueCount) drawRange(0, opaqueCount);
  if (const std::size_t rest = g.opaque.size() - opaqueCount) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawRange(opaqueCount, rest);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

namespace {

// Queues a text centred on `centre`, `pixels` high per line, no wider than
// `maxWidth` (0: no limit).
int AddText(std::vector<QuadVertex>& out, std::vector<char>& glyphs, const std::string& utf8, Vector2 centre,
            float pixels, float maxWidth, const Color& color) {
  std::string text = Printable(utf8);
  if (text.empty() || pixels <= 0) return 0;
  const float width = static_cast<float>(stb_easy_font_width(text.data()));
  const float height = static_cast<float>(stb_easy_font_height(text.data()));
  float scale = pixels / kFontCell;
  if (maxWidth > 0 && width * scale > maxWidth) scale = maxWidth / width;
  // Each character takes at most a few hundred bytes of quads.
  glyphs.resize(text.size() * 300 + 64);
  unsigned char rgba[4] = {255, 255, 255, 255};
  const int quads =
      stb_easy_font_print(0, 0, text.data(), rgba, glyphs.data(), static_cast<int>(glyphs.size()));
  // The font lays out downwards from the top left; the screen's y is up.
  const float left = centre.x - width * scale / 2, top = centre.y + height * scale / 2;
  struct FontVertex {
    float x, y, z;
    unsigned char rgba[4];
  };
  const auto* v = reinterpret_cast<const FontVertex*>(glyphs.data());
  for (int q = 0; q < quads; ++q, v += 4) {
    const Rect r{left + v[0].x * scale, top - v[2].y * scale, (v[2].x - v[0].x) * scale,
                 (v[2].y - v[0].y) * scale};
    AddQuad(out, r, color, color);
  }
  return quads;
}

// Depth first from a canvas: a parent lies under its children; a nested
// canvas is drawn on its own, by its sort order.
void CollectUi(const SceneObject& o, bool isCanvasRoot, float canvasScale, std::vector<QuadVertex>& out,
               std::vector<char>& glyphs, int& quads) {
  if (!o.activeInHierarchy()) return;
  if (!isCanvasRoot && o.GetComponent<Canvas>()) return;
  if (const auto rect = o.GetComponent<UiRect>()) {
    float alpha = -1;  // worked out on the first visible element
    for (const auto& component : o.components()) {
      const auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (!graphic || !graphic->IsRunning() || graphic->color.a <= 0) continue;
      if (alpha < 0) alpha = FadingGroup::AlphaAt(o);
      if (alpha <= 0) break;
      Color color = graphic->color;
      color.a *= alpha;
      const Rect r = rect->screenRect();
      if (dynamic_cast<const Image*>(graphic)) {
        AddQuad(out, r, color, color);
        ++quads;
      } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
        const float pixels = text->fontSize * canvasScale * o.transform().lossyScale().y;
        quads +=
            AddText(out, glyphs, text->text, {r.x + r.width / 2, r.y + r.height / 2}, pixels, r.width, color);
      }
    }
    // An effect on an interface element is drawn in screen space over it:
    // its particles' offsets from the emitter are in the element's
    // reference units.
    if (const auto effect = o.GetComponent<ParticleEffect>(); effect && !effect->particles().empty()) {
      const float a = FadingGroup::AlphaAt(o);
      const Vector2 origin = rect->screenPivot();
      const Vector3 emitter = effect->transform().position();
      const float scale = canvasScale * o.transform().lossyScale().y;
      // Kept within the element's parent: the panel they shower over.
      const Transform* up = o.transform().parent();
      const auto panel = up ? up->object().GetComponent<UiRect>() : Handle<UiRect>();
      const Rect bounds = panel ? panel->screenRect() : Rect{0, 0, 1e9f, 1e9f};
      for (const Particle& p : effect->particles()) {
        const float size = kUiParticleSize * scale * std::max(0.3f, 1 - p.age / std::max(p.lifetime, 1e-3f));
        const Vector2 at = origin + Vector2(p.position.x - emitter.x, p.position.y - emitter.y) * scale;
        if (at.x < bounds.x || at.x > bounds.xMax() || at.y < bounds.y || at.y > bounds.yMax()) continue;
        Color c = p.color;
        c.a *= a;
        AddQuad(out, {at.x - size / 2, at.y - size / 2, size, size}, c, c);
        ++quads;
      }
    }
    // A text field shows what it holds in dark ink over its picture, with a
    // caret while it is edited, or its placeholder greyed when it is empty.
    if (const auto field = o.GetComponent<TextField>(); field && field->IsRunning()) {
      const float a = FadingGroup::AlphaAt(o);
      const Rect r = rect->screenRect();
      const TextField::Look look = field->Shown(Engine::Get().time());
      const Color ink{0.12f, 0.12f, 0.16f, a * (look.greyed ? 0.45f : 1.0f)};
      if (!look.text.empty())
        quads += AddText(out, glyphs, look.text, {r.x + r.width / 2, r.y + r.height / 2}, r.height * 0.5f,
                         r.width * 0.94f, ink);
    }
  }
  for (const Transform* child : o.transform().children())
    CollectUi(child->object(), false, canvasScale, out, glyphs, quads);
}

}  // namespace

void GlRenderer::DrawOverlay(int width, int height) {
  Gl& g = *gl_;
  Engine& engine = Engine::Get();
  g.overlay.clear();
  int quads = 0;

  // Names above the racers, under the interface.
  if (const auto camera = Camera::main()) {
    const float pixels = static_cast<float>(height) * kLabelHeight;
    for (const Label3D::Placement& shown : Label3D::Layout(*camera, pixels)) {
      Color color = shown.label->color;
      color.a = shown.alpha;
      quads += AddText(g.overlay, g.glyphs, shown.label->text, shown.centre, pixels, 0, color);
    }
  }

  auto canvases = engine.FindAll<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
  for (const auto& canvas : canvases)
    CollectUi(canvas->object(), true, canvas->scaleFactor(), g.overlay, g.glyphs, quads);
  counts_.quads = quads;
  if (g.overlay.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawQuads(width, height);
}

void GlRenderer::DrawQuads(int width, int height) {
  Gl& g = *gl_;
  glDisable(GL_DEPTH_TEST);
  glUseProgram(g.quadProgram);
  glUniform2f(g.screen, static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(g.quadArray);
  glBindBuffer(GL_ARRAY_BUFFER, g.quads);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlay.size() * sizeof(QuadVertex)),
               g.overlay.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.overlay.size()));
  glBindVertexArray(0);
}

}  // namespace hop
