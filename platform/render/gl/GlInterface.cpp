#include "platform/render/gl/GlInterface.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/WarmUp.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleLook.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aStyle;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vStyle;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vStyle = aStyle;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fragment shader per kind of quad (style x: 0 a plain colour, 1 a
// sprite texel times the colour, 2 a glyph of the distance field, 3 one with
// an outline, style y its width in field units, 4 a piece of interface
// confetti, 5 a sprite drawn well under its size): a software rasteriser
// runs every branch of a shader on every pixel, so a sprite would pay for the
// distance field and a glyph for the sprite. Colours arrive straight and
// leave premultiplied.

// A sprite texel times the colour; `bias` is the level-of-detail bias of
// the texture read ("" for none).
std::string SpriteFragment(const std::string& bias) {
  return R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
  fragColor = texture(uSprites, vUv / vec2(textureSize(uSprites, 0)))" +
         bias + R"() * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";
}

// A sprite drawn small reads the atlas's smaller levels (through a sampler
// of their own), half a level sharper than the size alone would choose: at
// half its size a picture keeps crisp edges, and smaller still it is
// averaged. Near its size or larger a sprite reads the full-size level alone,
// as cheap as a sprite can be.
constexpr const char* kSmallSpriteBias = ", -0.5";

// The glyph shaders: the ink's edge is half a screen pixel of field soft; an
// outline is a second threshold further out.
constexpr const char* kGlyphHead = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vStyle;
uniform sampler2D uGlyphs;
uniform float uFieldPerPixel;
uniform float uWeight;
out vec4 fragColor;
void main() {
  float d = texture(uGlyphs, vUv / vec2(textureSize(uGlyphs, 0))).r;
  vec2 texels = fwidth(vUv);
  float soft = clamp(0.5 * (texels.x + texels.y) * uFieldPerPixel * 0.5, 0.01, 0.25);
  float edge = 0.5 - uWeight;
  float inside = smoothstep(edge - soft, edge + soft, d);
  vec4 fill = vec4(vColor.rgb * vColor.a, vColor.a);
)";
constexpr const char* kGlyphPlainTail = R"(  fragColor = fill * inside;
}
)";
constexpr const char* kGlyphOutlinedTail = R"(  edge -= vStyle.y;
  float ring = smoothstep(edge - soft, edge + soft, d);
  vec4 outline = vec4(vOutline.rgb * vOutline.a, vOutline.a) * ring;
  fragColor = mix(outline, fill, inside);
}
)";

// A piece of interface confetti: a rounded ribbon whose edge is one screen
// pixel soft at any size and tumble, as the sprites' and glyphs' are. Its
// coordinates run from -1 to 1 across the ribbon on each axis (further out on
// the quad's margin); their change per pixel gives the distance to its edge
// in pixels.
constexpr const char* kConfettiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 perPixel = vec2(length(vec2(dFdx(vUv.x), dFdy(vUv.x))), length(vec2(dFdx(vUv.y), dFdy(vUv.y))));
  vec2 halfSize = 1.0 / max(perPixel, vec2(1e-4));
  vec2 inside = (abs(vUv) - 1.0) * halfSize;
  float radius = 0.35 * min(halfSize.x, halfSize.y);
  vec2 q = inside + radius;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float cover = clamp(0.5 - d, 0.0, 1.0);
  fragColor = vec4(vColor.rgb * vColor.a, vColor.a) * cover;
}
)";
// How much darker a piece of interface confetti shows its back.
constexpr float kConfettiBack = 0.72f;
// Screen pixels a piece's quad reaches beyond its ribbon, for the soft edge.
constexpr float kConfettiMargin = 1.5f;
// Plain colours only, for the sky and plain rectangles: a software rasteriser
// pays for every instruction of the interface shader on each of their pixels.
constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * vColor.a, vColor.a); }
)";

// 3D label text height as a fraction of the screen height.
constexpr float kLabelHeight = 1.0f / 34;
constexpr float kLabelOutline = 0.12f;

