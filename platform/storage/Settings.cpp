#include "platform/storage/Settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/Analytics.h"
#include "platform/text/Unicode.h"

namespace hop {
namespace fs = std::filesystem;

namespace {
using Value = std::variant<std::string, float, nlohmann::json>;
std::map<std::string, Value> gValues;
std::unique_ptr<SettingsBackend> gBackend = std::make_unique<MemorySettings>();
// Whether the last write succeeded, and the reason of the last failure (each
// new reason is logged once, not at every save).
bool gSaved = true;
std::string gLastFailure;
// This run's record when it could not be parsed: kept for RecoverString, and
// waiting to be kept aside when that failed at launch.
std::optional<std::string> gDamaged;
bool gDamagedKept = true;

std::string Serialise() {
  nlohmann::json record = nlohmann::json::object();
  for (auto& [key, value] : gValues) {
    if (auto* s = std::get_if<std::string>(&value))
      record[key] = *s;
    else if (auto* f = std::get_if<float>(&value))
      record[key] = *f;
    else
      record[key] = std::get<nlohmann::json>(value);
  }
  // Texts are valid UTF-8 when stored; replacing keeps a dump from ever throwing.
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Reason(int error) { return std::strerror(error); }

// "what: the system's reason", for the errno value `error` captured right
// after the failing call.
std::string Because(int error, const std::string& what) { return what + ": " + Reason(error); }

// Writes all of `text` to a descriptor; false with errno set on failure.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads at most `limit` + 1 bytes, so a caller can tell a file too large.
bool ReadUpTo(int fd, std::size_t limit, std::string& text) {
  char block[64 * 1024];
  while (text.size() <= limit) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes a folder's entries (a rename or a new file) to the disk. Some file
// systems cannot flush a folder (EINVAL); that is not a failure.
bool SyncFolder(const std::string& folder, std::string& why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    why = Because(e, "cannot open the folder " + folder + " to flush it");
    return false;
  }
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const int e = errno;
  if (!ok) why = Because(e, "flushing the folder " + folder);
  ::close(fd);
  return ok;
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Moves `from` to the first free name of `base`, `base`-1, `base`-2, ...
// without replacing anything there; the name taken, or nothing (errno set).
std::optional<std::string> MoveToFreeName(const std::string& from, const std::string& base) {
  for (int n = 0; n < 10000; ++n) {
    const std::string to = n == 0 ? base : base + "-" + std::to_string(n);
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return to;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: a rename after checking the name is free.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) continue;
    if (::rename(from.c_str(), to.c_str()) == 0) return to;
    return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

// The text under `key` if `damaged` still holds `"key": "..."` whole.
std::optional<std::string> FindWholeString(const std::string& damaged, const std::string& key) {
  const std::string quoted = "\"" + key + "\"";
  std::optional<std::string> found;
  for (std::size_t at = damaged.find(quoted); at != std::string::npos; at = damaged.find(quoted, at + 1)) {
    std::size_t i = at + quoted.size();
    auto skipSpace = [&] {
      while (i < damaged.size() &&
             (damaged[i] == ' ' || damaged[i] == '\t' || damaged[i] == '\n' || damaged[i] == '\r'))
        ++i;
    };
    skipSpace();
    if (i >= damaged.size() || damaged[i] != ':') continue;
    ++i;
    skipSpace();
    if (i >= damaged.size() || damaged[i] != '"') continue;
    const std::size_t start = i++;
    while (i < damaged.size() && damaged[i] != '"') i += damaged[i] == '\\' ? 2 : 1;
    if (i >= damaged.size()) continue;
    try {
      const auto value = nlohmann::json::parse(damaged.substr(start, i - start + 1));
      if (value.is_string()) found = value.get<std::string>();
    } catch (const std::exception&) {
    }
  }
  return found;
}
// The whole top-level values of a record that does not parse (cut short, or
// damaged somewhere): each "key": value pair whose value is complete is read
// on its own; a damaged stretch is skipped to the next pair.
std::vector<std::pair<std::string, nlohmann::json>> WholeValues(const std::string& text) {
  std::vector<std::pair<std::string, nlohmann::json>> found;
  std::size_t i = text.find('{');
  if (i == std::string::npos) return found;
  ++i;
  auto skipSpace = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  };
  // The end of the string starting at `at` (one past its closing quote), or npos.
  auto stringEnd = [&](std::size_t at) -> std::size_t {
    for (std::size_t k = at + 1; k < text.size(); k += text[k] == '\\' ? 2 : 1)
      if (text[k] == '"') return k + 1;
    return std::string::npos;
  };
  // The end of the value starting at `at`, or npos when it is cut short.
  auto valueEnd = [&](std::size_t at) -> std::size_t {
    if (text[at] == '"') return stringEnd(at);
    if (text[at] == '{' || text[at] == '[') {
      int depth = 0;
      for (std::size_t k = at; k < text.size();) {
        if (text[k] == '"') {
          k = stringEnd(k);
          if (k == std::string::npos) return k;
          continue;
        }
        if (text[k] == '{' || text[k] == '[') ++depth;
        if ((text[k] == '}' || text[k] == ']') && --depth == 0) return k + 1;
        ++k;
      }
      return std::string::npos;
    }
    std::size_t k = at;
    while (k < text.size() && text[k] != ',' && text[k] != '}' && text[k] != ' ' && text[k] != '\n') ++k;
    return k < text.size() ? k : std::string::npos;  // a number at the very end may be cut
  };
  // Skips to just after the next comma outside strings at this level.
  auto skipPair = [&] {
    int depth = 0;
    while (i < text.size()) {
      if (text[i] == '"') {
        const std::size_t end = stringEnd(i);
        i = end == std::string::npos ? text.size() : end;
        continue;
      }
      if (text[i] == '{' || text[i] == '[') ++depth;
      if (text[i] == '}' || text[i] == ']') --depth;
      if (text[i] == ',' && depth <= 0) {
        ++i;
        return;
      }
      ++i;
    }
  };
  while (i < text.size()) {
    skipSpace();
    if (i >= text.size() || text[i] != '"') {
      skipPair();
      continue;
    }
    const std::size_t keyEnd = stringEnd(i);
    if (keyEnd == std::string::npos) break;
    const std::size_t keyStart = i;
    i = keyEnd;
    skipSpace();
    if (i >= text.size() || text[i] != ':') {
      skipPair();
      continue;
    }
    ++i;
    skipSpace();
    if (i >= text.size()) break;
    const std::size_t end = valueEnd(i);
    if (end == std::string::npos) break;  // cut short here: nothing after it is whole
    try {
      const std::string value = text.substr(i, end - i);
      if (!Resources::NestedTooDeep(value, Resources::kMaxJsonDepth)) {
        auto key = nlohmann::json::parse(text.substr(keyStart, keyEnd - keyStart));
        found.emplace_back(key.get<std::string>(), nlohmann::json::parse(value));
      }
    } catch (const std::exception&) {
    }
    i = end;
    skipPair();
  }
  return found;
}

// The record parsed, refused before parsing when larger than settings ever
// take or nested deeper than content may be: copying, saving and parsing a
// value all recurse over its nesting, so a deep one would overflow the stack.
nlohmann::json ParseRecord(const std::string& record) {
  if (record.size() > FileSettings::kMaxBytes)
    throw std::runtime_error("the record holds " + std::to_string(record.size()) +
                             " bytes, more than settings ever take (1 MiB)");
  if (const auto at = Resources::NestedTooDeep(record, Resources::kMaxJsonDepth))
    throw std::runtime_error("the record is nested deeper than " + std::to_string(Resources::kMaxJsonDepth) +
                             " levels (at byte " + std::to_string(*at) + ")");
  return nlohmann::json::parse(record);
}
}  // namespace

FileSettings::FileSettings(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/settings.json") {}

std::optional<std::string> FileSettings::Read(std::string& problem, bool& refused) const {
  problem.clear();
  refused = false;
  // Never blocks: a FIFO in the file's place opens at once and is refused below.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    if (e != ENOENT) problem = Because(e, "cannot be opened");
    return std::nullopt;  // ENOENT: the first launch
  }
  std::string text;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    problem = Because(errno, "cannot be examined");
  } else if (!S_ISREG(st.st_mode)) {
    problem = std::string("is ") + KindOf(st.st_mode) + ", not a settings file";
    refused = true;
  } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxBytes) {
    problem = "holds " + std::to_string(st.st_size) + " bytes, more than settings ever take (1 MiB)";
  } else if (!ReadUpTo(fd, kMaxBytes, text)) {
    problem = Because(errno, "cannot be read");
  } else if (text.size() > kMaxBytes) {
    problem = "holds more than settings ever take (1 MiB)";
  }
  ::close(fd);
  if (!problem.empty()) return std::nullopt;
  return text;
}

void FileSettings::RemoveStrayTemporaries() const {
  const std::string prefix = fs::path(path_).filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // Only a save whose process has ended left it: a running game's is its own.
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code gone;
    if (it->is_regular_file(gone) && fs::remove(it->path(), gone))
      Log::Info("Settings: removed " + it->path().string() + ", left by a save that was cut off");
  }
}

