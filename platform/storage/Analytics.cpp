/*
 * Passes named events to one process-wide sink, an in-memory list until Use installs another. The
 * file sink turns an event into a JSON line stamped with the engine's time, renames a file that
 * line would overfill, then appends through a descriptor opened afresh. Reading back takes the
 * renamed file first, which keeps the order of writing.
 */
#include "platform/storage/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/text/Unicode.h"

namespace hop {
namespace {
std::unique_ptr<AnalyticsSink> gSink = std::make_unique<MemoryAnalytics>();

// Appends `line` to the file; the reason when that failed (and the file was
// brought back to its length before), or nothing.
std::optional<std::string> Append(const std::string& path, std::string line) {
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot open it: ") + std::strerror(errno);
  struct stat st;
  // The length to return to after a failed append; -1 when it is unknown, which skips both the
  // newline check and the truncation.
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  // After a line cut short the next one starts on a line of its own.
  if (before > 0) {
    // Starts as a newline so that a failed read adds nothing. After a file ending in `{"a":1` the
    // new line gets a leading newline and stays parsable.
    char last = '\n';
    if (::pread(fd, &last, 1, before - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
  }
  std::size_t done = 0;
  int error = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // No torn line left behind.
  const bool takenBack = !error || done == 0 || (before >= 0 && ::ftruncate(fd, before) == 0);
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) return std::nullopt;
  std::string why = std::string("cannot append to it: ") + std::strerror(error);
  if (!takenBack) why += " (the part written could not be taken back)";
  return why;
}
}  // namespace

FileAnalytics::FileAnalytics(std::string folder) : path_(std::move(folder) + "/analytics.jsonl") {}

void FileAnalytics::Record(const AnalyticsEvent& event) {
  const nlohmann::json entry = {
      {"event", event.name}, {"time", Engine::Get().time()}, {"fields", event.fields}};
  // The dump escapes newlines inside texts, so an entry never spans two lines; the default handler
  // would throw on invalid UTF-8.
  const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  struct stat st;
  // With the limit at 1048576, a 1048500-byte file and a 100-byte line make 1048600 and roll over;
  // an exact fit does not.
  if (::stat(path_.c_str(), &st) == 0 && static_cast<std::uintmax_t>(st.st_size) + line.size() > kRollBytes) {
    if (::rename(path_.c_str(), olderPath().c_str()) != 0) {
      const std::string why = std::strerror(errno);
      Log::Error("Analytics: " + path_ + " could not be rolled over to " + olderPath() + ": " + why);
    }
  }
  const auto failure = Append(path_, line);
  if (!failure) {
    // A success forgets the reason, so the same failure is logged again if it returns.
    lastFailure_.clear();
    return;
  }
  // Each new reason once: a full disk would otherwise fill the log too.
  if (*failure != lastFailure_) Log::Error("Analytics: " + path_ + ": " + *failure + "; the event is lost");
  lastFailure_ = *failure;
}

std::vector<nlohmann::json> FileAnalytics::ReadLines(const std::string& folder) {
  FileAnalytics files(folder);
  std::vector<nlohmann::json> lines;
  for (const std::string& path : {files.olderPath(), files.path()}) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      try {
        nlohmann::json parsed = nlohmann::json::parse(Unicode::ToValidUtf8(line));
        if (parsed.is_object()) lines.push_back(std::move(parsed));
      } catch (const nlohmann::json::parse_error&) {
        // A line cut short: skipped.
      }
    }
  }
  return lines;
}

// Destroys the previous sink; `sink` must not be null, since Record calls through it unchecked.
void Analytics::Use(std::unique_ptr<AnalyticsSink> sink) { gSink = std::move(sink); }
void Analytics::Record(const std::string& name, nlohmann::json fields) {
  gSink->Record({name, std::move(fields)});
}

}  // namespace hop