struct Vertex {
  float x, y, u, v;
  std::uint8_t rgba[4];
  std::uint8_t outline[4];
  float kind, outlineWidth;
};

std::uint8_t Channel(float c) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

// A quad's look: its kind, colours and outline width in field units.
struct Look {
  float kind = 0;
  Color color{1, 1, 1, 1};
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;
};

constexpr int kSpriteKind = 1;
constexpr int kSmallSpriteKind = 5;
// Drawn under half its atlas pixels either way, a sprite reads the smaller
// levels; nearer its size it reads the full-size level alone, which the
// filter's four texels still average well, and cheaper.
constexpr float kSmallSprite = 0.5f;

// `uv` is in atlas pixels with y down from the atlas's top; the screen's y is up.
void AddQuad(std::vector<Vertex>& out, const Rect& r, const Rect& uv, const Look& look,
             const Color* top = nullptr) {
  const float kind =
      look.kind == kSpriteKind && (r.width < uv.width * kSmallSprite || r.height < uv.height * kSmallSprite)
          ? kSmallSpriteKind
          : look.kind;
  auto vertex = [&](float x, float y, float u, float v, const Color& c) {
    return Vertex{
        x,
        y,
        u,
        v,
        {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)},
        {Channel(look.outline.r), Channel(look.outline.g), Channel(look.outline.b), Channel(look.outline.a)},
        kind,
        look.outlineWidth};
  };
  const Color& upper = top ? *top : look.color;
  const Vertex a = vertex(r.x, r.y, uv.x, uv.yMax(), look.color);
  const Vertex b = vertex(r.xMax(), r.y, uv.xMax(), uv.yMax(), look.color);
  const Vertex c = vertex(r.xMax(), r.yMax(), uv.xMax(), uv.y, upper);
  const Vertex d = vertex(r.x, r.yMax(), uv.x, uv.y, upper);
  out.insert(out.end(), {a, b, c, a, c, d});
}

// The kind of quad of an interface confetti piece.
constexpr int kConfettiKind = 4;

// A confetti piece (`corners` in order round it, as ConfettiPiece gives
// them) on a quad grown by the margin its soft edge needs.
void AddConfetti(std::vector<Vertex>& out, const Vector2 (&corners)[4], const Color& color) {
  const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  const Vector2 along = (corners[1] - corners[0]) * 0.5f, across = (corners[3] - corners[0]) * 0.5f;
  const float halfAlong = std::max(glm::length(along), 1e-3f),
              halfAcross = std::max(glm::length(across), 1e-3f);
  const float u = 1 + kConfettiMargin / halfAlong, v = 1 + kConfettiMargin / halfAcross;
  const std::uint8_t rgba[4] = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const float su = signs[i][0] * u, sv = signs[i][1] * v;
    const Vector2 at = centre + along * su + across * sv;
    vertices[i] =
        Vertex{at.x, at.y, su, sv, {rgba[0], rgba[1], rgba[2], rgba[3]}, {0, 0, 0, 0}, kConfettiKind, 0};
  }
  out.insert(out.end(), {vertices[0], vertices[1], vertices[2], vertices[0], vertices[2], vertices[3]});
}

// Laid-out texts kept from frame to frame: a text is placed again only when
// what it says, its box's size, its size, alignment or colours change. Each
// is kept relative to its box's corner, so a label that only moves (a name
// over a racer) is shifted, not laid out again. Texts not drawn in a frame
// are dropped after it.
class TextCache {
 public:
  struct Key {
    std::string text;
    float width = 0, height = 0, pixels = 0;
    TextAlignment alignment = TextAlignment::Center;
    bool shrink = true;
    Color color, outline;
    float outlineWidth = 0;
    bool operator==(const Key&) const = default;
  };

