/*
 * Walks the tables of a TrueType file in memory and answers with an empty string when every check
 * passes, or with the reason for the first one that fails. CheckTrueType wraps the bytes in a
 * Reader and runs Check, which finds the tables, reads the glyph and metric counts, and hands them
 * to the checks of the character map, the glyphs and the kerning. File reads go through the
 * Reader, which throws Refused outside the file, and the entry point turns that into text. Nothing
 * is kept between calls.
 */
#include "platform/render/FontCheck.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace hop {
namespace {

// A type of its own, so that the entry point catches refusals alone; a failed allocation still
// reaches the caller as an exception.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Big-endian reads that refuse anything outside the file. Offsets are 64-bit
// so that no sum of the file's 32-bit values can wrap around.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
  void Need(std::uint64_t at, std::uint64_t count, const std::string& what) const {
    // The start is compared first, so the subtraction cannot wrap. In a file of 100 bytes, 4 bytes
    // at 98 are refused because 4 > 2, while 0 bytes at 100 pass.
    if (at > data_.size() || count > data_.size() - at) throw Refused(what + " lies outside the file");
  }
  std::uint8_t U8(std::uint64_t at, const std::string& what) const {
    Need(at, 1, what);
    return data_[at];
  }
  std::uint16_t U16(std::uint64_t at, const std::string& what) const {
    Need(at, 2, what);
    return static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]);
  }
  std::int16_t S16(std::uint64_t at, const std::string& what) const {
    return static_cast<std::int16_t>(U16(at, what));
  }
  std::uint32_t U32(std::uint64_t at, const std::string& what) const {
    Need(at, 4, what);
    // Each byte is widened to unsigned before the shift; a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return static_cast<std::uint32_t>(data_[at]) << 24 | static_cast<std::uint32_t>(data_[at + 1]) << 16 |
           static_cast<std::uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
  }

 private:
  // A view, not a copy: the caller's bytes must outlive the Reader.
  std::span<const std::uint8_t> data_;
};

// The offset counts from the start of the file. When found is set, Find has already checked that
// offset and length lie inside it.
struct Table {
  std::uint64_t offset = 0, length = 0;
  bool found = false;
};

// The first directory entry of `tag`, as the rasteriser finds it.
Table Find(const Reader& r, const char* tag) {
  const std::uint16_t count = r.U16(4, "the table directory");
  r.Need(12, 16ull * count, "the table directory");
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry = 12 + 16 * i;
    bool same = true;
    for (int k = 0; k < 4; ++k)
      same = same && r.U8(entry + static_cast<unsigned>(k), "a table tag") == tag[k];
    if (!same) continue;
    Table t{r.U32(entry + 8, "a table offset"), r.U32(entry + 12, "a table length"), true};
    // Only the entry that matches has its range checked; entries nobody asks for may hold
    // anything.
    r.Need(t.offset, t.length, std::string("the '") + tag + "' table");
    return t;
  }
  // Absence is not an error here, because kerning tables are optional; Required turns it into a
  // refusal.
  return {};
}

// An offset of 0 counts as missing too, since stb_truetype uses 0 to mean that a table was not
// found.
Table Required(const Reader& r, const char* tag) {
  const Table t = Find(r, tag);
  if (!t.found || t.offset == 0) throw Refused(std::string("the '") + tag + "' table is missing");
  return t;
}