std::optional<std::string> FileSettings::Peek() {
  std::string problem;
  bool refused = false;
  return Read(problem, refused);
}

std::optional<std::string> FileSettings::Load() {
  keepOff_.clear();
  RemoveStrayTemporaries();
  std::string problem;
  bool refused = false;
  auto text = Read(problem, refused);
  if (problem.empty()) return text;
  if (refused) {
    Log::Error("Settings: " + path_ + " " + problem +
               "; it is not read, the settings start empty and the next save replaces it");
    return std::nullopt;
  }
  // A file that is there but cannot be used is moved aside whole, never written over.
  if (auto aside = MoveToFreeName(path_, path_ + ".unreadable")) {
    Log::Warning("Settings: " + path_ + " " + problem + "; moved aside to " + *aside +
                 ", starting with empty settings");
  } else {
    const int e = errno;
    keepOff_ = path_ + " " + problem + " and could not be moved aside (" + Reason(e) +
               "), so it is not written over";
    Log::Error("Settings: " + keepOff_ + "; nothing is saved this run");
  }
  return std::nullopt;
}

StoreResult FileSettings::Store(const std::string& record) {
  if (!keepOff_.empty()) return {false, keepOff_};
  int error = 0;
  StoreResult result = StoreOnce(record, error);
  // The profile matters more than analytics: when the disk is full, the
  // older analytics file goes first, then the current one, and the save is
  // tried again after each.
  const FileAnalytics analytics(folder_);
  for (const std::string& file : {analytics.olderPath(), analytics.path()}) {
    if (result.ok || (error != ENOSPC && error != EDQUOT)) break;
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) continue;
    if (::unlink(file.c_str()) != 0) continue;
    Log::Warning("Settings: the disk is full; " + file + " was removed to make room for the settings");
    result = StoreOnce(record, error);
  }
  return result;
}