  // Queues the glyphs of `key` with its box's corner at `at`, their colours'
  // alpha times `fade`; returns how many.
  // `dropLast` leaves out the last glyph (a caret in its off phase, so the
  // text does not move as the caret blinks).
  int Add(std::vector<Vertex>& out, const void* owner, Key key, Vector2 at, float fade,
          bool dropLast = false) {
    Entry& entry = entries_[owner];
    entry.frame = frame_;
    if (!entry.made || !(entry.key == key)) {
      entry.key = std::move(key);
      entry.made = true;
      entry.vertices.clear();
      Make(entry);
    }
    const auto times = [fade](std::uint8_t a) {
      return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) * fade));
    };
    const std::size_t count =
        dropLast && entry.vertices.size() >= 6 ? entry.vertices.size() - 6 : entry.vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
      Vertex v = entry.vertices[i];
      v.x += at.x;
      v.y += at.y;
      if (fade < 1) {
        v.rgba[3] = times(v.rgba[3]);
        v.outline[3] = times(v.outline[3]);
      }
      out.push_back(v);
    }
    return static_cast<int>(count / 6);
  }

  // Ends a frame: texts not drawn in it are forgotten.
  void EndFrame() {
    std::erase_if(entries_, [this](const auto& item) { return item.second.frame != frame_; });
    ++frame_;
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Key key;
    bool made = false;
    std::uint64_t frame = 0;
    std::vector<Vertex> vertices;
  };

  static void Make(Entry& entry) {
    const Key& k = entry.key;
    const Font::Layout layout =
        Font::Default().Place(k.text, {{0, 0, k.width, k.height}, k.alignment, k.pixels, k.shrink});
    Look look{2, k.color, k.outline, 0};
    // The outline's width in field units, at most what the field holds around the ink.
    if (k.outlineWidth > 0 && k.outline.a > 0) {
      look.kind = 3;
      look.outlineWidth =
          std::min(k.outlineWidth * Font::kBasePixels * Font::kPerPixel / 255, 0.45f - Font::kWeight);
    }
    // Each cell is cut in to what its ink, weight, soft edge and outline
    // reach, so the padding of the field costs no pixels.
    const float reach = 3 + look.outlineWidth * 255 / Font::kPerPixel;  // base pixels
    const float trim = std::max(0.0f, static_cast<float>(Font::kPadding) - std::ceil(reach));
    entry.vertices.reserve(layout.quads.size() * 6);
    for (const Font::Quad& q : layout.quads) {
      const float tx = std::min(trim, (q.atlas.width - 1) / 2), ty = std::min(trim, (q.atlas.height - 1) / 2);
      const Rect screen{q.screen.x + tx * layout.scale, q.screen.y + ty * layout.scale,
                        q.screen.width - 2 * tx * layout.scale, q.screen.height - 2 * ty * layout.scale};
      const Rect atlas{q.atlas.x + tx, q.atlas.y + ty, q.atlas.width - 2 * tx, q.atlas.height - 2 * ty};
      AddQuad(entry.vertices, screen, atlas, look);
    }
  }

  std::unordered_map<const void*, Entry> entries_;
  std::uint64_t frame_ = 1;
};

// Queues a text's glyphs from the cache, faded by `fade`; returns how many.
int AddText(TextCache& cache, std::vector<Vertex>& out, const void* owner, const std::string& text,
            const Font::Placement& at, const Color& color, float outlineWidth, const Color& outline,
            float fade = 1, bool dropLast = false) {
  if (text.empty() || fade <= 0) return 0;
  return cache.Add(out, owner,
                   {text, at.box.width, at.box.height, at.pixels, at.alignment, at.shrinkToFit, color,
                    outline, outlineWidth},
                   {at.box.x, at.box.y}, std::clamp(fade, 0.0f, 1.0f), dropLast);
}