void CheckCharacterMap(const Reader& r, const Table& cmap) {
  const std::uint16_t records = r.U16(cmap.offset + 2, "the character map");
  // The last Unicode map of the list is the one read.
  std::uint64_t map = 0;
  for (std::uint64_t i = 0; i < records; ++i) {
    const std::uint64_t record = cmap.offset + 4 + 8 * i;
    const std::uint16_t platform = r.U16(record, "a character map record");
    const std::uint16_t encoding = r.U16(record + 2, "a character map record");
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
      map = cmap.offset + r.U32(record + 4, "a character map record");
  }
  // Zero can stand for "none" because Required refuses a table at offset 0, so a map that was
  // found has a larger offset.
  if (map == 0) throw Refused("no Unicode character map");
  const std::uint16_t format = r.U16(map, "the character map");
  switch (format) {
    case 0: {
      const std::uint16_t bytes = r.U16(map + 2, "the character map");
      // The length includes a header of 6 bytes, so 262 leaves 256 to check. The guard keeps a
      // shorter length from wrapping the subtraction.
      if (bytes > 6) r.Need(map + 6, bytes - 6u, "the character map");
      return;
    }
    case 6:
      r.Need(map + 10, 2ull * r.U16(map + 8, "the character map"), "the character map");
      return;
    case 12:
    case 13:
      // Each group takes 12 bytes. The 64-bit factor matters, as a 32-bit group count times 12
      // could wrap.
      r.Need(map + 16, 12ull * r.U32(map + 12, "the character map"), "the character map");
      return;
    case 4:
      break;
    default:
      throw Refused("a character map of format " + std::to_string(format) + ", which is not read");
  }
  // Format 4: the search fields are used as they stand, so they must be the
  // ones the segment count gives; the segments ascend and end at U+FFFF.
  const std::uint16_t segments = r.U16(map + 6, "the character map") >> 1;
  if (segments == 0) throw Refused("a character map without segments");
  std::uint16_t power = 1, log = 0;
  while (power * 2u <= segments) power = static_cast<std::uint16_t>(power * 2), ++log;
  // With 5 segments the loop leaves power 4 and log 2, so the fields must hold 8, 2 and 2; the
  // first and third are stored doubled.
  if ((r.U16(map + 8, "the character map") >> 1) != power || r.U16(map + 10, "the character map") != log ||
      (r.U16(map + 12, "the character map") >> 1) != segments - power)
    throw Refused("a character map whose search fields do not match its segments");
  // The end codes are followed by 2 spare bytes, then start codes, deltas and range offsets, 2
  // bytes per segment each. For 5 segments the starts lie at 26 and the range offsets at 46, and
  // all ends at 56, which is the 16 + 8 * 5 checked below.
  const std::uint64_t ends = map + 14, starts = ends + 2ull * segments + 2,
                      rangeOffsets = ends + 6ull * segments + 2;
  r.Need(map, 16 + 8ull * segments, "the character map's segments");
  std::uint32_t previous = 0;
  for (std::uint64_t i = 0; i < segments; ++i) {
    const std::uint16_t end = r.U16(ends + 2 * i, "a segment");
    const std::uint16_t start = r.U16(starts + 2 * i, "a segment");
    if (i > 0 && end <= previous) throw Refused("character map segments out of order");
    previous = end;
    // Zero means there is no glyph list. Otherwise the offset counts from its own slot, and the
    // list holds 2 bytes per character: a segment from 65 to 90 needs 52. A segment whose start is
    // past its end holds no character and needs no list.
    const std::uint16_t rangeOffset = r.U16(rangeOffsets + 2 * i, "a segment");
    if (rangeOffset != 0 && start <= end)
      r.Need(rangeOffsets + 2 * i + rangeOffset, 2ull * (end - start + 1u), "a segment's glyph list");
  }
  // With this, each 16-bit character has a segment whose end is not below it, so a search cannot
  // run off the list.
  if (previous != 0xffff) throw Refused("the character map's last segment does not end at U+FFFF");
}

// The end of the bytes a simple outline of `contours` contours, read from
// `at`, takes; refuses one reaching past `end`.
void CheckOutline(const Reader& r, std::uint64_t at, std::uint64_t end, int contours, std::uint32_t& points) {
  const std::string what = "a glyph outline";
  // Each contour gives the index of its last point. Starting at -1 allows the first contour to end
  // at point 0, and makes the point count the last index plus one: ends of 3 and 7 give 8 points.
  std::int32_t last = -1;
  for (int j = 0; j < contours; ++j) {
    const std::uint16_t point = r.U16(at + 2ull * static_cast<unsigned>(j), what);
    if (static_cast<std::int32_t>(point) <= last) throw Refused("a glyph's contours out of order");
    last = point;
  }
  const std::uint32_t n = static_cast<std::uint32_t>(last) + 1;
  points = n;
  std::uint64_t p = at + 2ull * static_cast<unsigned>(contours);
  p += 2 + r.U16(p, what);  // the instructions
  std::vector<std::uint8_t> flags(n);
  std::uint8_t flag = 0, repeat = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (repeat == 0) {
      flag = r.U8(p++, what);
      // Bit 8 says that the next byte counts further points with the same flag; a repeat of 3
      // makes one flag serve four points.
      if (flag & 8) repeat = r.U8(p++, what);
    } else {
      --repeat;
    }
    flags[i] = flag;
  }
  // All x values come first, then all y values. Bit 2 marks a one-byte x; without it, bit 16 means
  // no bytes and its absence means two. Bits 4 and 32 do the same for y, so flag 0x12 takes one
  // byte for x and two for y.
  for (std::uint8_t f : flags) p += (f & 2) ? 1 : (f & 16) ? 0 : 2;
  for (std::uint8_t f : flags) p += (f & 4) ? 1 : (f & 32) ? 0 : 2;
  // The walk above is held only to the file, so it may have read into the next glyph; this holds
  // it to its own.
  if (p > end) throw Refused("a glyph outline runs past its glyph");
  r.Need(at, p - at, what);
}

