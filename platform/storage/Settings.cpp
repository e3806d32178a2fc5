#include "platform/storage/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace hop {
namespace fs = std::filesystem;

namespace {
using Value = std::variant<std::string, float>;
std::map<std::string, Value> gValues;
std::unique_ptr<SettingsBackend> gBackend = std::make_unique<MemorySettings>();

std::string Serialise() {
  nlohmann::json record = nlohmann::json::object();
  for (auto& [key, value] : gValues) {
    if (auto* s = std::get_if<std::string>(&value))
      record[key] = *s;
    else
      record[key] = std::get<float>(value);
  }
  return record.dump();
}
}  // namespace

FileSettings::FileSettings(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/settings.json") {}

std::optional<std::string> FileSettings::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileSettings::Store(const std::string& record) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string temp = path_ + ".tmp";
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(record.data(), 1, record.size(), f) == record.size();
    bool flushed = std::fflush(f) == 0;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    flushed = flushed && fsync(fileno(f)) == 0;
#endif
    std::fclose(f);
    if (!written || !flushed) {
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path_, ec);
  return !ec;
}

std::string FileSettings::KeepAside(const std::string& record) {
  std::string aside = path_ + ".unreadable";
  for (int n = 1; fs::exists(aside); ++n) aside = path_ + ".unreadable-" + std::to_string(n);
  std::ofstream(aside, std::ios::binary) << record;
  return aside;
}

void Settings::Use(std::unique_ptr<SettingsBackend> backend) {
  gBackend = std::move(backend);
  gValues.clear();
  const auto record = gBackend->Load();
  if (!record) return;
  try {
    const auto parsed = nlohmann::json::parse(*record);
    if (!parsed.is_object()) throw std::runtime_error("the record is not a JSON object");
    for (auto& [key, value] : parsed.items()) {
      if (value.is_string())
        gValues[key] = value.get<std::string>();
      else if (value.is_number())
        gValues[key] = value.get<float>();
      else
        Log::Warning("Settings: key '" + key + "' holds neither a text nor a number and is ignored");
    }
  } catch (const std::exception& e) {
    gValues.clear();
    const std::string where = gBackend->KeepAside(*record);
    Log::Warning("Settings could not be read (" + std::string(e.what()) + "); kept aside at " + where +
                 ", starting with empty settings");
  }
}

bool Settings::HasKey(const std::string& key) { return gValues.count(key) > 0; }
void Settings::DeleteKey(const std::string& key) {
  if (gValues.erase(key)) Save();
}
void Settings::DeleteAll() {
  gValues.clear();
  Save();
}

std::optional<float> Settings::FindFloat(const std::string& key) {
  auto it = gValues.find(key);
  if (it == gValues.end()) return std::nullopt;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return std::nullopt;
}
std::optional<std::string> Settings::FindString(const std::string& key) {
  auto it = gValues.find(key);
  if (it == gValues.end()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}
std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  return FindString(key).value_or(fallback);
}
float Settings::GetFloat(const std::string& key, float fallback) { return FindFloat(key).value_or(fallback); }

void Settings::SetString(const std::string& key, const std::string& value) {
  gValues[key] = value;
  Save();
}
void Settings::SetFloat(const std::string& key, float value) {
  gValues[key] = value;
  Save();
}

bool Settings::Save() {
  if (gBackend->Store(Serialise())) return true;
  Log::Error("Settings could not be saved");
  return false;
}

std::string DataFolder(const std::string& given) {
  std::string folder = given;
  if (folder.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      folder = std::string(xdg) + "/hoprace";
    else if (const char* home = std::getenv("HOME"); home && *home)
      folder = std::string(home) + "/.local/share/hoprace";
    else
      folder = "hoprace-data";
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

}  // namespace hop