// An image: its sprite stretched over the rectangle, or cut in nine so its
// corners keep their size.
int AddImage(std::vector<Vertex>& out, const Image& image, const Rect& r, const Color& color,
             float canvasScale) {
  const SpriteAtlas::Entry& sprite = SpriteAtlas::Default().Find(image.sprite.name);
  if (!sprite.found) {
    AddQuad(out, r, {}, {0, color});
    return 1;
  }
  const Look look{1, color};
  const Rect cell{static_cast<float>(sprite.x), static_cast<float>(sprite.y),
                  static_cast<float>(sprite.width), static_cast<float>(sprite.height)};
  if (!sprite.sliced()) {
    AddQuad(out, r, cell, look);
    return 1;
  }
  // Border sizes on screen, shrunk together when the rectangle is smaller than both ends.
  const float toScreen = sprite.borderScale * canvasScale;
  float left = sprite.border[0] * toScreen, bottom = sprite.border[1] * toScreen;
  float right = sprite.border[2] * toScreen, top = sprite.border[3] * toScreen;
  const float fitX = left + right > r.width ? r.width / (left + right) : 1;
  const float fitY = bottom + top > r.height ? r.height / (bottom + top) : 1;
  const float fit = std::min(fitX, fitY);
  left *= fit, right *= fit, bottom *= fit, top *= fit;
  const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
  // The cell's rows run down from its top: its bottom border is at the end.
  const float us[4] = {cell.x, cell.x + sprite.border[0], cell.xMax() - sprite.border[2], cell.xMax()};
  const float vs[4] = {cell.yMax(), cell.yMax() - sprite.border[1], cell.y + sprite.border[3], cell.y};
  int quads = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const Rect screen{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      if (screen.width <= 0 || screen.height <= 0) continue;
      const Rect uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
      AddQuad(out, screen, uv, look);
      ++quads;
    }
  return quads;
}

// Depth first from a canvas: a parent lies under its children; a nested
// canvas is drawn on its own, by its sort order.
void CollectUi(const SceneObject& o, bool isCanvasRoot, float canvasScale, bool particles, TextCache& texts,
               std::vector<Vertex>& out, int& quads) {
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
      if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        quads += AddImage(out, *image, r, color, canvasScale);
      } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
        const float pixels = text->fontSize * canvasScale * o.transform().lossyScale().y;
        quads += AddText(texts, out, text, text->text, {r, text->alignment, pixels, text->shrinkToFit},
                         graphic->color, text->outlineWidth, text->outlineColor, alpha);
      }
    }
    // An effect on an interface element is drawn in screen space over it:
    // its particles' offsets from the emitter are in the element's
    // reference units.
    if (const auto effect = o.GetComponent<ParticleEffect>();
        particles && effect && !effect->particles().empty()) {
      const float a = FadingGroup::AlphaAt(o);
      const Vector2 origin = rect->screenPivot();
      const Vector3 emitter = effect->transform().position();
      const float scale = canvasScale * o.transform().lossyScale().y;
      // Kept within the element's parent: the panel they shower over.
      const Transform* up = o.transform().parent();
      const auto panel = up ? up->object().GetComponent<UiRect>() : Handle<UiRect>();
      const Rect bounds = panel ? panel->screenRect() : Rect{0, 0, 1e9f, 1e9f};
      for (const Particle& p : effect->particles()) {
        const float size = ParticleLook::Size(*effect, p) * scale;
        const Vector2 at = origin + Vector2(p.position.x - emitter.x, p.position.y - emitter.y) * scale;
        if (at.x < bounds.x || at.x > bounds.xMax() || at.y < bounds.y || at.y > bounds.yMax()) continue;
        const ParticleLook::Piece piece = ParticleLook::ConfettiPiece(p, at, size);
        Color c = p.color;
        if (piece.backShown) c = {c.r * kConfettiBack, c.g * kConfettiBack, c.b * kConfettiBack, c.a};
        c.a *= a * ParticleLook::Opacity(ParticleShape::Confetti, ParticleLook::Life(p));
        AddConfetti(out, piece.corners, c);
        ++quads;
      }
    }
    // A text field shows what it holds in dark ink over its picture, with a
    // caret while it is edited, or its placeholder greyed when it is empty.
    if (const auto field = o.GetComponent<TextField>(); field && field->IsRunning()) {
      TextField::Look look = field->Shown(Engine::Get().time());
      // While the caret is off the text is laid out with it all the same and
      // drawn without it, so the words keep their place as it blinks.
      const bool caretOff = field->isFocused() && look.text == field->text() + " ";
      if (caretOff) look.text = field->text() + "|";
      if (!look.text.empty()) {
        const Rect r = rect->screenRect();
        const Rect inner{r.x + r.width * 0.04f, r.y, r.width * 0.92f, r.height};
        quads += AddText(texts, out, field.Raw(), look.text, {inner, TextAlignment::Center, r.height * 0.5f},
                         {0.12f, 0.12f, 0.16f, look.greyed ? 0.45f : 1.0f}, 0, {}, FadingGroup::AlphaAt(o),
                         caretOff);
      }
    }
  }
  for (const Transform* child : o.transform().children())
    CollectUi(child->object(), false, canvasScale, particles, texts, out, quads);
}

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
  std::vector<Vertex> vertices;
  TextCache texts;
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
  const std::string plainGlyph = std::string(kGlyphHead) + kGlyphPlainTail;
  const std::string outlinedGlyph = std::string(kGlyphHead) + kGlyphOutlinedTail;
  const std::string sprite = SpriteFragment(""), smallSprite = SpriteFragment(kSmallSpriteBias);
  const char* fragments[Gl::kKinds] = {kFlatFragment,         sprite.c_str(),    plainGlyph.c_str(),
                                       outlinedGlyph.c_str(), kConfettiFragment, smallSprite.c_str()};
  for (int kind = 0; kind < Gl::kKinds; ++kind) {
    const GLuint program = g.programs[kind] = LinkProgram(kVertex, fragments[kind]);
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
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, kind)));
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
  g.vertices.clear();
  AddQuad(g.vertices, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, {}, {0, bottom},
          &top);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(g.programs[0]);
  glUniform2f(g.screens[0], static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(g.array);
  glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)),
               g.vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.vertices.size()));
  glBindVertexArray(0);
}

