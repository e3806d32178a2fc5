#include "platform/render/gl/GlInterface.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/WarmUp.h"
#include "platform/render/Font.h"
#include "platform/render/InterfaceDrawList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Shaders.h"

namespace hop {

namespace {

// One fragment shader per kind of quad (see QuadKind): a software rasteriser
// runs every branch of a shader on every pixel, so a sprite would pay for the
// distance field and a glyph for the sprite.

// Uploads an atlas to its texture when it has changed since the last upload.
void Upload(GLuint texture, int& uploaded, int version, GLenum format, int width, int height,
            const void* pixels) {
  if (uploaded == version) return;
  uploaded = version;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
}

// Uploads the sprite atlas with its smaller levels when it has changed.
void UploadSprites(GLuint texture, int& uploaded, const SpriteAtlas& atlas) {
  if (uploaded == atlas.version()) return;
  Upload(texture, uploaded, atlas.version(), GL_RGBA, SpriteAtlas::kWidth, atlas.height(),
         atlas.pixels().data());
  for (int level = 1; level < SpriteAtlas::kMipLevels; ++level)
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, SpriteAtlas::kWidth >> level, atlas.height() >> level, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, atlas.level(level).data());
}

// A texture of `levels` levels, clamped at its edges, read from the first
// alone (the smaller ones through a sampler of their own).
GLuint MakeTexture(int levels = 1) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One transparent texel until the atlas has something.
  const std::uint8_t none[4] = {0, 0, 0, 0};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, none);
  return texture;
}

}  // namespace

struct GlInterface::Gl {
  // By kind of quad: plain, sprite, glyph, outlined glyph, confetti, small sprite.
  static constexpr int kKinds = 6;
  GLuint programs[kKinds] = {};
  GLint screens[kKinds] = {-1, -1, -1, -1, -1, -1};
  GLuint array = 0, buffer = 0, sprites = 0, glyphs = 0;
  // Reads the sprites' levels, trilinear, for the sprites drawn small.
  GLuint averaged = 0;
  int spritesVersion = -1, glyphsVersion = -1;
  std::vector<InterfaceVertex> gradient;
  InterfaceDrawList list;
};

