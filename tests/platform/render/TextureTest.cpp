#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/render/Texture.h"

namespace hop {
namespace {

TEST(Texture, PixelsAreStoredAsBytesAndChecked) {
  Texture t(2, 3);
  EXPECT_EQ(t.GetPixel(1, 2), (Color{0, 0, 0, 0}));
  // Channels are clamped to 0..1 and rounded to the nearest byte: 0.5 * 255 = 127.5 becomes 128,
  // and 63.75 becomes 64.
  t.SetPixel(1, 2, {2, -1, 0.5f, 0.25f});
  EXPECT_EQ(t.GetPixel(1, 2), (Color{1, 0, 128 / 255.0f, 64 / 255.0f}));
  // Rows follow each other from y = 0 with four bytes a pixel, so blue of (1, 2) is byte 22.
  EXPECT_EQ(t.Data()[(2 * 2 + 1) * 4 + 2], 128);
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 3}, {0, -1}}) {
    EXPECT_THROW(t.GetPixel(x, y), IndexOutOfRangeError);
    EXPECT_THROW(t.SetPixel(x, y, {}), IndexOutOfRangeError);
  }
  // Five colours do not fill 2 * 3 pixels.
  EXPECT_THROW(t.SetPixels(std::vector<Color>(5)), ArgumentOutOfRangeError);
  EXPECT_THROW(Texture(-1, 2), ArgumentOutOfRangeError);
  t.Resize(4, 1);
  EXPECT_EQ(t.GetPixels(), std::vector<Color>(4, Color{0, 0, 0, 0}));
}

TEST(Texture, RGB24HasNoAlpha) {
  Texture t(1, 1, TextureFormat::RGB24);
  EXPECT_EQ(t.GetPixel(0, 0), (Color{0, 0, 0, 1}));
  // The alpha of 0.2 has nowhere to go, so it reads back as 1, also after a trip through PNG.
  t.SetPixel(0, 0, {1, 0, 0, 0.2f});
  EXPECT_EQ(t.GetPixel(0, 0), (Color{1, 0, 0, 1}));
  Texture decoded;
  ASSERT_TRUE(decoded.LoadImage(t.EncodeToPNG()));
  EXPECT_EQ(decoded.GetPixel(0, 0), (Color{1, 0, 0, 1}));
}

TEST(Texture, LoadImageRejectsNonImagesAndKeepsTheTexture) {
  Texture t(2, 2);
  t.SetPixel(0, 0, {1, 1, 1, 1});
  const std::vector<std::uint8_t> junk{0x89, 'P', 'N', 'G', 0, 1, 2};
  EXPECT_FALSE(t.LoadImage(junk));
  EXPECT_EQ(t.Width(), 2);
  EXPECT_EQ(t.GetPixel(0, 0), (Color{1, 1, 1, 1}));
}

// A PNG signature and header chunk asking for `width` x `height`, then
// nothing: only the header is there to read.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
  for (std::uint8_t b : {8, 6, 0, 0, 0}) png.push_back(b);  // 8-bit RGBA
  for (int i = 0; i < 4; ++i) png.push_back(0);             // CRC (not checked)
  return png;
}

TEST(Texture, OnlyPngsOfBoundedSizeAreDecoded) {
  Texture t(1, 1);
  // 5,000 x 5,000 fits each side's cap but not the pixel cap; 20,000 neither.
  EXPECT_FALSE(t.LoadImage(PngHeader(5000, 5000)));
  EXPECT_FALSE(t.LoadImage(PngHeader(20000, 20000)));
  EXPECT_EQ(t.Width(), 1);
  // Formats other than PNG are not decoded: a small JPEG and a GIF signature.
  const std::vector<std::uint8_t> jpeg{0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F',  0,
                                       1,    1,    0,    0,    1, 0,  1,   0,   0,   0xff, 0xd9};
  const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
  EXPECT_FALSE(t.LoadImage(jpeg));
  EXPECT_FALSE(t.LoadImage(gif));
  // A PNG within the caps still reads.
  Texture small(3, 2);
  const std::vector<std::uint8_t> png = small.EncodeToPNG();
  EXPECT_TRUE(t.LoadImage(png));
  EXPECT_EQ(t.Width(), 3);
  // A data chunk that says it holds 2 GB, and an empty one before the data.
  std::vector<std::uint8_t> huge = PngHeader(1, 1);
  for (int b : {0x7f, 0xff, 0, 0, 0x49, 0x44, 0x41, 0x54})
    huge.push_back(static_cast<std::uint8_t>(b));  // IDAT
  huge.resize(huge.size() + 16, 0);
  EXPECT_FALSE(t.LoadImage(huge));
  std::vector<std::uint8_t> empty = png;
  const std::uint8_t emptyChunk[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
  empty.insert(empty.begin() + 33, std::begin(emptyChunk), std::end(emptyChunk));  // after the header
  EXPECT_FALSE(t.LoadImage(empty));
}

}  // namespace
}  // namespace hop
