// Log: one process-wide list of info, warning and error lines.
//
// The last lines (a short tail, up to 2000) stay in memory for tests to read
// back; errors are also written to stderr. Listeners (the trace writer) see
// every line as it is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static const std::vector<LogLine>& Lines();
  // True when a line of that level (any level when omitted) contains `part`.
  static bool Contains(std::string_view part);
  static bool Contains(LogLevel level, std::string_view part);
  static int Count(std::string_view part);
  static void Clear();

  // Errors go to stderr unless quiet (tests that expect errors keep output clean).
  static void SetQuiet(bool quiet);
  // Info lines go to stdout when set (the window build prints them).
  static void SetEcho(bool echo);

  using Listener = std::function<void(const LogLine&)>;
  static void SetListener(Listener listener);

  static const char* LevelName(LogLevel level);
};

}  // namespace bl
