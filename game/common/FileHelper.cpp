/*
 * Moves images between memory and disk. Saving encodes first and touches the target only through a
 * final rename, and its file-system failures reach the caller as exceptions. Loading turns the
 * failures it expects into an empty result.
 */
#include "game/common/FileHelper.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace hop {
namespace fs = std::filesystem;

bool FileHelper::SaveAsPNG(const Texture& texture, const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.parent_path();
  // A bare name such as "shot.png" has an empty parent path and stops here, before anything is
  // created.
  if (folder.empty()) return false;
  fs::create_directories(folder);
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();

  fs::path temporary = target;
  temporary += ".part";
  try {
    {
      // The inner block closes the stream before the rename, since some platforms refuse to rename
      // an open file.
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot open '" + temporary.string() + "' for writing");
      out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      // Buffered bytes may fail only when pushed out, so the flush comes before the check that
      // allows the rename.
      out.flush();
      if (!out) throw std::runtime_error("cannot write '" + temporary.string() + "'");
    }
    fs::rename(temporary, target);
  } catch (...) {
    // The error_code overload keeps a failed removal from throwing in place of the original
    // exception.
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
  // Read as content is: a FIFO or device is refused, not waited on.
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Resources::ReadFileBytes(path);
  } catch (const ContentError& e) {
    Log::Warning(std::string("not an image file: ") + e.what());
    return std::nullopt;
  }
  // Bytes that decode to no image give no texture, rather than a blank one
  // that looks like a success.
  Texture texture(2, 2);
  if (!texture.LoadImage(bytes)) {
    Log::Warning("'" + path + "' is not a readable PNG image");
    return std::nullopt;
  }
  return texture;
}

}  // namespace hop
