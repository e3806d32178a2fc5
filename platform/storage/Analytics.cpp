#include "platform/storage/Analytics.h"

#include <fstream>

#include "platform/core/Engine.h"

namespace hop {
namespace {
std::unique_ptr<AnalyticsSink> gSink = std::make_unique<MemoryAnalytics>();
}

FileAnalytics::FileAnalytics(std::string folder) : path_(std::move(folder) + "/analytics.jsonl") {}

void FileAnalytics::Record(const AnalyticsEvent& event) {
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  nlohmann::json line = {{"event", event.name}, {"time", Engine::Get().time()}, {"fields", event.fields}};
  out << line.dump() << '\n';
  if (!out) Log::Error("Analytics: could not append to " + path_);
}

void Analytics::Use(std::unique_ptr<AnalyticsSink> sink) { gSink = std::move(sink); }
void Analytics::Record(const std::string& name, nlohmann::json fields) {
  gSink->Record({name, std::move(fields)});
}

}  // namespace hop
