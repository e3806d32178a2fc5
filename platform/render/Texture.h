// A texture held in memory: a name, a size and 8-bit RGBA pixels, row after
// row with row 0 at the bottom. It reads and writes pixels as colours and
// decodes (PNG, JPEG) and encodes (PNG) image files. An RGB24 texture has no
// alpha: its pixels read back with alpha 1 and it encodes without an alpha
// channel.
//
// Texture.cpp holds the one copy of the stb_image and stb_image_write
// implementations; elsewhere include those headers without their
// implementation macros.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/maths/Math.h"

namespace hop {

enum class TextureFormat { RGBA32, RGB24 };

class Texture {
 public:
  std::string name;

  Texture() = default;
  // A texture of the given size with every pixel transparent black (opaque
  // black for RGB24). A negative size throws ArgumentOutOfRangeError.
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }

  // Pixel access by column x and row y (row 0 at the bottom); outside the
  // texture throws IndexOutOfRangeError. Channels are stored as
  // round(clamp(c, 0, 1) * 255).
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // All pixels, row after row from the bottom. SetPixels needs exactly
  // Width() * Height() colours.
  std::vector<Color> GetPixels() const;
  void SetPixels(std::span<const Color> colors);

  // The raw RGBA8 bytes, row after row from the bottom.
  std::span<const std::uint8_t> Data() const { return pixels_; }

  // New size; the pixels are cleared as in the constructor.
  void Resize(int width, int height);

  // Decodes a PNG image into this texture, taking its size and pixels. Bytes
  // that are not a readable PNG, or one of more than kMaxImagePixels (or
  // wider or taller than 8192), return false and leave the texture unchanged.
  static constexpr std::uint64_t kMaxImagePixels = 4096 * 4096;
  bool LoadImage(std::span<const std::uint8_t> bytes);
  // The texture as PNG file bytes (RGB for RGB24, RGBA otherwise).
  std::vector<std::uint8_t> EncodeToPNG() const;

 private:
  std::size_t IndexOf(int x, int y) const;
  void Clear();

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace hop