// What the first pass of CheckGlyphs records for the second. A glyph without an outline keeps both
// empty and adds no points.
struct Glyph {
  std::vector<std::uint16_t> parts;  // a compound glyph's
  std::uint32_t points = 0;          // a simple glyph's
};

void CheckGlyphs(const Reader& r, std::uint16_t glyphs, std::uint16_t unitsPerEm, const Table& loca,
                 int locaFormat, const Table& glyf) {
  const std::uint64_t entry = locaFormat ? 4 : 2;
  // One entry more than there are glyphs, because a glyph's length is the distance to the next
  // entry.
  r.Need(loca.offset, entry * (glyphs + 1u), "the glyph locations");
  std::vector<std::uint64_t> at(glyphs + 1u);
  for (std::uint64_t i = 0; i <= glyphs; ++i) {
    // The short format stores half the offset, so 50 means byte 100.
    at[i] = locaFormat ? r.U32(loca.offset + 4 * i, "a glyph location")
                       : 2ull * r.U16(loca.offset + 2 * i, "a glyph location");
    if (i > 0 && at[i] < at[i - 1]) throw Refused("glyph locations out of order");
  }
  // The entries ascend, so checking the last bounds them all, and no glyph's end lies before its
  // start.
  if (at[glyphs] > glyf.length) throw Refused("glyph locations past the glyph table");
  std::vector<Glyph> all(glyphs);
  // Sixteen ems in font units: 1000 units per em allow coordinates up to 16000 either way. This
  // bounds the bitmap a glyph can ask for.
  const std::int32_t reach = 16 * static_cast<std::int32_t>(unitsPerEm);
  for (std::uint16_t g = 0; g < glyphs; ++g) {
    if (at[g] == at[g + 1u]) continue;  // no outline
    const std::uint64_t start = glyf.offset + at[g], end = glyf.offset + at[g + 1u];
    if (end - start < 10) throw Refused("glyph " + std::to_string(g) + " is shorter than its header");
    const std::int16_t contours = r.S16(start, "a glyph");
    const std::int16_t x0 = r.S16(start + 2, "a glyph"), y0 = r.S16(start + 4, "a glyph");
    const std::int16_t x1 = r.S16(start + 6, "a glyph"), y1 = r.S16(start + 8, "a glyph");
    if (x0 > x1 || y0 > y1 || std::max({-x0, -y0, +x1, +y1}) > reach)
      throw Refused("glyph " + std::to_string(g) + " has a box out of proportion");
    if (contours > 0) {
      CheckOutline(r, start + 10, end, contours, all[g].points);
    } else if (contours < 0) {
      std::uint64_t p = start + 10;
      for (bool more = true; more;) {
        const std::uint16_t flags = r.U16(p, "a glyph part");
        const std::int16_t part = r.S16(p + 2, "a glyph part");
        // The index is read as signed, so values from 0x8000 up come out negative and are refused
        // as well.
        if (part < 0 || part >= glyphs) throw Refused("glyph " + std::to_string(g) + " names a missing part");
        if (!(flags & 2)) throw Refused("glyph " + std::to_string(g) + " places a part by its points");
        if (all[g].parts.size() >= 64) throw Refused("glyph " + std::to_string(g) + " has too many parts");
        all[g].parts.push_back(static_cast<std::uint16_t>(part));
        // Flags and index take 4 bytes, then two offsets take 2 bytes each or 1 each, then a scale
        // takes 2, 4, 8 or no bytes. Flags 0x0A give 4 + 2 + 2 = 8.
        p += 4 + ((flags & 1) ? 4 : 2);
        p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (p > end) throw Refused("glyph " + std::to_string(g) + "'s parts run past it");
        r.Need(start, p - start, "a glyph part");
        more = flags & 0x20;
      }
    }
  }
  // Compound glyphs are drawn by recursion: no cycle, a shallow depth and a
  // bounded number of points in all.
  constexpr std::uint64_t kMaxPoints = 1 << 16;
  constexpr int kMaxDepth = 8;
  std::vector<std::uint64_t> points(glyphs, 0);
  std::vector<int> state(glyphs, 0);  // 0 unseen, 1 being counted, 2 counted
  // The lambda receives itself as an argument, since it cannot name itself. Meeting a glyph in
  // state 1 means that the path has come back to it, a cycle. A counted glyph is not walked again,
  // but its points are added for each use, so a part of 40000 points used twice is refused.
  auto count = [&](auto& self, std::uint16_t g, int depth) -> std::uint64_t {
    if (state[g] == 2) return points[g];
    if (state[g] == 1 || depth > kMaxDepth) throw Refused("glyph " + std::to_string(g) + " contains itself");
    state[g] = 1;
    std::uint64_t n = all[g].points;
    for (std::uint16_t part : all[g].parts) {
      n += self(self, part, depth + 1);
      if (n > kMaxPoints) throw Refused("glyph " + std::to_string(g) + " has too many points");
    }
    state[g] = 2;
    return points[g] = n;
  };
  for (std::uint16_t g = 0; g < glyphs; ++g) count(count, g, 0);
}