StoreResult FileSettings::StoreOnce(const std::string& record, int& error) {
  error = 0;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return {false, "cannot create the folder " + folder_ + ": " + ec.message()};
  // A name of this process's own: two games on one folder never write into
  // each other's temporary file.
  const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = errno;
    return {false, Because(error, "cannot create " + temp)};
  }
  std::string failed;
  auto fail = [&](const std::string& what) {
    error = errno;
    failed = Because(error, what);
  };
  if (!WriteAll(fd, record))
    fail("writing " + temp);
  else if (::fsync(fd) != 0)
    fail("flushing " + temp);
  if (::close(fd) != 0 && failed.empty()) fail("closing " + temp);
  if (failed.empty() && ::rename(temp.c_str(), path_.c_str()) != 0) fail("renaming " + temp + " to " + path_);
  if (!failed.empty()) {
    ::unlink(temp.c_str());
    return {false, failed};
  }
  std::string why;
  if (!SyncFolder(folder_, why)) return {false, why};
  return {true, path_};
}

StoreResult FileSettings::KeepAside(const std::string& record) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  for (int n = 0; n < 10000; ++n) {
    const std::string aside =
        path_ + (n == 0 ? std::string(".unreadable") : ".unreadable-" + std::to_string(n));
    // Created only when the name is free: an earlier copy is never overwritten.
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {false, Because(errno, "cannot create " + aside)};
    std::string failed;
    if (!WriteAll(fd, record))
      failed = Because(errno, "writing " + aside);
    else if (::fsync(fd) != 0)
      failed = Because(errno, "flushing " + aside);
    if (::close(fd) != 0 && failed.empty()) failed = Because(errno, "closing " + aside);
    if (failed.empty()) {
      // The copy counts only once it reads back the same.
      std::string back;
      const int in = ::open(aside.c_str(), O_RDONLY | O_CLOEXEC);
      const bool read = in >= 0 && ReadUpTo(in, record.size(), back);
      if (in >= 0) ::close(in);
      if (!read || back != record) failed = aside + " does not read back as written";
    }
    std::string why;
    if (failed.empty() && !SyncFolder(folder_, why)) failed = why;
    if (!failed.empty()) {
      ::unlink(aside.c_str());
      return {false, failed};
    }
    return {true, aside};
  }
  return {false, "no free name for another copy beside " + path_};
}

namespace {
// Keeps one value read from the record: a text, a number a float holds, or
// anything else as it stands for its reader.
void Keep(const std::string& key, const nlohmann::json& value) {
  if (value.is_string()) {
    gValues[key] = value.get<std::string>();
  } else if (value.is_number()) {
    const double number = value.get<double>();
    if (std::isfinite(number) && std::fabs(number) <= FLT_MAX) {
      gValues[key] = static_cast<float>(number);
    } else {
      // Kept as it stands, so saving loses nothing, but not read as a number.
      gValues[key] = value;
      Log::Warning("Settings: key '" + key + "' holds a number too large to use; it is kept but not read");
    }
  } else {
    gValues[key] = value;
  }
}
}  // namespace

