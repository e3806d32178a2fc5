// Browser backend of the settings store and the analytics sink: the page's
// localStorage. Settings keep the same one JSON record as the file backend,
// under the key "hoprace.settings"; an unreadable record is kept aside under
// "hoprace.settings.unreadable" (then "-2", "-3", ..., never over an earlier
// one, and read back to check it). Analytics events go to
// the console and to a JSON array under "hoprace.analytics", capped to the
// latest kKeptEvents so storage never fills up.
// Limitations: localStorage is per origin and can be disabled or full (a
// private window); then Store fails and the game plays on with what it has in
// memory. Depends on emscripten (EM_JS); browser or Node (no storage there:
// nothing is kept).
#pragma once
#include <optional>
#include <string>

#include "platform/storage/Analytics.h"
#include "platform/storage/Settings.h"

namespace hop {

class LocalStorageSettings : public SettingsBackend {
 public:
  static constexpr const char* kKey = "hoprace.settings";
  std::optional<std::string> Load() override;
  StoreResult Store(const std::string& record) override;
  StoreResult KeepAside(const std::string& record) override;
};

class LocalStorageAnalytics : public AnalyticsSink {
 public:
  static constexpr const char* kKey = "hoprace.analytics";
  static constexpr int kKeptEvents = 200;
  void Record(const AnalyticsEvent& event) override;
};

}  // namespace hop
