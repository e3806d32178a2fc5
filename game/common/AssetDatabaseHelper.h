// File-name helpers for saving numbered files (screenshots, captures) into a
// folder, and the asset-saving entry point, which does nothing in a game build.
#pragma once
#include <string>

namespace hop {

class AssetDatabaseHelper {
 public:
  // name + the first free number as three or more digits + extension
  // ("shot000.png", "shot001.png", ...); without the extension when
  // includeExtension is false. extension includes its dot.
  static std::string GetUniqueFileName(const std::string& folder, const std::string& name,
                                       const std::string& extension, bool includeExtension);
  // Saving assets needs the editor's asset database; a game build has none,
  // so this does nothing and answers empty text.
  template <class Asset>
  static std::string SaveAsset(const Asset&, const std::string&, const std::string&, const std::string&) {
    return {};
  }
};

}  // namespace hop