// The largest index the coverage table at `at` gives, or -1 when it gives none.
std::int64_t CheckCoverage(const Reader& r, std::uint64_t at) {
  const std::uint16_t format = r.U16(at, "a kerning coverage");
  const std::uint16_t count = r.U16(at + 2, "a kerning coverage");
  if (format == 1) {
    r.Need(at + 4, 2ull * count, "a kerning coverage");
    // The index is the position in the list, so an empty list gives -1, the same as none.
    return static_cast<std::int64_t>(count) - 1;
  }
  if (format != 2) return -1;
  r.Need(at + 4, 6ull * count, "a kerning coverage");
  std::int64_t largest = -1;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t range = at + 4 + 6 * i;
    const std::uint16_t first = r.U16(range, "a coverage range"), last = r.U16(range + 2, "a coverage range");
    // The range's third value is the index of its first glyph: glyphs 10 to 14 starting at index 3
    // reach 7. A reversed range covers nothing.
    if (first <= last)
      largest = std::max<std::int64_t>(largest, r.U16(range + 4, "a coverage range") + (last - first));
  }
  return largest;
}

void CheckClasses(const Reader& r, std::uint64_t at) {
  const std::uint16_t format = r.U16(at, "a kerning class list");
  // Format 1 holds one 2-byte class per glyph, format 2 ranges of 6 bytes. Other formats are
  // passed over without a refusal.
  if (format == 1) r.Need(at + 6, 2ull * r.U16(at + 4, "a kerning class list"), "a kerning class list");
  if (format == 2) r.Need(at + 4, 6ull * r.U16(at + 2, "a kerning class list"), "a kerning class list");
}

void CheckPairAdjustments(const Reader& r, const Table& gpos) {
  if (r.U16(gpos.offset, "the GPOS table") != 1 || r.U16(gpos.offset + 2, "the GPOS table") != 0) return;
  // Offsets are nested: the lookup list counts from the table, a lookup from that list, a subtable
  // from its lookup.
  const std::uint64_t lookups = gpos.offset + r.U16(gpos.offset + 8, "the GPOS table");
  const std::uint16_t lookupCount = r.U16(lookups, "the GPOS lookups");
  for (std::uint64_t i = 0; i < lookupCount; ++i) {
    const std::uint64_t lookup = lookups + r.U16(lookups + 2 + 2 * i, "a GPOS lookup");
    const std::uint16_t type = r.U16(lookup, "a GPOS lookup");
    const std::uint16_t subtables = r.U16(lookup + 4, "a GPOS lookup");
    if (type != 2) continue;
    for (std::uint64_t s = 0; s < subtables; ++s) {
      const std::uint64_t table = lookup + r.U16(lookup + 6 + 2 * s, "a GPOS subtable");
      const std::uint16_t format = r.U16(table, "a GPOS subtable");
      const std::int64_t largest = CheckCoverage(r, table + r.U16(table + 2, "a GPOS subtable"));
      if (largest < 0) continue;
      // Only subtables with a single 2-byte value for the first glyph and none for the second are
      // followed. The record sizes below depend on this.
      const bool read = r.U16(table + 4, "a GPOS subtable") == 4 && r.U16(table + 6, "a GPOS subtable") == 0;
      if (!read) continue;
      if (format == 1) {
        // Each index the coverage gives picks a pair set, read before its count is checked.
        for (std::int64_t c = 0; c <= largest; ++c) {
          const std::uint64_t set =
              table + r.U16(table + 10 + 2 * static_cast<std::uint64_t>(c), "a pair set");
          // A pair is the second glyph and one value, 4 bytes, so 3 pairs need 12 after the count.
          r.Need(set + 2, 4ull * r.U16(set, "a pair set"), "a pair set");
        }
      } else if (format == 2) {
        CheckClasses(r, table + r.U16(table + 8, "a GPOS subtable"));
        CheckClasses(r, table + r.U16(table + 10, "a GPOS subtable"));
        const std::uint64_t first = r.U16(table + 12, "a GPOS subtable");
        const std::uint64_t second = r.U16(table + 14, "a GPOS subtable");
        // One value for each combination of classes: 10 by 20 classes take 400 bytes.
        r.Need(table + 16, 2 * first * second, "a class pair list");
      }
    }
  }
}

