// The analytics sink: named events with fields. Desktop and headless append
// one JSON line per event to analytics.jsonl in the data folder; tests keep
// them in memory.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hop {

struct AnalyticsEvent {
  std::string name;
  nlohmann::json fields;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Record(const AnalyticsEvent& event) = 0;
};

class MemoryAnalytics : public AnalyticsSink {
 public:
  std::vector<AnalyticsEvent> events;
  void Record(const AnalyticsEvent& event) override { events.push_back(event); }
};

// analytics.jsonl in a folder. A line that cannot be written whole is taken
// back and the failure logged with the path and the system's reason. When the
// file would pass kRollBytes it becomes analytics.jsonl.1 (replacing the one
// before) and a new file starts, so the folder holds at most two of them.
class FileAnalytics : public AnalyticsSink {
 public:
  static constexpr std::uintmax_t kRollBytes = 1024 * 1024;
  explicit FileAnalytics(std::string folder);
  void Record(const AnalyticsEvent& event) override;
  const std::string& path() const { return path_; }
  // The older file's path.
  std::string olderPath() const { return path_ + ".1"; }
  // The lines kept in a folder, oldest first (the older file, then the
  // current one), as JSON objects; a line that does not parse (one cut short
  // by a crash or a full disk) is skipped.
  static std::vector<nlohmann::json> ReadLines(const std::string& folder);

 private:
  std::string path_;
  std::string lastFailure_;
};

namespace Analytics {
void Use(std::unique_ptr<AnalyticsSink> sink);
void Record(const std::string& name, nlohmann::json fields = nlohmann::json::object());
}  // namespace Analytics

}  // namespace hop
