#include "platform/core/Log.h"

#include <cstdio>

#include "platform/text/Unicode.h"

namespace hop::Log {
namespace {
constexpr std::size_t kMaxLines = 4000;
std::deque<LogLine> gLines;
std::size_t gErrors = 0;
bool gEcho = true;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Write(LogLevel level, std::string_view raw) {
  if (level == LogLevel::Error) ++gErrors;
  // A line can echo outside bytes (a path, a file's content): it is kept as
  // valid UTF-8 so that every reader, the JSON report among them, can use it.
  const std::string text = Unicode::IsValidUtf8(raw) ? std::string(raw) : Unicode::ToValidUtf8(raw);
  gLines.push_back({level, text});
  if (gLines.size() > kMaxLines) gLines.pop_front();
  if (gEcho) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::deque<LogLine>& Lines() { return gLines; }
std::size_t ErrorCount() { return gErrors; }
std::deque<std::string> LinesOf(LogLevel level) {
  std::deque<std::string> out;
  for (const auto& line : gLines)
    if (line.level == level) out.push_back(line.text);
  return out;
}
void Clear() {
  gLines.clear();
  gErrors = 0;
}
void SetEcho(bool echo) { gEcho = echo; }
}  // namespace hop::Log
