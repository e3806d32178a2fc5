// A TrueType font and the signed-distance atlas its glyphs are drawn from.
// Glyphs are rasterised on first use at kBasePixels per em as distance
// fields (stb_truetype), so one atlas stays sharp from small labels to
// full-screen numbers, and an outline is a second threshold of the same
// field. A character the font lacks is drawn as a fallback glyph (a hollow
// rounded box), never as another character.
//
// Layout places UTF-8 text in a rectangle: lines split at "\n", each line
// aligned left, centred or right, the block centred vertically, the whole
// text scaled down when its widest line is wider than the box. Spaces at the
// end of a line count for neither. The atlas
// keeps rows from the top; a drawing backend uploads it whenever
// atlasVersion() changes.
//
// Dependencies: stb_truetype (the one copy of its implementation is in
// Font.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/maths/Math.h"
#include "platform/ui/Text.h"

namespace hop {

class Font {
 public:
  static constexpr float kBasePixels = 48;  // em size the distance fields are made at
  static constexpr int kPadding = 8;        // field pixels around each glyph's ink
  static constexpr float kOnEdge = 128;     // field value on the outline of the ink
  static constexpr float kPerPixel = 16;    // field value change per pixel at base size
  // How far past the outline strokes are drawn, in field units (0..1): a
  // little weight makes the face chunkier.
  static constexpr float kWeight = 0.06f;
  static constexpr int kAtlasWidth = 1024;

  // One glyph's cell in the atlas and its place relative to the pen at base
  // size (x right, y down from the baseline), in pixels.
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;
    float left = 0, top = 0;
    float advance = 0;
    int index = 0;  // the font's glyph index; 0 for the fallback glyph
    bool fallback = false;
  };

  // One glyph as laid out: where its cell lands in pixels (y up), the pen
  // position it was drawn from (on the baseline), where its cell is in the
  // atlas (pixels, y down from the top), and the character it draws.
  struct Quad {
    Rect screen;
    Vector2 origin{0, 0};
    Rect atlas;
    char32_t code = 0;
    bool fallback = false;
  };

  struct Placement {
    Rect box;  // a box of no width holds its lines around box.x
    TextAlignment alignment = TextAlignment::Center;
    float pixels = 40;  // em size
    bool shrinkToFit = true;
  };

  struct Layout {
    std::vector<Quad> quads;
    // Each line's extent: from its pen start to its last character that is
    // not a space across, from the descent to the ascent up.
    std::vector<Rect> lines;
    float scale = 1;  // screen pixels per base-size pixel
    float width = 0;  // the widest line's advance, in screen pixels
  };

  // Reads a TrueType file's bytes; throws std::runtime_error when they are
  // not a font, or not one that can be read safely (CheckTrueType).
  explicit Font(std::vector<std::uint8_t> file);
  // The built-in face: capitals (small letters drawn as capitals), digits
  // and common signs on a grid of cells, with no file behind it.
  struct BuiltInFace {};
  static constexpr BuiltInFace kBuiltInFace{};
  explicit Font(BuiltInFace);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The game's interface font, loaded from content on first use. A font file
  // that is missing or cannot be read safely logs an error naming it, and the
  // built-in face is used instead.
  static Font& Default();
  // The font content/<name>.ttf, or the built-in face (and an error naming
  // the file) when it is missing or cannot be read safely.
  static std::unique_ptr<Font> Load(const std::string& name);
  // Whether this is the built-in face.
  bool builtIn() const;

  bool Has(char32_t code) const;
  const Glyph& GlyphOf(char32_t code);
  Layout Place(const std::string& utf8, const Placement& placement);

  // Vertical metrics at base size, in pixels (descent is negative).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The ink box of a character at base size (y up from the baseline), from
  // the font's outlines; empty for blank characters and missing ones.
  Rect InkBox(char32_t code) const;

  int atlasHeight() const { return atlasHeight_; }
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  int atlasVersion() const { return version_; }

 private:
  struct Info;
  Glyph Rasterise(char32_t code);
  Glyph FallbackGlyph();
  Glyph CellGlyphOf(char32_t code);
  // The font's glyph index of a character; 0 when it has none (or names a
  // glyph past the font's last).
  int IndexOf(char32_t code) const;
  bool Reserve(int width, int height, int& x, int& y);
  // Kerning between two glyph indices at base size, looked up once per pair.
  float Kern(int left, int right);

  std::vector<std::uint8_t> file_;
  std::unique_ptr<Info> info_;
  float scale_ = 1;  // font units to base pixels
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;
  std::vector<std::uint8_t> atlas_;
  int atlasHeight_ = 256;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int version_ = 0;
};

}  // namespace hop
