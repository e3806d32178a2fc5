/*
 * Checks that a RenderTexture has its size and format before it has pixels, refuses sizes below
 * one, and is known as the active one only through a handle.
 */
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/render/RenderTexture.h"

namespace hop {
namespace {

TEST(RenderTextureTest, SizeFormatAndPixelsMadeOnDemand) {
  RenderTexture rt(4096, 2048, 16);
  EXPECT_EQ(rt.Width(), 4096);
  EXPECT_EQ(rt.Height(), 2048);
  EXPECT_EQ(rt.DepthBits(), 16);
  EXPECT_EQ(rt.Format(), TextureFormat::RGBA32);
  EXPECT_FALSE(rt.IsCreated());
  EXPECT_TRUE(rt.Create());
  EXPECT_TRUE(rt.IsCreated());
  rt.Release();
  EXPECT_FALSE(rt.IsCreated());

  RenderTexture small(3, 2);
  // Asking for pixels() creates them, so no Create call comes first.
  small.pixels().SetPixel(2, 1, Color{1, 0, 0, 1});
  EXPECT_TRUE(small.IsCreated());
  EXPECT_EQ(small.pixels().Width(), 3);
  EXPECT_EQ(small.pixels().GetPixel(2, 1), (Color{1, 0, 0, 1}));
}

TEST(RenderTextureTest, SizeBelowOneThrows) {
  EXPECT_THROW(RenderTexture(0, 4), ArgumentOutOfRangeError);
  EXPECT_THROW(RenderTexture(4, -1), ArgumentOutOfRangeError);
}

TEST(RenderTextureTest, ActiveIsAHandle) {
  {
    RenderTexture rt(2, 2);
    // The texture dies with this scope while still active, so a plain pointer kept here would
    // dangle.
    RenderTexture::SetActive(rt);
    EXPECT_EQ(RenderTexture::active().Raw(), &rt);
  }
  EXPECT_FALSE(RenderTexture::active()) << "a destroyed texture is no longer active";
}

}  // namespace
}  // namespace hop
