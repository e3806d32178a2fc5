// What the 2D layer draws in a frame, as plain data: the names of 3D labels
// and then every canvas by sort order, each tree depth first (a parent under
// its children, a nested canvas on its own). Images show their sprite from
// the sprite atlas (nine-sliced when the sprite has a border) tinted by their
// colour, or their colour alone without a sprite; texts are glyphs from the
// font's distance-field atlas, aligned in their rectangle, shrunk to fit it,
// outlined when asked; a text field shows what it holds (with a caret while
// edited) or its placeholder greyed; effects on interface elements add their
// confetti; everything is faded by its fading groups.
//
// The list holds the quads (six vertices each, in drawing order, each
// knowing its kind of quad) and, for every element that added any, an item
// saying what it is, where, in what colour and which quads it added: the
// renderer uploads the quads, and the screenshot report writes the items, so
// the report cannot differ from what is drawn. Laid-out texts are kept from
// one Collect to the next until they change. Needs no GPU.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/maths/Math.h"

namespace hop {

class SceneObject;
class InterfaceTextCache;

// The kinds of quad, each drawn by its own shader.
enum class QuadKind : int {
  Plain = 0,          // a colour
  Sprite = 1,         // a sprite texel times the colour
  Glyph = 2,          // a glyph of the distance field
  OutlinedGlyph = 3,  // one with an outline
  Confetti = 4,       // a piece of interface confetti
  SmallSprite = 5,    // a sprite drawn well under its size (reads the smaller levels)
};
constexpr int kQuadKinds = 6;

struct InterfaceVertex {
  float x, y, u, v;  // screen pixels from the bottom-left; atlas pixels (confetti: -1..1 across)
  std::uint8_t rgba[4];
  std::uint8_t outline[4];
  float kind, outlineWidth;  // the QuadKind; the outline's width in field units
};

// One element's share of the list.
struct InterfaceItem {
  enum class Kind { Label, Image, Text, Field, Confetti };
  Kind kind = Kind::Image;
  const SceneObject* object = nullptr;
  // The element's rectangle in pixels from the bottom-left (a label: its
  // centre, of no size).
  Rect rect{};
  // The colour as given, and the alpha it is drawn with (its own times the
  // fading groups').
  Color color{1, 1, 1, 1};
  float alpha = 1;
  std::string text;     // labels, texts and fields: what is drawn
  float pixels = 0;     // labels, texts and fields: the em size
  bool greyed = false;  // a field showing its placeholder
  std::size_t firstQuad = 0, quads = 0;
};

class InterfaceDrawList {
 public:
  InterfaceDrawList();
  ~InterfaceDrawList();
  InterfaceDrawList(const InterfaceDrawList&) = delete;
  InterfaceDrawList& operator=(const InterfaceDrawList&) = delete;

  // Collects the frame's labels (text 1/34 of `height`, for the main camera)
  // and canvases, with the confetti of effects on interface elements unless
  // `particles` is false; replaces what the list held.
  void Collect(int height, bool particles = true);

  const std::vector<InterfaceVertex>& vertices() const { return vertices_; }
  const std::vector<InterfaceItem>& items() const { return items_; }
  std::size_t quads() const { return vertices_.size() / 6; }

  // A quad over `r` in a plain colour, `bottom` at its lower edge and `top`
  // at its upper (a vertical gradient).
  static void AddGradient(std::vector<InterfaceVertex>& out, const Rect& r, const Color& bottom,
                          const Color& top);

 private:
  void CollectUi(const SceneObject& o, bool isCanvasRoot, float canvasScale, bool particles);
  void Add(InterfaceItem item, std::size_t firstVertex);
  std::unique_ptr<InterfaceTextCache> texts_;
  std::vector<InterfaceVertex> vertices_;
  std::vector<InterfaceItem> items_;
};

}  // namespace hop
