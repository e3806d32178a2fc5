// Saves textures as PNG files and loads PNG files as textures.
// Synchronous file-system work: for tools and start-up, not the frame loop.
#pragma once
#include <optional>
#include <string>

#include "platform/render/Texture.h"

namespace hop {

class FileHelper {
 public:
  // Writes the texture as a PNG file at path, creating missing folders and
  // replacing an existing file. A path without a folder part returns false and
  // writes nothing. File-system failures throw and leave no partial file: the
  // bytes go to a temporary file beside the target, renamed over it at the end.
  static bool SaveAsPNG(const Texture& texture, const std::string& path);
  // The PNG image at path as a texture, or nothing when no file is there.
  // A file that cannot be read (a folder, a FIFO, one too large) or whose
  // bytes are no readable PNG gives nothing and a warning naming it.
  static std::optional<Texture> LoadTextureFromPNG(const std::string& path);
};

}  // namespace hop
