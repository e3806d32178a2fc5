#include "platform/render/InterfaceDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleLook.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadingGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRect.h"

namespace hop {

namespace {

// How much darker a piece of interface confetti shows its back.
constexpr float kConfettiBack = 0.72f;
// Screen pixels a piece's quad reaches beyond its ribbon, for the soft edge.
constexpr float kConfettiMargin = 1.5f;

// 3D label text height as a fraction of the screen height.
constexpr float kLabelHeight = 1.0f / 34;
constexpr float kLabelOutline = 0.12f;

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
void AddQuad(std::vector<InterfaceVertex>& out, const Rect& r, const Rect& uv, const Look& look,
             const Color* top = nullptr) {
  const float kind =
      look.kind == kSpriteKind && (r.width < uv.width * kSmallSprite || r.height < uv.height * kSmallSprite)
          ? kSmallSpriteKind
          : look.kind;
  auto vertex = [&](float x, float y, float u, float v, const Color& c) {
    return InterfaceVertex{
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
  const InterfaceVertex a = vertex(r.x, r.y, uv.x, uv.yMax(), look.color);
  const InterfaceVertex b = vertex(r.xMax(), r.y, uv.xMax(), uv.yMax(), look.color);
  const InterfaceVertex c = vertex(r.xMax(), r.yMax(), uv.xMax(), uv.y, upper);
  const InterfaceVertex d = vertex(r.x, r.yMax(), uv.x, uv.y, upper);
  out.insert(out.end(), {a, b, c, a, c, d});
}

// The kind of quad of an interface confetti piece.
constexpr int kConfettiKind = 4;

// A confetti piece (`corners` in order round it, as ConfettiPiece gives
// them) on a quad grown by the margin its soft edge needs.
void AddConfetti(std::vector<InterfaceVertex>& out, const Vector2 (&corners)[4], const Color& color) {
  const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  const Vector2 along = (corners[1] - corners[0]) * 0.5f, across = (corners[3] - corners[0]) * 0.5f;
  const float halfAlong = std::max(glm::length(along), 1e-3f),
              halfAcross = std::max(glm::length(across), 1e-3f);
  const float u = 1 + kConfettiMargin / halfAlong, v = 1 + kConfettiMargin / halfAcross;
  const std::uint8_t rgba[4] = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  InterfaceVertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const float su = signs[i][0] * u, sv = signs[i][1] * v;
    const Vector2 at = centre + along * su + across * sv;
    vertices[i] = InterfaceVertex{at.x,         at.y,          su, sv, {rgba[0], rgba[1], rgba[2], rgba[3]},
                                  {0, 0, 0, 0}, kConfettiKind, 0};
  }
  out.insert(out.end(), {vertices[0], vertices[1], vertices[2], vertices[0], vertices[2], vertices[3]});
}

}  // namespace

// Laid-out texts kept from frame to frame: a text is placed again only when
// what it says, its box's size, its size, alignment or colours change. Each
// is kept relative to its box's corner, so a label that only moves (a name
// over a racer) is shifted, not laid out again. Texts not drawn in a frame
// are dropped after it.
class InterfaceTextCache {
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
  int Add(std::vector<InterfaceVertex>& out, const void* owner, Key key, Vector2 at, float fade,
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
      InterfaceVertex v = entry.vertices[i];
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
    std::vector<InterfaceVertex> vertices;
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

namespace {

// Queues a text's glyphs from the cache, faded by `fade`; returns how many.
int AddText(InterfaceTextCache& cache, std::vector<InterfaceVertex>& out, const void* owner,
            const std::string& text, const Font::Placement& at, const Color& color, float outlineWidth,
            const Color& outline, float fade = 1, bool dropLast = false) {
  if (text.empty() || fade <= 0) return 0;
  return cache.Add(out, owner,
                   {text, at.box.width, at.box.height, at.pixels, at.alignment, at.shrinkToFit, color,
                    outline, outlineWidth},
                   {at.box.x, at.box.y}, std::clamp(fade, 0.0f, 1.0f), dropLast);
}

// An image: its sprite stretched over the rectangle, or cut in nine so its
// corners keep their size.
int AddImage(std::vector<InterfaceVertex>& out, const Image& image, const Rect& r, const Color& color,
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

}  // namespace

InterfaceDrawList::InterfaceDrawList() : texts_(std::make_unique<InterfaceTextCache>()) {}
InterfaceDrawList::~InterfaceDrawList() = default;

void InterfaceDrawList::AddGradient(std::vector<InterfaceVertex>& out, const Rect& r, const Color& bottom,
                                    const Color& top) {
  AddQuad(out, r, {}, {0, bottom}, &top);
}

void InterfaceDrawList::Add(InterfaceItem item, std::size_t firstVertex) {
  if (vertices_.size() == firstVertex) return;
  item.firstQuad = firstVertex / 6;
  item.quads = (vertices_.size() - firstVertex) / 6;
  items_.push_back(std::move(item));
}

void InterfaceDrawList::Collect(int height, bool particles) {
  Engine& engine = Engine::Get();
  vertices_.clear();
  items_.clear();

  // Names above the racers, under the interface, where their layout puts them.
  if (const auto camera = Camera::main()) {
    const float pixels = static_cast<float>(height) * kLabelHeight;
    for (const Label3D::Placement& shown : Label3D::Layout(*camera, pixels)) {
      Color color = shown.label->color;
      color.a = 1;
      const Font::Placement place{
          {shown.centre.x, shown.centre.y, 0, 0}, TextAlignment::Center, pixels, false};
      const std::size_t first = vertices_.size();
      AddText(*texts_, vertices_, shown.label.Raw(), shown.label->text, place, color, kLabelOutline,
              {0.1f, 0.1f, 0.15f, 0.8f}, shown.alpha);
      InterfaceItem item;
      item.kind = InterfaceItem::Kind::Label;
      item.object = &shown.label->object();
      item.rect = place.box;
      item.color = color;
      item.alpha = std::clamp(shown.alpha, 0.0f, 1.0f);
      item.text = shown.label->text;
      item.pixels = pixels;
      Add(std::move(item), first);
    }
  }

  auto canvases = engine.FindAll<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
  for (const auto& canvas : canvases) CollectUi(canvas->object(), true, canvas->scaleFactor(), particles);
  texts_->EndFrame();
}

// Depth first from a canvas: a parent lies under its children; a nested
// canvas is drawn on its own, by its sort order.
void InterfaceDrawList::CollectUi(const SceneObject& o, bool isCanvasRoot, float canvasScale,
                                  bool particles) {
  if (!o.activeInHierarchy()) return;
  if (!isCanvasRoot && o.GetComponent<Canvas>()) return;
  if (const auto rect = o.GetComponent<UiRect>()) {
    const Rect r = rect->screenRect();
    float alpha = -1;  // worked out on the first visible element
    for (const auto& component : o.components()) {
      const auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (!graphic || !graphic->IsRunning() || graphic->color.a <= 0) continue;
      if (alpha < 0) alpha = FadingGroup::AlphaAt(o);
      if (alpha <= 0) break;
      Color color = graphic->color;
      color.a *= alpha;
      InterfaceItem item;
      item.object = &o;
      item.rect = r;
      item.color = graphic->color;
      item.alpha = color.a;
      const std::size_t first = vertices_.size();
      if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        AddImage(vertices_, *image, r, color, canvasScale);
        item.kind = InterfaceItem::Kind::Image;
      } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
        const float pixels = text->fontSize * canvasScale * o.transform().lossyScale().y;
        AddText(*texts_, vertices_, text, text->text, {r, text->alignment, pixels, text->shrinkToFit},
                graphic->color, text->outlineWidth, text->outlineColor, alpha);
        item.kind = InterfaceItem::Kind::Text;
        item.text = text->text;
        item.pixels = pixels;
      }
      Add(std::move(item), first);
    }
    // An effect on an interface element is drawn in screen space over it:
    // its particles' offsets from the emitter are in the element's
    // reference units.
    if (const auto effect = o.GetComponent<ParticleEffect>();
        particles && effect && !effect->particles().empty()) {
      const std::size_t first = vertices_.size();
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
        AddConfetti(vertices_, piece.corners, c);
      }
      InterfaceItem item;
      item.kind = InterfaceItem::Kind::Confetti;
      item.object = &o;
      item.rect = bounds;
      item.alpha = a;
      Add(std::move(item), first);
    }
    // A text field shows what it holds in dark ink over its picture, with a
    // caret while it is edited, or its placeholder greyed when it is empty.
    if (const auto field = o.GetComponent<TextField>(); field && field->IsRunning()) {
      TextField::Look look = field->Shown(Engine::Get().time());
      // While the caret is off the text is laid out with it all the same and
      // drawn without it, so the words keep their place as it blinks.
      const bool caretOff = field->isFocused() && look.text == field->text() + " ";
      const std::string shown = caretOff ? field->text() : look.text;
      if (caretOff) look.text = field->text() + "|";
      if (!look.text.empty()) {
        const std::size_t first = vertices_.size();
        const Rect inner{r.x + r.width * 0.04f, r.y, r.width * 0.92f, r.height};
        const Color ink{0.12f, 0.12f, 0.16f, look.greyed ? 0.45f : 1.0f};
        const float fade = FadingGroup::AlphaAt(o);
        AddText(*texts_, vertices_, field.Raw(), look.text, {inner, TextAlignment::Center, r.height * 0.5f},
                ink, 0, {}, fade, caretOff);
        InterfaceItem item;
        item.kind = InterfaceItem::Kind::Field;
        item.object = &o;
        item.rect = r;
        item.color = ink;
        item.alpha = ink.a * std::clamp(fade, 0.0f, 1.0f);
        item.text = shown;
        item.pixels = r.height * 0.5f;
        item.greyed = look.greyed;
        Add(std::move(item), first);
      }
    }
  }
  for (const Transform* child : o.transform().children())
    CollectUi(child->object(), false, canvasScale, particles);
}

}  // namespace hop
