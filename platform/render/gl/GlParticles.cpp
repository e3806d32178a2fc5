#include "platform/render/gl/GlParticles.h"

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleLook.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

constexpr int kShapes = 4;
constexpr int kQuadVertices = 6, kOctagonVertices = 18;

// One vertex shader for every shape; SHAPE (the ParticleShape's number) is
// defined ahead of it. A particle's quad has corners at -1 and 1 (round
// shapes are drawn on the octagon round the circle of radius 1); the
// fragment shaders draw the shape inside it from those corner coordinates.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // drawn centre, side
layout(location = 2) in vec4 aMotion;  // velocity, opacity as drawn
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aLook;    // four fixed variations of this particle
layout(location = 5) in float aAge;    // seconds lived
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec2 vCorner;
out vec4 vColor;
out float vShade;
out float vFog;
void main() {
  float halfSide = 0.5 * aCentre.w;
  vec2 corner = aCorner;
  vCorner = aCorner;
  vShade = 1.0;
  vec3 offset;
#if SHAPE == 3
  // A streak lies along its motion, turned about it to face the eye.
  vec3 along = aMotion.xyz;
  float speed = length(along);
  along = speed > 1e-4 ? along / speed : uUp;
  vec3 side = cross(along, uEye - aCentre.xyz);
  float sideLength = length(side);
  side = sideLength > 1e-4 ? side / sideLength : uRight;
  offset = along * corner.x * halfSide * 3.0 + side * corner.y * halfSide * 0.18;
#else
  // A puff keeps its light on top; the other shapes turn.
  float turn = SHAPE == 0 ? 0.0 : 6.2831853 * aLook.x;
#if SHAPE == 1
  turn += aAge * (aLook.y - 0.5) * 12.0;
#elif SHAPE == 2
  turn += aAge * (aLook.z - 0.5) * 9.0;
  float tumble = cos(6.2831853 * aLook.w + aAge * (4.0 + 5.0 * aLook.y));
  corner.y *= (0.45 + 0.3 * aLook.y) * max(0.15, abs(tumble));
  vShade = tumble < 0.0 ? 0.72 : 1.0;
#endif
  float c = cos(turn), s = sin(turn);
  vec2 p = mat2(c, s, -s, c) * corner;
  offset = (uRight * p.x + uUp * p.y) * halfSide;
#endif
  vColor = vec4(aColor.rgb, aMotion.w);
  vFog = clamp((distance(aCentre.xyz, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  gl_Position = uViewProjection * vec4(aCentre.xyz + offset, 1.0);
}
)";

constexpr const char* kFragmentHead = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in float vShade;
in float vFog;
uniform vec3 uFog;
out vec4 fragColor;
// Premultiplied, faded into the fog.
void Paint(vec3 color, float coverage) {
  float a = vColor.a * coverage;
  if (a < 0.004) discard;
  fragColor = vec4(mix(color, uFog, vFog) * a, a);
}
)";

// By shape: a soft round puff, lighter at its top; a five-pointed star; a
// flat piece of confetti, darker on its back; a thin line, thinning to its ends.
constexpr std::array<const char*, kShapes> kFragmentMains = {
    R"(void main() {
  float r = length(vCorner);
  float inside = 1.0 - smoothstep(0.82, 1.0, r);
  // Lit from above and a little to the left: a bright cap, a shaded underside.
  float shade = 0.82 + 0.18 * smoothstep(-0.9, 0.6, vCorner.y - 0.3 * vCorner.x);
  Paint(vColor.rgb * shade, inside);
}
)",
    R"(void main() {
  float r = length(vCorner);
  float points = 0.5 + 0.5 * cos(5.0 * atan(vCorner.y, vCorner.x));
  // Fat rounded points: a toy star rather than a glint.
  float edge = 0.52 + 0.48 * points * sqrt(points);
  float soft = max(fwidth(r), 0.02);
  Paint(vColor.rgb, 1.0 - smoothstep(edge - soft, edge + soft, r));
}
)",
    R"(void main() { Paint(vColor.rgb * vShade, 1.0); }
)",
    R"(void main() {
  float across = 1.0 - smoothstep(0.4, 1.0, abs(vCorner.y));
  Paint(vColor.rgb, across * (1.0 - vCorner.x * vCorner.x));
}
)",
};

struct Instance {
  float centre[4];
  float motion[4];
  std::uint8_t color[4];
  float look[4];
  float age;
};

