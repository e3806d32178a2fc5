// The analytics sink: named events with fields. Desktop and headless append
// one JSON line per event to analytics.jsonl in the data folder; tests keep
// them in memory.
#pragma once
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

class FileAnalytics : public AnalyticsSink {
 public:
  explicit FileAnalytics(std::string folder);
  void Record(const AnalyticsEvent& event) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

namespace Analytics {
void Use(std::unique_ptr<AnalyticsSink> sink);
void Record(const std::string& name, nlohmann::json fields = nlohmann::json::object());
}  // namespace Analytics

}  // namespace hop
