// Trace: JSON Lines of what happened, one event per line, for scripted runs.
//
// Every line has "t" (unscaled seconds), "frame" and "ev", then its fields.
// A field is a number, a boolean, a text or a list of such values (where
// null stands for "nothing"). Nothing is formatted unless a sink or capture
// is set.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bl {

// One entry of a list field.
using TraceScalar = std::variant<std::nullptr_t, int64_t, double, bool, std::string>;

struct TraceField {
  using Value = std::variant<int64_t, double, bool, std::string, std::vector<TraceScalar>>;
  TraceField(std::string_view k, int v) : key(k), value(int64_t{v}) {}
  TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
  TraceField(std::string_view k, double v) : key(k), value(v) {}
  TraceField(std::string_view k, float v) : key(k), value(double{v}) {}
  TraceField(std::string_view k, bool v) : key(k), value(v) {}
  TraceField(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
  TraceField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
  TraceField(std::string_view k, const std::string& v) : key(k), value(v) {}
  TraceField(std::string_view k, std::vector<TraceScalar> v) : key(k), value(std::move(v)) {}
  std::string key;
  Value value;
};

class Trace {
 public:
  static bool Enabled();
  static void Emit(std::string_view ev, std::initializer_list<TraceField> fields = {});
  static void SetSink(std::function<void(const std::string& line)> sink);
  // Keeps lines in memory (tests).
  static void SetCapture(bool capture);
  static const std::vector<std::string>& Captured();
  static void Clear();
  // Objects whose path matches this glob report their active changes.
  static void SetActiveGlob(std::string glob);
  static bool WantsActive(std::string_view path);
  static bool HasActiveGlob();
  static std::string Escape(std::string_view s);
};

}  // namespace bl
