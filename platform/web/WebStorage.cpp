#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hop {
namespace {

// The JavaScript bodies below are not C++: keep the formatter out of them.
// clang-format off

// localStorage when the page has one and it can be used, else null.
EM_JS(int, hop_storage_available, (), {
  try {
    return typeof localStorage !== "undefined" && localStorage !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// Values go through Module.hopStorageText (js/StorageText.js), which turns
// bytes into a string and back exactly: NUL, lone surrogates and damaged
// bytes included.

// The value's length in bytes, or -1 when the key is absent; the bytes wait
// in Module.hopStorageBytes for hop_storage_copy.
EM_JS(int, hop_storage_get, (const char* key), {
  try {
    var text = localStorage.getItem(UTF8ToString(key));
    if (text === null) return -1;
    Module.hopStorageBytes = Module.hopStorageText.toBytes(text);
    return Module.hopStorageBytes.length;
  } catch (e) {
    return -1;
  }
});

EM_JS(void, hop_storage_copy, (char* buffer, int size), {
  HEAPU8.set(Module.hopStorageBytes.subarray(0, size), buffer);
  Module.hopStorageBytes = null;
});

EM_JS(int, hop_storage_set, (const char* key, const char* value, int size), {
  try {
    localStorage.setItem(UTF8ToString(key), Module.hopStorageText.fromBytes(HEAPU8.subarray(value, value + size)));
    return 1;
  } catch (e) {
    return 0;
  }
});

// Appends one event to the stored list (dropping the oldest beyond `keep`)
// and logs it to the console.
EM_JS(void, hop_analytics_record, (const char* key, const char* line, int keep), {
  var text = UTF8ToString(line);
  console.log("analytics: " + text);
  try {
    if (typeof localStorage === "undefined" || localStorage === null) return;
    var name = UTF8ToString(key);
    var list;
    try {
      list = JSON.parse(localStorage.getItem(name) || "[]");
    } catch (e) {
      list = [];
    }
    if (!Array.isArray(list)) list = [];
    list.push(JSON.parse(text));
    if (list.length > keep) list = list.slice(list.length - keep);
    localStorage.setItem(name, JSON.stringify(list));
  } catch (e) {
    console.warn("analytics: could not keep the event: " + e);
  }
});
// clang-format on

std::optional<std::string> Get(const std::string& key) {
  if (!hop_storage_available()) return std::nullopt;
  const int length = hop_storage_get(key.c_str());
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  hop_storage_copy(text.data(), length);
  return text;
}

bool Set(const std::string& key, const std::string& value) {
  return hop_storage_available() &&
         hop_storage_set(key.c_str(), value.data(), static_cast<int>(value.size()));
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
