// The pictures of image elements, packed into one RGBA atlas so the whole
// interface draws from one texture. A sprite named "UI/Coin" is the PNG file
// content/UI/Coin.png, loaded on first use. content/Sprites.json may give a
// sprite a nine-slice border (pixels kept unstretched at each edge, left,
// bottom, right, top) and a scale (canvas units per sprite pixel for those
// borders): {"UI/ButtonPlay": {"border": [40, 40, 40, 40], "scale": 1}}.
// Sprites.json lists every sprite (with {} when it has nothing to say).
// A sprite whose file is missing or unreadable is logged once and draws as
// its tint alone.
//
// Pixels are kept premultiplied by their alpha, rows from the top; a drawing
// backend uploads the atlas whenever version() changes, with its kMipLevels
// levels of halved copies (made here, a cell at a time, as sprites are
// added), so a picture drawn well under its size is averaged rather than
// sampled (no shimmer, no jagged edges). Every cell
// starts on a multiple of kCellAlign pixels, with at least kCellAlign
// transparent pixels between cells: at every level a cell's texels and the
// filter's reach beyond them hold no pixel of another cell.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/maths/Math.h"

namespace hop {

class SpriteAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kMipLevels = 4;  // the full size and three halvings: to an eighth
  static constexpr int kCellAlign = 1 << (kMipLevels - 1);

  struct Entry {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;  // the cell in the atlas, y down from the top
    float border[4] = {0, 0, 0, 0};           // left, bottom, right, top, in sprite pixels
    float borderScale = 1;                    // canvas units per border pixel
    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
  };

  // The atlas the renderers share, reading content on first use.
  static SpriteAtlas& Default();

  // The sprite's place in the atlas, loading it the first time it is asked for.
  const Entry& Find(const std::string& name);
  // Loads every sprite content/Sprites.json lists, so none first loads (and
  // re-uploads the atlas) in the middle of a race.
  void Preload();
  // The names content/Sprites.json lists, in order.
  const std::vector<std::string>& Listed();
  // Adds (or replaces) a sprite from RGBA8 pixels, rows from the top.
  const Entry& Add(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba);

  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Level `level` of the atlas (0 its pixels; each further level half as
  // wide and high, each texel the mean of four of the level before).
  const std::vector<std::uint8_t>& level(int level) const {
    return level > 0 ? smaller_[level - 1] : pixels_;
  }
  int version() const { return version_; }

 private:
  void ReadSlicing();
  bool Reserve(int width, int height, int& x, int& y);
  // Makes the smaller levels' texels over a cell (and their sizes whole).
  void Shrink(const Entry& cell);

  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, Entry> slicing_;  // border and scale by name, from content
  std::vector<std::string> listed_;
  bool slicingRead_ = false;
  std::vector<std::uint8_t> pixels_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * 256 * 4, 0);
  int height_ = 256;
  std::vector<std::uint8_t> smaller_[kMipLevels - 1];
  int shelfX_ = 0, shelfY_ = kCellAlign, shelfHeight_ = 0;
  int version_ = 0;
};

}  // namespace hop
