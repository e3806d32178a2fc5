/*
 * Checks the Font class from loading to layout: Place turns a text, a box and an alignment into
 * lines and quads, and the tests compare these with the glyph metrics and with the pixels in the
 * font's atlas. Other tests feed the font damaged bytes and missing files, expecting either an
 * exception from the constructor or the built-in face from Load. Screen coordinates grow upwards,
 * so a first line has the larger y.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Font.h"

namespace hop {
namespace {

// Tolerance in pixels for positions that come out of float arithmetic.
constexpr float kNear = 0.01f;

// Field pixels of a glyph's atlas cell that lie inside its ink.
int InkPixels(const Font& font, const Font::Quad& q, bool& touchesEdge) {
  int count = 0;
  touchesEdge = false;
  // The quad's atlas rectangle is in whole atlas pixels, and the atlas is stored row by row,
  // kAtlasWidth pixels to a row.
  const int x0 = static_cast<int>(q.atlas.x), y0 = static_cast<int>(q.atlas.y);
  const int w = static_cast<int>(q.atlas.width), h = static_cast<int>(q.atlas.height);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (font.atlas()[static_cast<std::size_t>(y) * Font::kAtlasWidth + x] >= Font::kOnEdge) {
        ++count;
        // Ink on the outermost pixels of the cell means that the outline may go on past it and be
        // cut off when drawn.
        if (x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1) touchesEdge = true;
      }
  return count;
}

TEST(FontTest, EveryDigitAndLetterOfNextLiesWholeInsideItsQuad) {
  Font& font = Font::Default();
  const std::string text = "0123456789NEXT";
  // The box is far wider than the text and shrinking is off, so the glyphs are measured at the
  // full 120 pixels.
  const Font::Layout layout = font.Place(text, {{0, 0, 2000, 200}, TextAlignment::Left, 120, false});
  // The text has no spaces, so each character must give one quad.
  ASSERT_EQ(layout.quads.size(), text.size());
  for (const Font::Quad& q : layout.quads) {
    const Rect ink = font.InkBox(q.code);
    ASSERT_GT(ink.width, 0) << static_cast<char>(q.code);
    const float s = layout.scale;
    // InkBox is in the font's base size relative to the glyph's origin; scaling it and adding the
    // origin gives the ink on screen.
    const Rect drawn{q.origin.x + ink.x * s, q.origin.y + ink.y * s, ink.width * s, ink.height * s};
    // The quad holds the outline's ink with room for the field to fade out.
    EXPECT_LE(q.screen.x, drawn.x - 1) << static_cast<char>(q.code);
    EXPECT_LE(q.screen.y, drawn.y - 1) << static_cast<char>(q.code);
    EXPECT_GE(q.screen.xMax(), drawn.xMax() + 1) << static_cast<char>(q.code);
    EXPECT_GE(q.screen.yMax(), drawn.yMax() + 1) << static_cast<char>(q.code);
    bool touches = false;
    // A minimum of ink catches a cell that was laid out but left empty.
    EXPECT_GT(InkPixels(font, q, touches), 20) << static_cast<char>(q.code);
    EXPECT_FALSE(touches) << static_cast<char>(q.code) << " is cut by its atlas cell";
  }
}

TEST(FontTest, LatinGreekAndCyrillicHaveGlyphsAndOtherCharactersAFallbackBox) {
  Font& font = Font::Default();
  for (const char32_t c : {U'Z', U'ë', U'ß', U'Ł', U'Ω', U'λ', U'Ж', U'я', U'Ё'}) {
    EXPECT_TRUE(font.Has(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(font.GlyphOf(c).fallback) << static_cast<unsigned>(c);
  }
  // The question mark's atlas cell is kept for comparison, to show that the fallback is a shape of
  // its own.
  const Font::Layout question = font.Place("?", {{0, 0, 0, 0}, TextAlignment::Center, 48, false});
  // Each string is one character written in several bytes, so a layout that went byte by byte
  // would give more than the one quad expected below.
  for (const std::string missing : {"\u4E2D", "\U0001F600", "\u2603"}) {
    const Font::Layout layout = font.Place(missing, {{0, 0, 0, 0}, TextAlignment::Center, 48, false});
    ASSERT_EQ(layout.quads.size(), 1u) << missing;
    const Font::Quad& q = layout.quads[0];
    EXPECT_TRUE(q.fallback) << missing;
    bool touches = false;
    EXPECT_GT(InkPixels(font, q, touches), 50) << missing << ": the fallback must be visible";
    EXPECT_FALSE(touches);
    const Rect& mark = question.quads[0].atlas;
    EXPECT_FALSE(q.atlas.x == mark.x && q.atlas.y == mark.y) << missing << " is drawn as a question mark";
  }
}

TEST(FontTest, LinesAlignLeftCentreOrRightInTheirBox) {
  Font& font = Font::Default();
  const Rect box{100, 50, 600, 120};
  // A line of width w should start at start + perWidth * w. The box runs from x = 100 to 700, so a
  // centred line starts at 400 - w / 2 and a right-aligned one at 700 - w.
  struct Case {
    TextAlignment alignment;
    float start;  // where a line of width w starts
    float perWidth;
  } cases[] = {
      {TextAlignment::Left, 100, 0},
      {TextAlignment::Center, 400, -0.5f},
      {TextAlignment::Right, 700, -1},
  };
  for (const Case& c : cases) {
    const Font::Layout layout = font.Place("Level\n12", {box, c.alignment, 40, true});
    ASSERT_EQ(layout.lines.size(), 2u);
    for (const Rect& line : layout.lines) {
      EXPECT_GT(line.width, 0);
      EXPECT_NEAR(line.x, c.start + c.perWidth * line.width, kNear) << static_cast<int>(c.alignment);
    }
    // Two lines, one under the other, centred as a block on the box.
    EXPECT_NEAR(layout.lines[0].y - layout.lines[1].y, font.lineHeight() * layout.scale, kNear);
    // Halfway between the top of the first line and the bottom of the second. For this box it
    // should be near 50 + 120 / 2 = 110, give or take a tenth of a line.
    const float middle = (layout.lines[0].yMax() + layout.lines[1].y) / 2;
    EXPECT_NEAR(middle, box.y + box.height / 2, font.lineHeight() * layout.scale * 0.1f);
  }
}

TEST(FontTest, SpacesAtTheEndOfALineDoNotMoveItsAlignmentOrShrinkIt) {
  Font& font = Font::Default();
  const Rect box{0, 0, 400, 200};
  for (const TextAlignment alignment : {TextAlignment::Center, TextAlignment::Right}) {
    const Font::Layout spaced = font.Place("Level   \n1", {box, alignment, 60, true});
    const Font::Layout plain = font.Place("Level\n1", {box, alignment, 60, true});
    // Spaces make no quads, so both layouts have the same count and equal indices mean the same
    // character.
    ASSERT_EQ(spaced.quads.size(), plain.quads.size());
    for (std::size_t i = 0; i < plain.quads.size(); ++i)
      EXPECT_NEAR(spaced.quads[i].screen.x, plain.quads[i].screen.x, kNear) << static_cast<int>(alignment);
    EXPECT_FLOAT_EQ(spaced.lines[0].width, plain.lines[0].width);
  }
  // A line that only just fits is not shrunk for its trailing spaces.
  const float width = font.Place("12", {box, TextAlignment::Left, 100, false}).width;
  // The box is one pixel wider than "12" alone. If the three trailing spaces counted towards the
  // width, the line would overflow and the scale would drop below the requested one.
  const Font::Layout fits = font.Place("12   ", {{0, 0, width + 1, 100}, TextAlignment::Left, 100, true});
  EXPECT_FLOAT_EQ(fits.scale, 100 / Font::kBasePixels);
}

TEST(FontTest, AWideNumberShrinksToItsBoxUnlessAskedNotTo) {
  Font& font = Font::Default();
  const Rect box{0, 0, 150, 100};
  const Font::Layout shrunk = font.Place("1234567", {box, TextAlignment::Center, 100, true});
  EXPECT_LE(shrunk.width, box.width + kNear);
  // The lower bound shows that the text shrinks just enough: its width must lie between 148.5 and
  // about 150 pixels, not merely below the limit.
  EXPECT_GT(shrunk.width, box.width * 0.99f);
  for (const Font::Quad& q : shrunk.quads) {
    const Rect ink = font.InkBox(q.code);
    EXPECT_GE(q.origin.x + ink.x * shrunk.scale, box.x - 1);
    EXPECT_LE(q.origin.x + ink.xMax() * shrunk.scale, box.xMax() + 1);
  }
  const Font::Layout wide = font.Place("1234567", {box, TextAlignment::Center, 100, false});
  // Unshrunk, the number takes more than 300 pixels, so the fit above really needed shrinking.
  EXPECT_GT(wide.width, box.width * 2);
  const Font::Layout fits = font.Place("12", {box, TextAlignment::Center, 60, true});
  // A text that already fits keeps the size asked for; it is not enlarged to fill the box.
  EXPECT_FLOAT_EQ(fits.scale, 60 / Font::kBasePixels);
}

TEST(FontTest, BytesThatAreNotAFontAreRefused) {
  EXPECT_THROW(Font(std::vector<std::uint8_t>{}), std::runtime_error);
  // Not empty this time, but 64 bytes that all hold 7.
  EXPECT_THROW(Font(std::vector<std::uint8_t>(64, 7)), std::runtime_error);
}

std::vector<std::uint8_t> GameFont() {
  return Resources::ReadFileBytes(HOP_SOURCE_DIR "/content/Fonts/Comfortaa-Bold.ttf");
}

// Draws every character of `text` through the font (outlines, metrics and
// kerning are all read).
void DrawAll(Font& font, const std::string& text) { font.Place(text, {{0, 0, 400, 100}}); }

TEST(FontTest, ADamagedFontIsRefusedBeforeItsTablesAreRead) {
  const std::vector<std::uint8_t> good = GameFont();
  Font sound(good);
  // The undamaged bytes must load as a real font first; otherwise the refusals below would prove
  // nothing about the damage.
  EXPECT_FALSE(sound.builtIn());
  // The file's head only: its tables point past its end.
  EXPECT_THROW(Font(std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 20)),
               std::runtime_error);
  // Every 2-byte field of the table directory and the first bytes of each
  // table set to 0xFFFF in turn: refused, or read without reaching outside
  // the file (the sanitizer build and the font fuzz target check the reads).
  const std::string text = "Next Level 123 AVAWAY";
  int refused = 0, read = 0;
  // Starts after the 4-byte version tag. The directory has a 12-byte header and 16 bytes per
  // table, so room for 18 tables ends at 12 + 16 * 18 = 300, and the offsets run from 4 to 298,
  // which makes 148 damaged copies.
  for (std::size_t at = 4; at < 12 + 16 * 18; at += 2) {
    // A fresh copy each time, so that one damaged field is tested by itself and damage does not
    // add up.
    std::vector<std::uint8_t> damaged = good;
    damaged[at] = damaged[at + 1] = 0xff;
    try {
      Font font(damaged);
      // Drawing matters as much as loading, since it reads the outlines, metrics and kerning
      // through the damaged tables. Only std::runtime_error counts as a refusal; an exception of
      // another type fails the test.
      DrawAll(font, text);
      ++read;
    } catch (const std::runtime_error&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0) << "a changed checksum alone is no damage";
}

TEST(FontTest, AMissingOrBrokenFontFileFallsBackToTheBuiltInFaceWithAnError) {
  // The content directory is shared by the whole process, so it is remembered here and put back at
  // the end.
  const std::string kept = Resources::ContentDir();
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folders.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hop-font-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Fonts");
  const std::vector<std::uint8_t> good = GameFont();
  // The temporary stream closes at the end of this statement, so the cut file is fully written
  // before Load opens it.
  std::ofstream(dir / "Fonts" / "Cut.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size() / 20));
  // A folder with a font file's name: the path exists, but there are no file bytes to read from
  // it.
  std::filesystem::create_directories(dir / "Fonts" / "Folder.ttf");
  Resources::SetContentDir(dir.string());
  Log::SetEcho(false);
  for (const char* name : {"Fonts/Cut", "Fonts/Folder", "Fonts/Missing"}) {
    // Cleared for each case, so that the count of one error below belongs to this font alone.
    Log::Clear();
    const std::unique_ptr<Font> font = Font::Load(name);
    EXPECT_TRUE(font->builtIn()) << name;
    const auto errors = Log::LinesOf(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << name;
    // Load is given the name without its extension, while the message must show the actual file
    // name.
    EXPECT_NE(errors[0].find(std::string(name) + ".ttf"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("built-in face"), std::string::npos) << errors[0];
  }
  Resources::SetContentDir(kept);
  std::filesystem::remove_all(dir);
}

TEST(FontTest, TheBuiltInFaceDrawsLettersDigitsAndSignsAndBoxesTheRest) {
  Font font(Font::kBuiltInFace);
  for (char32_t code : {U'A', U'z', U'0', U'9', U'!', U'%'}) EXPECT_TRUE(font.Has(code));
  // The accented letter is not in this face, which makes it the test's example for the fallback
  // box further down.
  EXPECT_FALSE(font.Has(U'\u00e9'));
  const Font::Layout layout = font.Place("Level 12", {{0, 0, 1000, 100}, TextAlignment::Left, 48, false});
  ASSERT_EQ(layout.quads.size(), 7u);  // the space has no ink
  for (const Font::Quad& q : layout.quads) {
    bool touchesEdge = false;
    EXPECT_GT(InkPixels(font, q, touchesEdge), 20) << static_cast<int>(q.code);
    EXPECT_FALSE(touchesEdge) << static_cast<int>(q.code);
    EXPECT_FALSE(q.fallback);
  }
  const Font::Layout other = font.Place("\u00e9", {{0, 0, 100, 100}});
  ASSERT_EQ(other.quads.size(), 1u);
  EXPECT_TRUE(other.quads[0].fallback);
  EXPECT_GT(layout.width, 0);
}

}  // namespace
}  // namespace hop
