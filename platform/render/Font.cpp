/*
 * Turns UTF-8 text into positioned quads that point into one atlas of glyph distance fields. Place
 * splits and measures the lines, then emits quads, fetching glyphs through GlyphOf, which
 * rasterises a code point the first time it is asked for and caches it. Glyph metrics and kerning
 * are kept at the base pixel size, y up from the baseline for fonts and down for bitmaps, and
 * scaled only while placing. A null info_ switches the lookups and rasterising to the built-in
 * cell face, which shares the atlas, the cache and the placing code.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/FontCheck.h"
#include "platform/text/Unicode.h"

// The stb headers are third-party C; keep their warnings out of our build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace hop {

namespace {
constexpr int kMaxAtlasHeight = 4096;
constexpr const char* kDefaultFont = "Fonts/Comfortaa-Bold";

// The built-in face: capitals, digits and common signs on a grid of 3 x 5
// cells (rows from the top, '#' inked), drawn when the font file cannot be
// used. Small letters are drawn as capitals.
struct CellGlyph {
  char32_t code;
  // InkBox and CellGlyphOf read columns 0 to 2 of all five rows, so a new entry needs five strings
  // of three characters.
  const char* rows[5];
};
constexpr CellGlyph kCells[] = {
    {U'A', {".#.", "#.#", "###", "#.#", "#.#"}},  {U'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {U'C', {".##", "#..", "#..", "#..", ".##"}},  {U'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {U'E', {"###", "#..", "##.", "#..", "###"}},  {U'F', {"###", "#..", "##.", "#..", "#.."}},
    {U'G', {".##", "#..", "#.#", "#.#", ".##"}},  {U'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {U'I', {"###", ".#.", ".#.", ".#.", "###"}},  {U'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {U'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},  {U'L', {"#..", "#..", "#..", "#..", "###"}},
    {U'M', {"#.#", "###", "###", "#.#", "#.#"}},  {U'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {U'O', {".#.", "#.#", "#.#", "#.#", ".#."}},  {U'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {U'Q', {".#.", "#.#", "#.#", "##.", ".##"}},  {U'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {U'S', {".##", "#..", ".#.", "..#", "##."}},  {U'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {U'U', {"#.#", "#.#", "#.#", "#.#", "###"}},  {U'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {U'W', {"#.#", "#.#", "###", "###", "#.#"}},  {U'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {U'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},  {U'Z', {"###", "..#", ".#.", "#..", "###"}},
    {U'0', {"###", "#.#", "#.#", "#.#", "###"}},  {U'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {U'2', {"##.", "..#", ".#.", "#..", "###"}},  {U'3', {"##.", "..#", ".#.", "..#", "##."}},
    {U'4', {"#.#", "#.#", "###", "..#", "..#"}},  {U'5', {"###", "#..", "##.", "..#", "##."}},
    {U'6', {".##", "#..", "###", "#.#", "###"}},  {U'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {U'8', {"###", "#.#", "###", "#.#", "###"}},  {U'9', {"###", "#.#", "###", "..#", "##."}},
    {U'.', {"...", "...", "...", "...", ".#."}},  {U',', {"...", "...", "...", ".#.", "#.."}},
    {U'!', {".#.", ".#.", ".#.", "...", ".#."}},  {U'?', {"##.", "..#", ".#.", "...", ".#."}},
    {U':', {"...", ".#.", "...", ".#.", "..."}},  {U'-', {"...", "...", "###", "...", "..."}},
    {U'+', {"...", ".#.", "###", ".#.", "..."}},  {U'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {U'\'', {".#.", ".#.", "...", "...", "..."}}, {U'"', {"#.#", "#.#", "...", "...", "..."}},
    {U'(', {"..#", ".#.", ".#.", ".#.", "..#"}},  {U')', {"#..", ".#.", ".#.", ".#.", "#.."}},
    {U'%', {"#.#", "..#", ".#.", "#..", "#.#"}},  {U'#', {"#.#", "###", "#.#", "###", "#.#"}},
    {U'*', {"#.#", ".#.", "#.#", "...", "..."}},  {U'=', {"...", "###", "...", "###", "..."}},
    {U'_', {"...", "...", "...", "...", "###"}},  {U'x', {"...", "#.#", ".#.", "#.#", "..."}},
};
// Five rows make a capital 5 x 0.14 = 0.7 of the base size tall.
constexpr float kCell = Font::kBasePixels * 0.14f;  // one cell's side at base size

const CellGlyph* CellsOf(char32_t code) {
  // Small x is left alone because the table has its own entry for it; 'b' becomes 'B' by
  // subtracting 32.
  if (code >= U'a' && code <= U'z' && code != U'x') code -= U'a' - U'A';
  for (const CellGlyph& g : kCells)
    if (g.code == code) return &g;
  return nullptr;
}
}  // namespace

// Exists only for a font read from a file; builtIn and the glyph methods take a null info_ to mean
// the cell face.
struct Font::Info {
  stbtt_fontinfo font;
  int glyphs = 0;  // the font's glyph count: indices at or past it are missing
};

Font::Font(std::vector<std::uint8_t> file) : file_(std::move(file)), info_(std::make_unique<Info>()) {
  // The rasteriser trusts the file's offsets: the file is checked first.
  if (const std::string problem = CheckTrueType(file_); !problem.empty())
    throw std::runtime_error("not a readable TrueType font (" + problem + ")");
  const int offset = stbtt_GetFontOffsetForIndex(file_.data(), 0);
  // stb_truetype keeps a pointer to these bytes instead of copying them, so file_ must stay
  // unchanged for as long as info_ is used.
  if (offset < 0 || !stbtt_InitFont(&info_->font, file_.data(), offset))
    throw std::runtime_error("not a TrueType font");
  info_->glyphs = info_->font.numGlyphs;
  // Maps the em square, not the ascent-to-descent height, to kBasePixels. In a font of 1000 units
  // per em, an advance of 500 units becomes half the base size.
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, kBasePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale_;
  // Font files give the descent as a negative number, below the baseline; Place relies on that
  // sign when it computes ascent_ - descent_.
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(gap) * scale_;
  atlas_.assign(static_cast<std::size_t>(kAtlasWidth) * atlasHeight_, 0);
}

Font::Font(BuiltInFace) {
  // Five inked rows and a spare one: the ascent is 0.84 of the base size, the descent -0.21 and
  // the line gap 0.14.
  ascent_ = 5 * kCell + kCell;
  descent_ = -kCell * 1.5f;
  lineGap_ = kCell;
  atlas_.assign(static_cast<std::size_t>(kAtlasWidth) * atlasHeight_, 0);
}

// Defined here, where Info is a complete type, because the unique_ptr to it needs that to delete
// it.
Font::~Font() = default;

// An exception while reading the bytes or constructing the font ends in the built-in face, so
// callers get a usable font and need no null check.
std::unique_ptr<Font> Font::Load(const std::string& name) {
  const std::string path = Resources::PathOf(name, "ttf");
  try {
    return std::make_unique<Font>(Resources::LoadBytes(name, "ttf"));
  } catch (const std::exception& e) {
    // Text stays readable: the game goes on in the built-in face.
    const std::string what = e.what();
    // The rfind call at position 0 is a starts-with test: a message that already begins with the
    // path does not get it twice.
    Log::Error((what.rfind(path, 0) == 0 ? what : path + ": " + what) +
               "; the text is drawn in the built-in face instead");
    return std::make_unique<Font>(kBuiltInFace);
  }
}

Font& Font::Default() {
  // Loaded on the first call and shared from then on, so a failure to load it is logged once, not
  // for each text drawn.
  static const std::unique_ptr<Font> font = Load(kDefaultFont);
  return *font;
}

bool Font::builtIn() const { return !info_; }

// Index 0 stands for a missing glyph, as in TrueType itself. An index past the glyph count, which
// a character map may still name, is also turned into 0.
int Font::IndexOf(char32_t code) const {
  if (!info_) return 0;
  const int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(code));
  return index > 0 && index < info_->glyphs ? index : 0;
}

bool Font::Has(char32_t code) const {
  // A space has no cells but still counts as present, and small letters count through their
  // capitals.
  if (!info_) return code == U' ' || CellsOf(code);
  return IndexOf(code) != 0;
}

Rect Font::InkBox(char32_t code) const {
  if (!info_) {
    const CellGlyph* cells = CellsOf(code);
    if (!cells) return {};
    // The limits start inverted, so the first inked cell sets all four, and right stays -1 if
    // there is no ink.
    int left = 3, right = -1, top = 5, bottom = -1;
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (cells->rows[row][col] == '#')
          left = std::min(left, col), right = std::max(right, col), top = std::min(top, row),
          bottom = std::max(bottom, row);
    if (right < 0) return {};
    // Rows count from the top but the box is measured up from the baseline, hence 4 - bottom. The
    // minus sign inks only row 2, so its box starts two cells up and is three wide and one high.
    return {static_cast<float>(left) * kCell, static_cast<float>(4 - bottom) * kCell,
            static_cast<float>(right - left + 1) * kCell, static_cast<float>(bottom - top + 1) * kCell};
  }
  const int index = IndexOf(code);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!index || !stbtt_GetGlyphBox(&info_->font, index, &x0, &y0, &x1, &y1)) return {};
  return {static_cast<float>(x0) * scale_, static_cast<float>(y0) * scale_,
          static_cast<float>(x1 - x0) * scale_, static_cast<float>(y1 - y0) * scale_};
}

const Font::Glyph& Font::GlyphOf(char32_t code) {
  if (const auto found = glyphs_.find(code); found != glyphs_.end()) return found->second;
  // Blank and refused glyphs are cached too, so a code is not tried again. For the replacement
  // character, FallbackGlyph may already have stored the entry; emplace then keeps that one and
  // returns it.
  return glyphs_.emplace(code, Rasterise(code)).first->second;
}

float Font::Kern(int left, int right) {
  // Takes glyph indices, not code points. The left one fills the upper 32 bits, so (3, 5) and (5,
  // 3) are different keys; the casts to 32 bits stop a sign from spreading into the other half.
  const std::uint64_t pair =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(left)) << 32 | static_cast<std::uint32_t>(right);
  if (const auto found = kerning_.find(pair); found != kerning_.end()) return found->second;
  if (!info_) return 0;
  const float kern = static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, left, right)) * scale_;
  kerning_.emplace(pair, kern);
  return kern;
}

// Shelf packing, left to right and top to bottom; the atlas grows downwards
// when it is full.
bool Font::Reserve(int width, int height, int& x, int& y) {
  if (width > kAtlasWidth) return false;
  if (shelfX_ + width > kAtlasWidth) {
    // A shelf is as tall as its tallest glyph. The extra texel here and after each width keeps
    // neighbours apart, so that filtering at a glyph's border does not pick up the next one.
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = shelfHeight_ = 0;
  }
  while (shelfY_ + height > atlasHeight_) {
    if (atlasHeight_ * 2 > kMaxAtlasHeight) return false;
    // Only the height grows. With the width fixed, each texel keeps its offset in atlas_, so the
    // resize preserves the glyphs already drawn and their x and y stay valid.
    atlasHeight_ *= 2;
    atlas_.resize(static_cast<std::size_t>(kAtlasWidth) * atlasHeight_, 0);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + 1;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

Font::Glyph Font::Rasterise(char32_t code) {
  if (!info_) return CellGlyphOf(code);
  const int index = IndexOf(code);
  // Spaces and control codes, up to 32, are kept away from the hollow box even when the font does
  // not map them.
  if (!index && code > 32) return FallbackGlyph();
  Glyph g;
  g.index = index;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale_;
  int width = 0, height = 0, left = 0, top = 0;
  // Texels hold kOnEdge on the outline and change by kPerPixel for each pixel of distance, rising
  // inwards. The returned left and top run from the pen on the baseline to the bitmap's corner,
  // with y down, so top is negative for ink above the baseline.
  unsigned char* field =
      stbtt_GetGlyphSDF(&info_->font, scale_, index, kPadding, static_cast<unsigned char>(kOnEdge), kPerPixel,
                        &width, &height, &left, &top);
  if (!field) return g;  // a blank glyph: an advance and nothing to draw
  // If the atlas has no room, the glyph keeps its advance but gets no size: Place then leaves a
  // gap of the right width and draws no quad.
  if (Reserve(width, height, g.x, g.y)) {
    for (int row = 0; row < height; ++row)
      std::copy_n(field + row * width, width,
                  atlas_.begin() + static_cast<std::ptrdiff_t>((g.y + row) * kAtlasWidth + g.x));
    g.width = width;
    g.height = height;
    g.left = static_cast<float>(left);
    g.top = static_cast<float>(top);
    ++version_;
  }
  // The field belongs to stb's allocator and is released whether or not it was copied.
  stbtt_FreeSDF(field, nullptr);
  return g;
}

// A glyph of the built-in face: its inked cells as one distance field.
Font::Glyph Font::CellGlyphOf(char32_t code) {
  const CellGlyph* cells = CellsOf(code);
  if (!cells && code > 32) return FallbackGlyph();
  Glyph g;
  // Every character takes three cells and a one-cell gap.
  g.advance = 4 * kCell;
  if (!cells) return g;
  // Counted from 1, so 'A' is 1 and 0 keeps its meaning of no glyph.
  g.index = static_cast<int>(cells - kCells) + 1;
  const float w = 3 * kCell, h = 5 * kCell;
  g.width = static_cast<int>(std::ceil(w)) + 2 * kPadding;
  g.height = static_cast<int>(std::ceil(h)) + 2 * kPadding;
  if (!Reserve(g.width, g.height, g.x, g.y)) return Glyph{};
  g.left = -static_cast<float>(kPadding);
  // The bottom row rests on the baseline, so the bitmap starts the full cell height and the
  // padding above it.
  g.top = -h - static_cast<float>(kPadding);
  for (int row = 0; row < g.height; ++row)
    for (int col = 0; col < g.width; ++col) {
      // Samples at the texel's centre, measured from the top-left corner of the cell grid; the
      // padding gives negative positions.
      const float px = static_cast<float>(col) + 0.5f - static_cast<float>(kPadding);
      const float py = static_cast<float>(row) + 0.5f - static_cast<float>(kPadding);
      // Distance to the nearest inked cell (negative inside one).
      float nearest = 1e9f;
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
          if (cells->rows[r][c] != '#') continue;
          // Signed distances past the cell's sides, negative between them.
          const float qx = std::abs(px - (static_cast<float>(c) + 0.5f) * kCell) - kCell / 2;
          const float qy = std::abs(py - (static_cast<float>(r) + 0.5f) * kCell) - kCell / 2;
          // The hypot measures outside a cell and the min term inside it: (3, 4) gives 5, and (-2,
          // -1) gives -1. The least over the inked cells joins them into one shape.
          nearest = std::min(
              nearest, std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f));
        }
      // Uses the same scale as stb's fields, so glyphs from either source can be drawn with the
      // same threshold.
      atlas_[static_cast<std::size_t>((g.y + row) * kAtlasWidth + g.x + col)] =
          static_cast<std::uint8_t>(std::clamp(kOnEdge - nearest * kPerPixel, 0.0f, 255.0f));
    }
  ++version_;
  return g;
}

// A hollow rounded box as tall as a capital and as wide as a narrow letter,
// written straight into the atlas as a distance field.
Font::Glyph Font::FallbackGlyph() {
  // The box is drawn once and copies of it share its place in the atlas. The flag is checked
  // because a font may have a replacement glyph of its own cached under this code.
  if (const auto found = glyphs_.find(Unicode::kReplacement);
      found != glyphs_.end() && found->second.fallback)
    return found->second;
  Glyph g;
  g.fallback = true;
  const float w = kBasePixels * 0.5f, h = kBasePixels * 0.68f, stroke = kBasePixels * 0.075f,
              radius = kBasePixels * 0.12f;
  // The extra 0.16 is split into 0.08 on each side of the box, which is where left places it.
  g.advance = w + kBasePixels * 0.16f;
  g.width = static_cast<int>(std::ceil(w)) + 2 * kPadding;
  g.height = static_cast<int>(std::ceil(h)) + 2 * kPadding;
  if (!Reserve(g.width, g.height, g.x, g.y)) return Glyph{};
  g.left = kBasePixels * 0.08f - static_cast<float>(kPadding);
  g.top = -h - static_cast<float>(kPadding);
  for (int row = 0; row < g.height; ++row)
    for (int col = 0; col < g.width; ++col) {
      // Distance to the rounded rectangle's outline, then to the ring around it.
      const float px = static_cast<float>(col) + 0.5f - static_cast<float>(kPadding) - w / 2;
      const float py = static_cast<float>(row) + 0.5f - static_cast<float>(kPadding) - h / 2;
      // Insets by half the stroke, so the stroke's outer edge meets the box's sides, and by the
      // radius, which is taken off again below to round the corners.
      const float qx = std::abs(px) - (w / 2 - stroke / 2 - radius);
      const float qy = std::abs(py) - (h / 2 - stroke / 2 - radius);
      const float outside =
          std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
      // Zero distance is the middle of the stroke. Taking the absolute value makes both sides
      // alike, and subtracting half the stroke leaves a hollow band.
      const float ring = std::abs(outside - radius) - stroke / 2;  // negative inside the stroke
      const float value = kOnEdge - ring * kPerPixel;
      atlas_[static_cast<std::size_t>((g.y + row) * kAtlasWidth + g.x + col)] =
          static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
    }
  ++version_;
  glyphs_[Unicode::kReplacement] = g;
  return g;
}

Font::Layout Font::Place(const std::string& utf8, const Placement& at) {
  Layout out;
  // Lines start with one entry, so past this point there is at least one line to measure, and
  // "a\n" makes two, the second empty but still taking up height.
  if (utf8.empty() || at.pixels <= 0) return out;
  // Code points by line.
  std::vector<std::vector<char32_t>> lines(1);
  for (std::size_t i = 0; i < utf8.size();) {
    const Unicode::Decoded d = Unicode::DecodeAt(utf8, i);
    i += d.length;
    if (d.code == U'\n')
      lines.emplace_back();
    else if (d.code != U'\r')
      lines.back().push_back(d.code);
  }
  // Each line's width up to its last character that is not a space: a
  // trailing space neither shifts an aligned line nor shrinks the text.
  std::vector<float> widths;
  for (const auto& line : lines) {
    float pen = 0, width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = GlyphOf(line[i]);
      pen += g.advance;
      if (line[i] != U' ' && line[i] != U'\t' && line[i] != U'\u00a0') width = pen;
      if (i + 1 < line.size() && g.index) {
        // The reference g is still in use while this call may insert into glyphs_, so that
        // container must not move its elements on insertion.
        const Glyph& next = GlyphOf(line[i + 1]);
        if (next.index) pen += Kern(g.index, next.index);
      }
    }
    widths.push_back(width);
  }
  const float widest = *std::max_element(widths.begin(), widths.end());
  out.scale = at.pixels / kBasePixels;
  // Only shrinks, by width alone, and by one factor for all lines: text 200 wide in a box of 100
  // is drawn at half size. Text of blanks has a widest of 0, fails the test and so never divides
  // by it.
  if (at.shrinkToFit && at.box.width > 0 && widest * out.scale > at.box.width)
    out.scale = at.box.width / widest;
  out.width = widest * out.scale;
  const float s = out.scale;
  const float blockHeight = lineHeight() * s * static_cast<float>(lines.size());
  // Baselines run down from the top of the centred block (the screen's y is up).
  float baseline = at.box.y + at.box.height / 2 + blockHeight / 2 - ascent_ * s;
  for (std::size_t l = 0; l < lines.size(); ++l, baseline -= lineHeight() * s) {
    const float width = widths[l] * s;
    float pen = at.box.x + (at.box.width - width) / 2;
    if (at.alignment == TextAlignment::Left)
      pen = at.box.x;
    else if (at.alignment == TextAlignment::Right)
      pen = at.box.xMax() - width;
    // The rectangle runs from the descent to the ascent and leaves out the line gap; descent_ is
    // negative, so it starts below the baseline.
    out.lines.push_back({pen, baseline + descent_ * s, width, (ascent_ - descent_) * s});
    const auto& line = lines[l];
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = GlyphOf(line[i]);
      if (g.width > 0) {
        Quad q;
        // Flips the bitmap's downward y to the screen's upward one. With top -30, height 36 and
        // scale 1, the quad reaches from 6 below the baseline to 30 above it.
        q.screen = {pen + g.left * s, baseline - (g.top + static_cast<float>(g.height)) * s,
                    static_cast<float>(g.width) * s, static_cast<float>(g.height) * s};
        q.atlas = {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.width),
                   static_cast<float>(g.height)};
        q.origin = {pen, baseline};
        q.code = line[i];
        q.fallback = g.fallback;
        out.quads.push_back(q);
      }
      // Repeats the steps of the measuring loop, now scaled; a change to spacing or kerning must
      // be made in both, or aligned lines drift from their measured widths.
      pen += g.advance * s;
      if (i + 1 < line.size() && g.index) {
        const Glyph& next = GlyphOf(line[i + 1]);
        if (next.index) pen += Kern(g.index, next.index) * s;
      }
    }
  }
  return out;
}

}  // namespace hop
