/*
 * Checks how Texture rounds colours to bytes, which positions and sizes it refuses, and that a
 * failed image load leaves it as it was.
 */
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hop
