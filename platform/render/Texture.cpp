#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/core/Errors.h"

// The stb headers are third-party C; keep their warnings out of our build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
// PNG alone: the game's pictures are PNG files, and the other decoders are
// more code that a damaged file could reach.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace hop {
namespace {

constexpr int kChannels = 4;

// Clamping first keeps the result within a byte. 0.5 gives 127.5, stored as 128, and a byte passed
// through ToChannel and back comes out unchanged.
std::uint8_t ToByte(float c) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}
float ToChannel(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

void CheckSize(int width, int height) {
  if (width < 0 || height < 0)
    throw ArgumentOutOfRangeError("texture size " + std::to_string(width) + " x " + std::to_string(height));
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format) : format_(format) { Resize(width, height); }

void Texture::Resize(int width, int height) {
  // Checked before any member changes, so a negative size leaves the texture as it was. Zero is
  // allowed and gives an empty texture.
  CheckSize(width, height);
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels, 0);
  Clear();
}

void Texture::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  // Starts at byte 3, the first pixel's alpha, and steps from pixel to pixel.
  if (format_ == TextureFormat::RGB24)
    for (std::size_t i = 3; i < pixels_.size(); i += kChannels) pixels_[i] = 255;
}

// Gives the offset of a pixel's red byte; the other channels follow it. In a texture 4 wide, (2,
// 1) is (1 * 4 + 2) * 4 = 24.
std::size_t Texture::IndexOf(int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_)
    throw IndexOutOfRangeError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
                               std::to_string(width_) + " x " + std::to_string(height_) + " texture '" +
                               name + "'");
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
         kChannels;
}

Color Texture::GetPixel(int x, int y) const {
  const std::uint8_t* p = &pixels_[IndexOf(x, y)];
  return {ToChannel(p[0]), ToChannel(p[1]), ToChannel(p[2]), ToChannel(p[3])};
}

void Texture::SetPixel(int x, int y, const Color& color) {
  std::uint8_t* p = &pixels_[IndexOf(x, y)];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  // The colour's own alpha is dropped for RGB24, so it cannot break the opaque rule.
  p[3] = format_ == TextureFormat::RGB24 ? 255 : ToByte(color.a);
}

std::vector<Color> Texture::GetPixels() const {
  std::vector<Color> colors;
  colors.reserve(pixels_.size() / kChannels);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) colors.push_back(GetPixel(x, y));
  return colors;
}

void Texture::SetPixels(std::span<const Color> colors) {
  // Checked before the first write, so a wrong count changes no pixel.
  if (colors.size() != pixels_.size() / kChannels)
    throw ArgumentOutOfRangeError(std::to_string(colors.size()) + " colours for a " + std::to_string(width_) +
                                  " x " + std::to_string(height_) + " texture");
  std::size_t i = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[i++]);
}

namespace {
// Whether the PNG's chunks all lie within the bytes, up to its end chunk,
// with no empty data chunk. The decoder sizes its buffer from a data chunk's
// stated length before it finds the bytes missing (a few bytes could ask for
// 2 GB), and an empty first data chunk makes it copy from a null buffer.
bool ChunksWithin(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  for (std::size_t at = 8; bytes.size() - at >= 12;) {
    const std::uint32_t length = static_cast<std::uint32_t>(bytes[at]) << 24 |
                                 static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                 static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length > bytes.size() - at - 12) return false;
    const std::uint8_t* type = bytes.data() + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    if (std::memcmp(type, "IDAT", 4) == 0 && length == 0) return false;
    at += 12 + length;
  }
  return false;
}
}  // namespace

bool Texture::LoadImage(std::span<const std::uint8_t> bytes) {
  int width = 0, height = 0, fileChannels = 0;
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) || !ChunksWithin(bytes))
    return false;
  // The size the header asks for is checked before anything is decoded: a
  // few bytes can ask for gigabytes.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &fileChannels) ||
      width <= 0 || height <= 0 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxImagePixels)
    return false;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> image(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &fileChannels,
                            kChannels),
      &stbi_image_free);
  if (!image) return false;
  Resize(width, height);
  // Image files store the top row first; ours is at the bottom.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(height - 1 - y) * rowBytes],
                image.get() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  if (format_ == TextureFormat::RGB24)
    for (std::size_t i = 3; i < pixels_.size(); i += kChannels) pixels_[i] = 255;
  return true;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
  // RGB24 leaves out the alpha byte: a 2 x 2 texture passes on 12 bytes instead of 16.
  const int channels = format_ == TextureFormat::RGB24 ? 3 : kChannels;
  // Top row first, as image files store it.
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * channels);
  for (int y = height_ - 1; y >= 0; --y)
    for (int x = 0; x < width_; ++x)
      for (int c = 0; c < channels; ++c) rows.push_back(pixels_[IndexOf(x, y) + static_cast<std::size_t>(c)]);
  std::vector<std::uint8_t> png;
  // The encoder hands over its output through this callback; the context pointer is the png
  // vector. It captures nothing, so it can be passed as a plain C function pointer.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // The last argument is the bytes per row; rows holds no padding, so it is width times channels.
  if (!stbi_write_png_to_func(append, &png, width_, height_, channels, rows.data(), width_ * channels))
    throw std::runtime_error("PNG encoding failed for texture '" + name + "'");
  return png;
}

}  // namespace hop
