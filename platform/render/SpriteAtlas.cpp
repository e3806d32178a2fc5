/*
 * Packs sprite images into one growing pixel sheet, left to right on shelves. Find answers from
 * the entry cache, or decodes the PNG, turns its rows top first and hands them to Add. Add merges
 * in the border settings, takes a cell from Reserve, writes premultiplied pixels, has Shrink
 * refresh the smaller levels and only then raises the version that tells a backend to upload
 * again. Cells are never moved or freed, so a stored position stays good as the sheet grows.
 */
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"

namespace hop {

namespace {
// The height starts at 256 and doubles, so it can reach this limit exactly; the full-size level
// then takes 1024 * 4096 * 4 bytes, 16 MiB.
constexpr int kMaxHeight = 4096;
// Transparent pixels between cells: a whole texel even at the smallest
// level, so filtering never reaches a neighbour.
constexpr int kGap = SpriteAtlas::kCellAlign;

// Rounds a non-negative value up to the cell grid: 58 gives 65 / 8 * 8 = 64, and 64 stays 64.
int AlignUp(int v) {
  return (v + SpriteAtlas::kCellAlign - 1) / SpriteAtlas::kCellAlign * SpriteAtlas::kCellAlign;
}
}  // namespace

SpriteAtlas& SpriteAtlas::Default() {
  static SpriteAtlas atlas;
  return atlas;
}

void SpriteAtlas::ReadSlicing() {
  // Set before loading, so a failed load is not tried again for every sprite added.
  slicingRead_ = true;
  Json json;
  try {
    json = Resources::LoadJson("Sprites");
  } catch (const ContentError& e) {
    Log::Warning(std::string("sprites: ") + e.what());
    return;
  }
  for (const auto& [name, value] : json.items()) {
    // Caught per sprite: a bad one is left out, also from Listed, and the rest still load.
    try {
      Entry e;
      const JsonFields f(value, Resources::PathOf("Sprites") + ": " + name);
      std::vector<float> border;
      f.Maybe("border", border);
      // A border without exactly four numbers is ignored and stays zero, which means unsliced.
      if (border.size() == 4) std::copy(border.begin(), border.end(), e.border);
      f.Maybe("scale", e.borderScale);
      slicing_[name] = e;
    } catch (const ContentError& e) {
      Log::Warning(e.what());
    }
  }
}

bool SpriteAtlas::Reserve(int width, int height, int& x, int& y) {
  // Tested before the shelf moves: with a gap of 8 on both sides, the widest sprite that fits is
  // 1008 pixels.
  if (kGap + width + kGap > kWidth) return false;
  // shelfX_ is where the shelf's last cell ends, shelfY_ where its cells start.
  x = AlignUp(shelfX_ + kGap);
  if (x + width + kGap > kWidth) {
    // A shelf at 8 whose tallest cell is 50 is followed by one at AlignUp(66) = 72.
    shelfY_ = AlignUp(shelfY_ + shelfHeight_ + kGap);
    shelfHeight_ = 0;
    x = kGap;
  }
  y = shelfY_;
  // A tall sprite may need several doublings: 600 high at y = 8 needs 616, so 256 grows to 512,
  // then 1024. The width is fixed, so resizing only appends transparent rows.
  while (y + height + kGap > height_) {
    if (height_ * 2 > kMaxHeight) return false;
    height_ *= 2;
    pixels_.resize(static_cast<std::size_t>(kWidth) * height_ * 4, 0);
  }
  shelfX_ = x + width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const SpriteAtlas::Entry& SpriteAtlas::Add(const std::string& name, int width, int height,
                                           const std::vector<std::uint8_t>& rgba) {
  if (!slicingRead_) ReadSlicing();
  Entry e;
  if (const auto s = slicing_.find(name); s != slicing_.end()) e = s->second;
  if (width > 0 && height > 0 && rgba.size() >= static_cast<std::size_t>(width) * height * 4 &&
      Reserve(width, height, e.x, e.y)) {
    e.found = true;
    e.width = width;
    e.height = height;
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const std::uint8_t* from = &rgba[(static_cast<std::size_t>(row) * width + col) * 4];
        std::uint8_t* to = &pixels_[(static_cast<std::size_t>(e.y + row) * kWidth + e.x + col) * 4];
        // Premultiplied and rounded to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Shrink
        // relies on this, as plain averages would let the colour of transparent pixels bleed in.
        for (int c = 0; c < 3; ++c) to[c] = static_cast<std::uint8_t>((from[c] * from[3] + 127) / 255);
        to[3] = from[3];
      }
    Shrink(e);
    ++version_;
  } else {
    Log::Warning("sprites: no room in the atlas for " + name);
  }
  // A failure is stored too, with found false, so Find does not load it again.
  return entries_[name] = e;
}

void SpriteAtlas::Shrink(const Entry& cell) {
  // Levels must go in ascending order, since each reads the one before.
  for (int level = 1; level < kMipLevels; ++level) {
    std::vector<std::uint8_t>& out = smaller_[level - 1];
    const std::vector<std::uint8_t>& in = this->level(level - 1);
    const int width = kWidth >> level, inWidth = kWidth >> (level - 1);
    out.resize(static_cast<std::size_t>(width) * (height_ >> level) * 4, 0);
    // The cell's texels at this level: a cell starts on a whole texel of
    // every level, and the gap after it holds nothing of another.
    const int size = 1 << level;
    // The end rounds up to take in a partly covered texel: x = 8, width 50 at level 3 covers
    // texels 1 to 7, and the next cell, at 72, starts at texel 9.
    for (int y = cell.y / size; y < (cell.y + cell.height + size - 1) / size; ++y)
      for (int x = cell.x / size; x < (cell.x + cell.width + size - 1) / size; ++x)
        for (int c = 0; c < 4; ++c) {
          const auto at = [&](int dx, int dy) {
            return in[(static_cast<std::size_t>(2 * y + dy) * inWidth + 2 * x + dx) * 4 + c];
          };
          out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
              static_cast<std::uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
        }
  }
}

void SpriteAtlas::Preload() {
  const std::vector<std::string> names = Listed();
  for (const std::string& name : names) Find(name);
}

const std::vector<std::string>& SpriteAtlas::Listed() {
  if (!slicingRead_) ReadSlicing();
  // Entries are only added to slicing_, so differing sizes are enough to show a stale list.
  // Sorting gives the fixed order that the warm-up in GlInterface steps through by index.
  if (listed_.size() != slicing_.size()) {
    listed_.clear();
    for (const auto& [name, entry] : slicing_) listed_.push_back(name);
    std::sort(listed_.begin(), listed_.end());
  }
  return listed_;
}

const SpriteAtlas::Entry& SpriteAtlas::Find(const std::string& name) {
  if (const auto found = entries_.find(name); found != entries_.end()) return found->second;
  if (name.empty()) return entries_[name];
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Resources::LoadBytes(name, "png");
  } catch (const ContentError& e) {
    Log::Warning(std::string("sprites: ") + e.what());
    return entries_[name];
  }
  // A default texture is RGBA32, so the file's alpha survives; RGB24 would set it to 255.
  Texture image;
  if (!image.LoadImage(std::span<const std::uint8_t>(bytes))) {
    Log::Warning("sprites: " + Resources::PathOf(name, "png") + " is not a readable image");
    return entries_[name];
  }
  // The texture keeps rows from the bottom; the atlas from the top.
  const int w = image.Width(), h = image.Height();
  const auto data = image.Data();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row)
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(row) * w * 4, w * 4,
                rgba.begin() + static_cast<std::ptrdiff_t>(h - 1 - row) * w * 4);
  return Add(name, w, h, rgba);
}

}  // namespace hop
