// The persistent settings store: strings and floats by key.
//
// Where the values live is the backend's business: a file in the data
// folder (desktop, headless), localStorage (browser) or memory (tests).
// Every change is written through at once, so nothing set is lost if the
// game stops later.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace hop {

class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // The stored record, or nothing when there is none yet.
  virtual std::optional<std::string> Load() = 0;
  // Replaces the stored record; false when it could not be written.
  virtual bool Store(const std::string& record) = 0;
  // Keeps an unreadable record aside; returns where, for the log.
  virtual std::string KeepAside(const std::string& record) = 0;
};

// In memory only (tests).
class MemorySettings : public SettingsBackend {
 public:
  std::optional<std::string> record;
  std::optional<std::string> aside;
  std::optional<std::string> Load() override { return record; }
  bool Store(const std::string& r) override {
    record = r;
    return true;
  }
  std::string KeepAside(const std::string& r) override {
    aside = r;
    return "memory";
  }
};

// settings.json in a folder, replaced atomically (temporary file, flush,
// rename), so a crash mid-save keeps the previous record.
class FileSettings : public SettingsBackend {
 public:
  explicit FileSettings(std::string folder);
  std::optional<std::string> Load() override;
  bool Store(const std::string& record) override;
  std::string KeepAside(const std::string& record) override;
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

namespace Settings {
// Switches to a backend and reads its record. A record that cannot be
// parsed is kept aside and the store starts empty, with a warning.
void Use(std::unique_ptr<SettingsBackend> backend);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
std::string GetString(const std::string& key, const std::string& fallback = "");
float GetFloat(const std::string& key, float fallback = 0);
// The stored value only when it is a number.
std::optional<float> FindFloat(const std::string& key);
// The stored value only when it is a text.
std::optional<std::string> FindString(const std::string& key);
void SetString(const std::string& key, const std::string& value);
void SetFloat(const std::string& key, float value);
// Writes the store now (changes are also written as they happen).
bool Save();
}  // namespace Settings

// The data folder: the given one, else $XDG_DATA_HOME/hoprace, else
// ~/.local/share/hoprace. Created when missing.
std::string DataFolder(const std::string& given = "");

}  // namespace hop
