/*
 * Draws the scene's particles as instanced flat shapes, with one upload and at most one draw call
 * per shape each frame. The constructor links a program for each shape and fills one buffer with
 * two outlines, a quad and an octagon. Draw collects the particles, packs them shape after shape
 * into a single array, uploads it and then walks the shapes again, pointing the instance
 * attributes at each run. Both walks must visit the shapes in the same order, because a run's
 * place is just the running count of the ones before it. The scene's depth must already be in the
 * framebuffer.
 */
#include "platform/render/gl/GlParticles.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/ParticleDrawList.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Shaders.h"

namespace hop {

namespace {

constexpr int kShapes = ParticleDrawList::kShapes;
// The corner buffer holds the quad at vertices 0 to 5 and the octagon at 6 to 23, so these two
// numbers must match what the constructor writes.
constexpr int kQuadVertices = 6, kOctagonVertices = 18;

// One particle as the vertex shader reads it: 56 bytes, whose fields feed attributes 1 to 5 in
// order. A new field needs its own pointer in Draw and a longer enabling loop in the constructor.
struct Instance {
  float centre[4];
  float motion[4];
  std::uint8_t color[4];
  float look[4];
  float age;
};

// Clamps before scaling, so a colour brighter than 1 cannot wrap round in the byte; the added half
// rounds to nearest. For example 0.5 gives 127.5 + 0.5 = 128, and 2.0 gives 255.
std::uint8_t Channel(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

struct GlParticles::Gl {
  struct Program {
    GLuint id = 0;
    GLint viewProjection = -1, right = -1, up = -1, eye = -1, fogRange = -1, fog = -1;
  };
  std::array<Program, kShapes> programs;
  GLuint array = 0, corners = 0, instances = 0;
  ParticleDrawList list;
  std::vector<Instance> all;
};

GlParticles::GlParticles() : gl_(std::make_unique<Gl>()) {
  Gl& g = *gl_;
  for (int shape = 0; shape < kShapes; ++shape) {
    // Each shape's program: the shaders under SHAPE, the ParticleShape's number.
    const std::string defines = "#define SHAPE " + std::to_string(shape) + "\n";
    const std::string vertex = ShaderSource(defines, shaders::kParticleVert);
    const std::string fragment = ShaderSource(defines, shaders::kParticleFrag);
    Gl::Program& p = g.programs[static_cast<std::size_t>(shape)];
    p.id = LinkProgram(vertex.c_str(), fragment.c_str());
    // A uniform the linker has dropped from a shape's program gives location -1, which glUniform
    // calls ignore, so Draw can set the same uniforms for every shape.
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
  // Corners lie at 1 / cos(22.5°), about 1.082, so the middle of each edge just touches the unit
  // circle and nothing round is cut off. The area is about 3.31 against the quad's 4.
  const float out = 1 / std::cos(3.14159265f / 8);
  const auto octagon = [out](int k) {
    const float a = 3.14159265f / 8 * static_cast<float>(2 * k + 1);
    return std::array<float, 2>{out * std::cos(a), out * std::sin(a)};
  };
  // A fan from corner 0: k runs from 1 to 6, giving six triangles and the 18 vertices of
  // kOctagonVertices.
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
  // Attributes 1 to 5 advance once per particle, not per vertex. Their pointers are left to Draw,
  // since they change with each shape's run.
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
  g.list.Collect(camera);
  // Every shape's run one after the other, into a list kept from frame to
  // frame: no allocation once it has grown.
  g.all.clear();
  for (int shape = 0; shape < kShapes; ++shape)
    for (const ParticleDraw& d : g.list.Of(static_cast<ParticleShape>(shape)))
      g.all.push_back({{d.centre.x, d.centre.y, d.centre.z, d.size},
                       {d.velocity.x, d.velocity.y, d.velocity.z, d.opacity},
                       {Channel(d.color.r), Channel(d.color.g), Channel(d.color.b), Channel(d.color.a)},
                       {d.variation[0], d.variation[1], d.variation[2], d.variation[3]},
                       d.age});
  // Leaves before any GL call, so a frame without particles changes no state.
  if (g.all.empty()) return counts;
  const Vector3 eye = camera.transform().position();

  const Matrix4 view = camera.viewMatrix();
  const Matrix4 viewProjection = camera.projectionMatrix() * view;
  // The rows of the view matrix's rotation are the camera's axes in world space; the matrix is
  // indexed column first, so a row is gathered across three columns.
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Particles are tested against the scene's depth but do not write their own, or one soft edge
  // would hide the particles behind it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The source colour is added without being multiplied by its alpha, so the fragment shader has
  // to output it already multiplied.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(g.array);
  // Must stay bound through the loop below: glVertexAttribPointer records whichever array buffer
  // is bound when it is called.
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.all.size() * sizeof(Instance)), g.all.data(),
               GL_STREAM_DRAW);
  std::size_t first = 0;
  for (int shape = 0; shape < kShapes; ++shape) {
    const std::size_t count = g.list.Of(static_cast<ParticleShape>(shape)).size();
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
    // Normalised, so the shader sees the bytes 0 to 255 as 0 to 1.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance), at(offsetof(Instance, color)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, look)));
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, age)));
    const bool round =
        shape == static_cast<int>(ParticleShape::Puff) || shape == static_cast<int>(ParticleShape::Spark);
    glDrawArraysInstanced(GL_TRIANGLES, round ? kQuadVertices : 0, round ? kOctagonVertices : kQuadVertices,
                          static_cast<GLsizei>(count));
    // With 3 particles in the first shape and 2 in the second, the second run starts at byte 3 *
    // 56 = 168.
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
