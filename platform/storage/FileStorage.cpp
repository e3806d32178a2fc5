/*
 * Resolves the folder once, then installs the file backends for settings and analytics on that
 * same directory.
 */
#include "platform/storage/FileStorage.h"

#include <memory>

#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"

namespace hop {

void UseDataFolder(const std::string& folder) {
  const std::string dir = DataFolder(folder);
  Settings::Use(std::make_unique<FileSettings>(dir));
  Analytics::Use(std::make_unique<FileAnalytics>(dir));
}

}  // namespace hop
