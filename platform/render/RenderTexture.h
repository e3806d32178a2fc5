// An offscreen image a camera draws into: a size, a colour format and a depth
// buffer size. Creating it reserves it on the graphics device; its pixels are
// a shared CPU Texture, allocated only when something reads or writes them,
// so a headless run that never draws never pays for a large target.
// Cameras, materials and global properties refer to it through handles; the
// component that creates one owns it.
#pragma once
#include <optional>

#include "platform/core/Handle.h"
#include "platform/render/Texture.h"

namespace hop {

class RenderTexture : public Tracked {
 public:
  // A size below 1 throws ArgumentOutOfRangeError.
  RenderTexture(int width, int height, int depthBits = 0, TextureFormat format = TextureFormat::RGBA32);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }
  TextureFormat Format() const { return format_; }

  // Reserves the texture on the graphics device; true once it is created.
  bool Create();
  bool IsCreated() const { return created_; }
  // Gives the device memory and the pixels back; Create makes it again.
  void Release();

  // The pixels (creating the texture first when needed).
  Texture& pixels();

  // The render texture pixel reads and full-screen copies work on; none
  // means the screen.
  static Handle<RenderTexture> active();
  static void SetActive(Handle<RenderTexture> texture);

 private:
  int width_;
  int height_;
  int depthBits_;
  TextureFormat format_;
  bool created_ = false;
  std::optional<Texture> pixels_;
};

}  // namespace hop
