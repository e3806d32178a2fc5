/*
 * Turns a texture into a PNG on disk by way of a temporary file and a rename, and reads an image
 * file back whole before decoding it. Absence and undecodable bytes come back as an empty result,
 * while failures to open, read or write are thrown.
 */
#include "game/common/FileHelper.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace hop {
namespace fs = std::filesystem;

bool FileHelper::SaveAsPNG(const Texture& texture, const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.parent_path();
  // A bare name such as "shot.png" has an empty parent path and stops here, before anything is
  // encoded.
  if (folder.empty()) return false;
  fs::create_directories(folder);
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();

  fs::path temporary = target;
  // "a/b.png" becomes "a/b.png.part": staying in the same folder keeps the rename within one file
  // system.
  temporary += ".part";
  try {
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot open '" + temporary.string() + "' for writing");
      out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      // Flushing first lets the check below see a full disk; the destructor would swallow that
      // error.
      out.flush();
      if (!out) throw std::runtime_error("cannot write '" + temporary.string() + "'");
    }
    fs::rename(temporary, target);
  } catch (...) {
    // The non-throwing overload keeps a failed clean-up from replacing the original exception.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
  return true;
}

std::optional<Texture> FileHelper::LoadTextureFromPNG(const std::string& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return std::nullopt;
  if (fs::is_directory(path, error)) {
    Log::Warning("'" + path + "' is a folder, not an image file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open '" + path + "' for reading");
  std::vector<std::uint8_t> bytes;
  char block[64 * 1024];
  // The last short read fails yet still delivers bytes, hence the gcount test: 100,000 bytes
  // arrive as 65,536 and then 34,464.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.insert(bytes.end(), block, block + in.gcount());
  if (in.bad()) throw std::runtime_error("cannot read '" + path + "'");
  // Bytes that decode to no image give no texture, rather than a blank one
  // that looks like a success.
  Texture texture(2, 2);
  if (!texture.LoadImage(bytes)) {
    Log::Warning("'" + path + "' is not a PNG or JPEG image");
    return std::nullopt;
  }
  return texture;
}

}  // namespace hop