int GlInterface::DrawOverlay(int width, int height, bool particles) {
  Gl& g = *gl_;
  Engine& engine = Engine::Get();
  g.vertices.clear();
  int quads = 0;

  // Names above the racers, under the interface, where their layout puts them.
  if (const auto camera = Camera::main()) {
    const float pixels = static_cast<float>(height) * kLabelHeight;
    for (const Label3D::Placement& shown : Label3D::Layout(*camera, pixels)) {
      Color color = shown.label->color;
      color.a = 1;
      const Font::Placement place{
          {shown.centre.x, shown.centre.y, 0, 0}, TextAlignment::Center, pixels, false};
      quads += AddText(g.texts, g.vertices, shown.label.Raw(), shown.label->text, place, color, kLabelOutline,
                       {0.1f, 0.1f, 0.15f, 0.8f}, shown.alpha);
    }
  }

  auto canvases = engine.FindAll<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
  for (const auto& canvas : canvases)
    CollectUi(canvas->object(), true, canvas->scaleFactor(), particles, g.texts, g.vertices, quads);
  g.texts.EndFrame();
  if (g.vertices.empty()) return quads;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Flush(width, height);
  return quads;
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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)),
               g.vertices.data(), GL_STREAM_DRAW);
  // Runs of one kind of quad, each through its own shader, in their drawing order.
  const std::size_t count = g.vertices.size();
  for (std::size_t first = 0; first < count;) {
    const float kind = g.vertices[first].kind;
    std::size_t end = first + 6;
    while (end < count && g.vertices[end].kind == kind) end += 6;
    const bool small = static_cast<int>(kind) == kSmallSpriteKind;
    glUseProgram(g.programs[std::clamp(static_cast<int>(kind), 0, Gl::kKinds - 1)]);
    if (small) glBindSampler(0, g.averaged);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(std::min(end, count) - first));
    if (small) glBindSampler(0, 0);
    first = end;
  }
  glBindVertexArray(0);
}

}  // namespace hop
