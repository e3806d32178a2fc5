/*
 * Finds a free numbered name by asking the file system about 000, 001 and so on.
 */
#include "game/common/AssetDatabaseHelper.h"

#include <cstdio>
#include <filesystem>

namespace hop {

std::string AssetDatabaseHelper::GetUniqueFileName(const std::string& folder, const std::string& name,
                                                   const std::string& extension, bool includeExtension) {
  // No upper bound: the first free number is the answer.
  for (unsigned long long n = 0;; ++n) {
    char number[32];
    std::snprintf(number, sizeof number, "%03llu", n);
    const std::string stem = name + number;
    // Nothing is created here, so a second call before the file is saved gives the same name.
    if (!std::filesystem::exists(std::filesystem::path(folder) / (stem + extension)))
      return includeExtension ? stem + extension : stem;
  }
}

}  // namespace hop