void Settings::Use(std::unique_ptr<SettingsBackend> backend) {
  gBackend = std::move(backend);
  gValues.clear();
  gSaved = true;
  gLastFailure.clear();
  gDamaged.reset();
  gDamagedKept = true;
  const auto loaded = gBackend->Load();
  if (!loaded) return;
  const std::string record = Unicode::FromOutside(*loaded, "The settings record");
  try {
    const auto parsed = ParseRecord(record);
    if (!parsed.is_object()) throw std::runtime_error("the record is not a JSON object");
    for (auto& [key, value] : parsed.items()) Keep(key, value);
  } catch (const std::exception& e) {
    gValues.clear();
    gDamaged = *loaded;
    const StoreResult aside = gBackend->KeepAside(*loaded);
    gDamagedKept = aside.ok;
    if (aside.ok) {
      Log::Warning("Settings could not be read (" + std::string(e.what()) + "); kept aside at " +
                   aside.detail + ", starting with the values still whole in it");
    } else {
      gSaved = false;
      Log::Error("Settings could not be read (" + std::string(e.what()) + ") nor kept aside (" +
                 aside.detail +
                 "); starting with the values still whole in it, and the record is not written over until a "
                 "copy is kept");
    }
    // Every value still whole in the damaged record comes back, not only the profile.
    const std::vector<std::pair<std::string, nlohmann::json>> whole =
        record.size() <= FileSettings::kMaxBytes ? WholeValues(record)
                                                 : std::vector<std::pair<std::string, nlohmann::json>>{};
    for (const auto& [key, value] : whole) Keep(key, value);
    if (!whole.empty())
      Log::Warning("Settings: " + std::to_string(whole.size()) +
                   " values were restored from the damaged record");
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
std::optional<std::string> Settings::FindJson(const std::string& key) {
  auto it = gValues.find(key);
  if (it == gValues.end()) return std::nullopt;
  return std::visit(
      [](const auto& v) {
        return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      },
      it->second);
}
std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  return FindString(key).value_or(fallback);
}
float Settings::GetFloat(const std::string& key, float fallback) { return FindFloat(key).value_or(fallback); }

void Settings::SetString(const std::string& key, const std::string& value) {
  gValues[key] = Unicode::FromOutside(value, "The value for setting '" + key + "'");
  Save();
}
void Settings::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("Settings: '" + key + "' cannot be set to " + std::to_string(value) +
               ", which is not a finite number; the value is not stored");
    return;
  }
  gValues[key] = value;
  Save();
}

bool Settings::Save() {
  if (!gDamagedKept) {
    // The unreadable record is still where the new one would go: a copy first.
    const StoreResult aside = gBackend->KeepAside(*gDamaged);
    if (!aside.ok) {
      gSaved = false;
      if (aside.detail != gLastFailure)
        Log::Error("Settings not saved: the unreadable record is not kept aside yet (" + aside.detail +
                   "); trying again at the next change");
      gLastFailure = aside.detail;
      return false;
    }
    gDamagedKept = true;
    Log::Warning("Settings: the unreadable record is now kept aside at " + aside.detail);
  }
  const StoreResult result = gBackend->Store(Serialise());
  if (result.ok) {
    if (!gSaved) Log::Info("Settings saved again to " + result.detail);
    gSaved = true;
    gLastFailure.clear();
    return true;
  }
  gSaved = false;
  // A new reason is logged; the same one again at every change would only repeat it.
  if (result.detail != gLastFailure)
    Log::Error("Settings could not be saved: " + result.detail +
               "; the last saved record is kept and saving is tried again at the next change");
  gLastFailure = result.detail;
  return false;
}

bool Settings::saved() { return gSaved; }

std::optional<std::string> Settings::StoredString(const std::string& key) {
  const auto record = gBackend->Peek();
  if (!record) return std::nullopt;
  try {
    const auto parsed = ParseRecord(Unicode::ToValidUtf8(*record));
    if (parsed.is_object() && parsed.contains(key) && parsed[key].is_string())
      return parsed[key].get<std::string>();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::optional<std::string> Settings::RecoverString(const std::string& key) {
  if (!gDamaged) return std::nullopt;
  return FindWholeString(Unicode::ToValidUtf8(*gDamaged), key);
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