void Check(const Reader& r) {
  const std::uint32_t version = r.U32(0, "the font header");
  if (version != 0x00010000 && version != 0x74727565) throw Refused("not a TrueType font");
  const Table cmap = Required(r, "cmap"), loca = Required(r, "loca"), head = Required(r, "head");
  const Table glyf = Required(r, "glyf"), hhea = Required(r, "hhea"), hmtx = Required(r, "hmtx");
  const Table maxp = Required(r, "maxp");
  // Find checked only the length the directory declares, which may be shorter than the fields read
  // here.
  r.Need(head.offset, 54, "the 'head' table");
  const std::uint16_t unitsPerEm = r.U16(head.offset + 18, "the 'head' table");
  if (unitsPerEm < 16 || unitsPerEm > 16384) throw Refused("units per em out of range");
  const std::uint16_t locaFormat = r.U16(head.offset + 50, "the 'head' table");
  if (locaFormat > 1) throw Refused("an unknown glyph location format");
  const std::uint16_t glyphs = r.U16(maxp.offset + 4, "the 'maxp' table");
  if (glyphs == 0) throw Refused("no glyphs");
  r.Need(hhea.offset, 36, "the 'hhea' table");
  const std::uint16_t metrics = r.U16(hhea.offset + 34, "the 'hhea' table");
  if (metrics == 0) throw Refused("no glyph metrics");
  r.Need(hmtx.offset, 4ull * metrics, "the glyph metrics");
  // Glyphs past the last full metric have only a 2-byte bearing. With 100 glyphs and 60 metrics
  // that is 240 bytes and then 80. The condition keeps the subtraction from going negative.
  if (glyphs > metrics) r.Need(hmtx.offset + 4ull * metrics, 2ull * (glyphs - metrics), "the glyph metrics");
  CheckCharacterMap(r, cmap);
  // Needs the glyph count, units per em and location format already checked above.
  CheckGlyphs(r, glyphs, unitsPerEm, loca, locaFormat, glyf);
  if (const Table kern = Find(r, "kern"); kern.found && kern.offset != 0) {
    r.Need(kern.offset, 12, "the 'kern' table");
    // Only the first subtable is looked at, and only when its coverage field is exactly 1; its
    // pairs take 6 bytes each.
    if (r.U16(kern.offset + 2, "the 'kern' table") >= 1 && r.U16(kern.offset + 8, "the 'kern' table") == 1)
      r.Need(kern.offset + 18, 6ull * r.U16(kern.offset + 10, "the 'kern' table"), "the kerning pairs");
  }
  if (const Table gpos = Find(r, "GPOS"); gpos.found && gpos.offset != 0) CheckPairAdjustments(r, gpos);
}

}  // namespace

std::string CheckTrueType(std::span<const std::uint8_t> file) {
  if (file.size() < 12) return "too short for a TrueType font";
  // The limit is the largest 32-bit signed int, the type stb_truetype keeps its table offsets in.
  if (file.size() > 0x7fffffff) return "too large for a TrueType font";
  try {
    Check(Reader(file));
    return "";
  } catch (const Refused& e) {
    // The text is copied into the returned string before the exception is destroyed.
    return e.what();
  }
}

}  // namespace hop
