// The persistent settings store: strings and floats by key.
//
// Where the values live is the backend's business: a file in the data
// folder (desktop, headless), localStorage (browser) or memory (tests).
// Every change is written through at once, so nothing set is lost if the
// game stops later. A write that fails is logged with its place and reason,
// leaves the last good record in place and is tried again at the next
// change; `saved()` tells whether what the game holds is what is stored, so
// the game can tell the player.
//
// Every stored text is valid UTF-8 (outside bytes that are not become
// U+FFFD) and every stored number is finite, so a record can always be
// written and read back.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hop {

// What a write did. On success `detail` says where the text went; on failure
// it says what failed, with the place and the system's reason.
struct StoreResult {
  bool ok = false;
  std::string detail;
};

class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // The stored record, or nothing when there is none (or none that can be
  // read: the backend logs why).
  virtual std::optional<std::string> Load() = 0;
  // The stored record as it stands, without any repair or log (for reports).
  virtual std::optional<std::string> Peek() { return Load(); }
  // Replaces the stored record; on failure the previous one stays.
  virtual StoreResult Store(const std::string& record) = 0;
  // Keeps an unreadable record aside, beside any kept earlier (never over
  // one), and checks it reads back; `detail` is where, for the log.
  virtual StoreResult KeepAside(const std::string& record) = 0;
};

// In memory only (tests). `failing` makes every write fail, as a full disk would.
class MemorySettings : public SettingsBackend {
 public:
  std::optional<std::string> record;
  std::vector<std::string> aside;
  bool failing = false;
  std::optional<std::string> Load() override { return record; }
  StoreResult Store(const std::string& r) override {
    if (failing) return {false, "memory: no space left"};
    record = r;
    return {true, "memory"};
  }
  StoreResult KeepAside(const std::string& r) override {
    if (failing) return {false, "memory: no space left"};
    aside.push_back(r);
    return {true, "memory #" + std::to_string(aside.size())};
  }
};

// settings.json in a folder. Writes go to a temporary file of this process's
// own, which is flushed to the disk and renamed over the record (then the
// folder is flushed too), so a crash or a second game mid-save keeps a whole
// record. Only a regular file of at most kMaxBytes is read; a FIFO, a device
// or a folder in its place is refused, and a file too large or unreadable is
// moved aside rather than overwritten. On a full disk the folder's analytics
// files are removed, the older first, and the save tried again after each.
class FileSettings : public SettingsBackend {
 public:
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  explicit FileSettings(std::string folder);
  std::optional<std::string> Load() override;
  std::optional<std::string> Peek() override;
  StoreResult Store(const std::string& record) override;
  StoreResult KeepAside(const std::string& record) override;
  const std::string& path() const { return path_; }

 private:
  // The file's text; nothing with `problem` empty when there is no file,
  // nothing with `problem` set when it cannot be used; `refused` tells a file
  // that is not a regular one.
  std::optional<std::string> Read(std::string& problem, bool& refused) const;
  // Removes temporary files of saves whose process was killed mid-save.
  void RemoveStrayTemporaries() const;
  // One attempt at Store; `error` is the errno of a failed write.
  StoreResult StoreOnce(const std::string& record, int& error);
  std::string folder_;
  std::string path_;
  // Set when the file could be neither read nor moved aside: writing over it
  // would lose it, so nothing is written this run.
  std::string keepOff_;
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
// The stored value as JSON text, whatever its type (a value of another type
// than text or number is kept as it was read).
std::optional<std::string> FindJson(const std::string& key);
// Texts are stored as valid UTF-8 (a warning when bytes had to be replaced).
void SetString(const std::string& key, const std::string& value);
// A number that is not finite is refused with an error and not stored.
void SetFloat(const std::string& key, float value);
// Writes the store now (changes are also written as they happen).
bool Save();
// Whether the last write succeeded, so what the game holds is stored.
bool saved();
// The text under `key` in the record as it is stored now (read again from
// the backend), or nothing.
std::optional<std::string> StoredString(const std::string& key);
// When this run's record could not be parsed: the text under `key` if the
// damaged record still holds it whole, so an intact value can be restored.
std::optional<std::string> RecoverString(const std::string& key);
}  // namespace Settings

// The data folder: the given one, else $XDG_DATA_HOME/hoprace, else
// ~/.local/share/hoprace. Created when missing.
std::string DataFolder(const std::string& given = "");

}  // namespace hop
