#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// The page's side of these, in JavaScript: platform/web/js/.

// localStorage when the page has one and it can be used, else null.
extern "C" int hop_storage_available();

// The value's UTF-8 length, or -1 when the key is absent; the text waits in
// Module.hopStorageText for hop_storage_copy.
extern "C" int hop_storage_get(const char* key);

extern "C" void hop_storage_copy(char* buffer, int size);

extern "C" int hop_storage_set(const char* key, const char* value);

// Appends one event to the stored list (dropping the oldest beyond `keep`)
// and logs it to the console.
extern "C" void hop_analytics_record(const char* key, const char* line, int keep);

namespace hop {
namespace {

std::optional<std::string> Get(const std::string& key) {
  if (!hop_storage_available()) return std::nullopt;
  const int length = hop_storage_get(key.c_str());
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  hop_storage_copy(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool Set(const std::string& key, const std::string& value) {
  return hop_storage_available() && hop_storage_set(key.c_str(), value.c_str());
}

}  // namespace

std::optional<std::string> LocalStorageSettings::Load() { return Get(kKey); }

StoreResult LocalStorageSettings::Store(const std::string& record) {
  const std::string where = std::string("localStorage[\"") + kKey + "\"]";
  if (!hop_storage_available()) return {false, where + ": this page has no storage"};
  if (!Set(kKey, record))
    return {false, where + ": the browser refused the write (storage full or disabled)"};
  return {true, where};
}

StoreResult LocalStorageSettings::KeepAside(const std::string& record) {
  const std::string base = std::string(kKey) + ".unreadable";
  std::string aside = base;
  for (int n = 2; Get(aside); ++n) aside = base + "-" + std::to_string(n);
  const std::string where = "localStorage[\"" + aside + "\"]";
  if (!Set(aside, record) || Get(aside) != record)
    return {false, where + ": the browser refused the write (storage full or disabled)"};
  return {true, where};
}

void LocalStorageAnalytics::Record(const AnalyticsEvent& event) {
  const nlohmann::json line = {
      {"event", event.name}, {"time", Engine::Get().time()}, {"fields", event.fields}};
  hop_analytics_record(kKey, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
                       kKeptEvents);
}

}  // namespace hop
