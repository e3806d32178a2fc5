// The engine's log: info, warning and error lines go to standard error (the
// console in a browser) and to a bounded in-memory list that tests and the
// headless report read back. Every kept line is valid UTF-8 (bytes that
// are not become U+FFFD).
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hop {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Recent lines, oldest first (at most a few thousand are kept).
const std::deque<LogLine>& Lines();
// Error lines written since the last Clear (not bounded by the kept lines).
std::size_t ErrorCount();
// Lines of one level among the kept ones.
std::deque<std::string> LinesOf(LogLevel level);
void Clear();
// Standard error output on or off (tests turn it off to stay quiet).
void SetEcho(bool echo);
}  // namespace Log

}  // namespace hop
