// Settings and analytics as files in a data folder (settings.json,
// analytics.jsonl): the storage of the desktop and headless backends.
#pragma once
#include <string>

namespace hop {

// Points settings and analytics at the data folder ("" = the user's, see
// DataFolder).
void UseDataFolder(const std::string& folder);

}  // namespace hop
