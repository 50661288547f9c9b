/*
 * Holds the process's log lines in one static state and passes each new line on as it arrives.
 * Info, Warning and Error all go through Write, which stores the line, prints it to a stream if
 * its level and the two flags call for it, and then hands it to the listener. The queries scan
 * whatever is still stored, so a line trimmed from the front no longer counts.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace bl {

namespace {
struct LogState {
  std::vector<LogLine> lines;
  Log::Listener listener;
  bool quiet = false;
  bool echo = false;
};
LogState& State() {
  static LogState s;
  return s;
}
// Only a tail stays in memory, so a long run does not grow: every line has
// already gone to its listener (the trace) and errors to stderr.
constexpr size_t kMaxLines = 2000;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // At 2000 lines the oldest 1000 go in one erase, so the cost of shifting the rest comes once per
  // thousand writes, not on each.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back({level, std::string(text)});
  // With quiet set, an error falls through to the echo branch and can still reach stdout.
  if (level == LogLevel::Error && !s.quiet) {
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
  } else if (s.echo) {
    std::fprintf(stdout, "%s: %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (s.listener) s.listener(s.lines.back());
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view part) {
  for (const LogLine& l : State().lines)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}
bool Log::Contains(LogLevel level, std::string_view part) {
  for (const LogLine& l : State().lines)
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}
int Log::Count(std::string_view part) {
  int n = 0;
  for (const LogLine& l : State().lines)
    if (l.text.find(part) != std::string::npos) ++n;
  return n;
}
void Log::Clear() { State().lines.clear(); }
void Log::SetQuiet(bool quiet) { State().quiet = quiet; }
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetListener(Listener listener) { State().listener = std::move(listener); }
const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace bl