GlInterface::GlInterface() : gl_(std::make_unique<Gl>()) {
  Gl& g = *gl_;
  // A font that cannot be read stops here, naming its file. Printable ASCII
  // and every listed sprite are made ahead of need, a few a frame (a glyph
  // or sprite first met mid-race would cost that frame its rasterising or
  // the atlas upload); one drawn before its turn is made on the spot.
  Font::Default();
  WarmUp::Add("glyphs", [code = char32_t{32}]() mutable {
    Font::Default().GlyphOf(code);
    return ++code >= 127;
  });
  WarmUp::Add("sprites", [next = std::size_t{0}]() mutable {
    SpriteAtlas& atlas = SpriteAtlas::Default();
    const std::vector<std::string>& names = atlas.Listed();
    if (next < names.size()) atlas.Find(names[next++]);
    return next >= names.size();
  });
  const std::string vertex = ShaderSource("", shaders::kInterfaceVert);
  const std::string fragments[Gl::kKinds] = {
      ShaderSource("", shaders::kInterfaceFlatFrag),
      ShaderSource("#define LEVEL_BIAS\n", shaders::kInterfaceSpriteFrag),
      ShaderSource("#define OUTLINED 0\n", shaders::kInterfaceGlyphFrag),
      ShaderSource("#define OUTLINED 1\n", shaders::kInterfaceGlyphFrag),
      ShaderSource("", shaders::kInterfaceConfettiFrag),
      ShaderSource("#define LEVEL_BIAS , -0.5\n", shaders::kInterfaceSpriteFrag)};
  for (int kind = 0; kind < Gl::kKinds; ++kind) {
    const GLuint program = g.programs[kind] = LinkProgram(vertex.c_str(), fragments[kind].c_str());
    g.screens[kind] = glGetUniformLocation(program, "uScreen");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uSprites"), 0);
    glUniform1i(glGetUniformLocation(program, "uGlyphs"), 1);
    glUniform1f(glGetUniformLocation(program, "uFieldPerPixel"), Font::kPerPixel / 255);
    glUniform1f(glGetUniformLocation(program, "uWeight"), Font::kWeight);
  }
  // The sprites are drawn at many sizes, often well under their own (a
  // small screen, a large picture in a small place): their smaller levels
  // average them. The glyphs' distance field stays sharp at any size alone.
  g.sprites = MakeTexture(SpriteAtlas::kMipLevels);
  glGenSamplers(1, &g.averaged);
  glSamplerParameteri(g.averaged, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(g.averaged, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(g.averaged, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(g.averaged, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.glyphs = MakeTexture();

  glGenVertexArrays(1, &g.array);
  glBindVertexArray(g.array);
  glGenBuffers(1, &g.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(InterfaceVertex), at(offsetof(InterfaceVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(InterfaceVertex), at(offsetof(InterfaceVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(InterfaceVertex),
                        at(offsetof(InterfaceVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(InterfaceVertex),
                        at(offsetof(InterfaceVertex, outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(InterfaceVertex),
                        at(offsetof(InterfaceVertex, kind)));
  glBindVertexArray(0);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw std::runtime_error("GL interface set-up failed with error " + std::to_string(error));
}

GlInterface::~GlInterface() {
  Gl& g = *gl_;
  glDeleteBuffers(1, &g.buffer);
  glDeleteVertexArrays(1, &g.array);
  const GLuint textures[] = {g.sprites, g.glyphs};
  glDeleteTextures(2, textures);
  glDeleteSamplers(1, &g.averaged);
  for (const GLuint program : g.programs) glDeleteProgram(program);
}

void GlInterface::DrawGradient(int width, int height, const Color& bottom, const Color& top) {
  Gl& g = *gl_;
  g.gradient.clear();
  InterfaceDrawList::AddGradient(
      g.gradient, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, bottom, top);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(g.programs[0]);
  glUniform2f(g.screens[0], static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(g.array);
  glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.gradient.size() * sizeof(InterfaceVertex)),
               g.gradient.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.gradient.size()));
  glBindVertexArray(0);
}

int GlInterface::DrawOverlay(int width, int height, bool particles) {
  Gl& g = *gl_;
  g.list.Collect(height, particles);
  if (g.list.vertices().empty()) return 0;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Flush(width, height);
  return static_cast<int>(g.list.quads());
}

void GlInterface::Flush(int width, int height) {
  Gl& g = *gl_;
  Font& font = Font::Default();
  SpriteAtlas& sprites = SpriteAtlas::Default();
  glActiveTexture(GL_TEXTURE1);
  Upload(g.glyphs, g.glyphsVersion, font.atlasVersion(), GL_RED, Font::kAtlasWidth, font.atlasHeight(),
         font.atlas().data());
  glBindTexture(GL_TEXTURE_2D, g.glyphs);
  glActiveTexture(GL_TEXTURE0);
  UploadSprites(g.sprites, g.spritesVersion, sprites);
  glBindTexture(GL_TEXTURE_2D, g.sprites);

  glDisable(GL_DEPTH_TEST);
  for (int kind = 0; kind < Gl::kKinds; ++kind) {
    glUseProgram(g.programs[kind]);
    glUniform2f(g.screens[kind], static_cast<float>(width), static_cast<float>(height));
  }
  glBindVertexArray(g.array);
  glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
  const std::vector<InterfaceVertex>& vertices = g.list.vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(InterfaceVertex)),
               vertices.data(), GL_STREAM_DRAW);
  // Runs of one kind of quad, each through its own shader, in their drawing order.
  const std::size_t count = vertices.size();
  for (std::size_t first = 0; first < count;) {
    const float kind = vertices[first].kind;
    std::size_t end = first + 6;
    while (end < count && vertices[end].kind == kind) end += 6;
    const bool small = static_cast<int>(kind) == static_cast<int>(QuadKind::SmallSprite);
    glUseProgram(g.programs[std::clamp(static_cast<int>(kind), 0, Gl::kKinds - 1)]);
    if (small) glBindSampler(0, g.averaged);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(std::min(end, count) - first));
    if (small) glBindSampler(0, 0);
    first = end;
  }
  glBindVertexArray(0);
}

}  // namespace hop