std::uint8_t Channel(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

struct GlParticles::Gl {
  struct Program {
    GLuint id = 0;
    GLint viewProjection = -1, right = -1, up = -1, eye = -1, fogRange = -1, fog = -1;
  };
  std::array<Program, kShapes> programs;
  GLuint array = 0, corners = 0, instances = 0;
  std::array<std::vector<Instance>, kShapes> byShape;
  std::vector<Instance> all;
};

GlParticles::GlParticles() : gl_(std::make_unique<Gl>()) {
  Gl& g = *gl_;
  for (int shape = 0; shape < kShapes; ++shape) {
    const std::string vertex = "#version 300 es\n#define SHAPE " + std::to_string(shape) + "\n" + kVertex;
    const std::string fragment = std::string(kFragmentHead) + kFragmentMains[static_cast<std::size_t>(shape)];
    Gl::Program& p = g.programs[static_cast<std::size_t>(shape)];
    p.id = LinkProgram(vertex.c_str(), fragment.c_str());
    p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
    p.right = glGetUniformLocation(p.id, "uRight");
    p.up = glGetUniformLocation(p.id, "uUp");
    p.eye = glGetUniformLocation(p.id, "uEye");
    p.fogRange = glGetUniformLocation(p.id, "uFogRange");
    p.fog = glGetUniformLocation(p.id, "uFog");
  }
  // Two triangles over the quad's corners, then six over the octagon round
  // the unit circle: a round shape drawn on it leaves a sixth fewer pixels
  // to shade than on the quad.
  std::vector<float> corners = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  const float out = 1 / std::cos(3.14159265f / 8);
  const auto octagon = [out](int k) {
    const float a = 3.14159265f / 8 * static_cast<float>(2 * k + 1);
    return std::array<float, 2>{out * std::cos(a), out * std::sin(a)};
  };
  for (int k = 1; k + 1 < 8; ++k)
    for (int v : {0, k, k + 1}) {
      const std::array<float, 2> c = octagon(v);
      corners.insert(corners.end(), c.begin(), c.end());
    }
  glGenVertexArrays(1, &g.array);
  glBindVertexArray(g.array);
  glGenBuffers(1, &g.corners);
  glBindBuffer(GL_ARRAY_BUFFER, g.corners);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &g.instances);
  for (GLuint a = 1; a <= 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw std::runtime_error("GL particle set-up failed with error " + std::to_string(error));
}

GlParticles::~GlParticles() {
  Gl& g = *gl_;
  const GLuint buffers[] = {g.corners, g.instances};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &g.array);
  for (const Gl::Program& p : g.programs) glDeleteProgram(p.id);
}

GlParticles::Counts GlParticles::Draw(const Camera& camera, const Color& fog, float fogStart, float fogEnd) {
  Gl& g = *gl_;
  Counts counts;
  for (auto& list : g.byShape) list.clear();
  const Vector3 eye = camera.transform().position();
  // Into lists kept from frame to frame: no allocation once they have grown.
  Engine::Get().ForEachComponent<ParticleEffect>([&](const ParticleEffect& effect) {
    if (effect.particles().empty() || effect.GetComponent<UiRect>()) return;  // drawn with the interface
    std::vector<Instance>& out = g.byShape[static_cast<std::size_t>(effect.shape)];
    for (const Particle& p : effect.particles()) {
      const float size = ParticleLook::Size(effect, p);
      const Vector3 c = ParticleLook::DrawnCentre(eye, effect.shape, p, size);
      const float opacity = ParticleLook::DrawnOpacity(effect, p, glm::length(c - eye));
      // All but gone: the largest and faintest moments of a puff are not worth their pixels.
      if (size <= 0 || opacity <= 0.03f) continue;
      Instance i{{c.x, c.y, c.z, size},
                 {p.velocity.x, p.velocity.y, p.velocity.z, opacity},
                 {Channel(p.color.r), Channel(p.color.g), Channel(p.color.b), Channel(p.color.a)},
                 {},
                 p.age};
      for (int v = 0; v < 4; ++v) i.look[v] = ParticleLook::Variation(p.serial, v);
      out.push_back(i);
    }
  });
  g.all.clear();
  for (const auto& list : g.byShape) g.all.insert(g.all.end(), list.begin(), list.end());
  if (g.all.empty()) return counts;

  const Matrix4 view = camera.viewMatrix();
  const Matrix4 viewProjection = camera.projectionMatrix() * view;
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(g.array);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.all.size() * sizeof(Instance)), g.all.data(),
               GL_STREAM_DRAW);
  std::size_t first = 0;
  for (int shape = 0; shape < kShapes; ++shape) {
    const std::size_t count = g.byShape[static_cast<std::size_t>(shape)].size();
    if (count == 0) continue;
    const Gl::Program& p = g.programs[static_cast<std::size_t>(shape)];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(p.right, right.x, right.y, right.z);
    glUniform3f(p.up, up.x, up.y, up.z);
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform2f(p.fogRange, fogStart, fogEnd);
    glUniform3f(p.fog, fog.r, fog.g, fog.b);
    // GLES 3 has no base instance: each shape's range is reached by moving
    // the instance attributes along the buffer.
    const std::size_t base = first * sizeof(Instance);
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, centre)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, motion)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance), at(offsetof(Instance, color)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, look)));
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, age)));
    const bool round =
        shape == static_cast<int>(ParticleShape::Puff) || shape == static_cast<int>(ParticleShape::Spark);
    glDrawArraysInstanced(GL_TRIANGLES, round ? kQuadVertices : 0, round ? kOctagonVertices : kQuadVertices,
                          static_cast<GLsizei>(count));
    first += count;
    counts.particles += static_cast<int>(count);
    ++counts.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return counts;
}

}  // namespace hop
