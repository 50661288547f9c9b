/*
 * Turns events into one-line JSON objects stamped with unscaled time and frame number, then hands
 * each line to the capture buffer, the sink or both. The settings and captured lines belong to the
 * process, not to a Runtime, so they outlast one and stay until changed or cleared.
 */
#include "engine/core/trace.h"

#include <fnmatch.h>

#include <cmath>
#include <cstdio>

#include "engine/core/runtime.h"

namespace bl {

namespace {
struct TraceState {
  std::function<void(const std::string&)> sink;
  bool capture = false;
  std::vector<std::string> lines;
  std::string activeGlob;
};
TraceState& State() {
  static TraceState s;
  return s;
}
void Append(std::string& out, std::nullptr_t) { out += "null"; }
void Append(std::string& out, int64_t v) { out += std::to_string(v); }
void Append(std::string& out, bool v) { out += v ? "true" : "false"; }
void Append(std::string& out, const std::string& v) { out += "\"" + Trace::Escape(v) + "\""; }
void Append(std::string& out, double v) {
  // JSON has no NaN or infinity, so they are written as null.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  // Nine significant digits are enough to restore a float exactly: 0.1f widened to double prints
  // as 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", v);
  out += buf;
}
void Append(std::string& out, const std::vector<TraceScalar>& list) {
  out += "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ",";
    std::visit([&out](const auto& v) { Append(out, v); }, list[i]);
  }
  out += "]";
}
}  // namespace

std::string Trace::Escape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  // Reading bytes as unsigned keeps UTF-8 intact: where char is signed, a byte of 0x80 or above
  // would be negative and fall into the control branch below 0x20.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

bool Trace::Enabled() { return State().sink || State().capture; }

void Trace::Emit(std::string_view ev, std::initializer_list<TraceField> fields) {
  TraceState& s = State();
  // Leaves before any formatting, so an event nobody listens to costs little.
  if (!s.sink && !s.capture) return;
  double t = 0;
  int64_t frame = 0;
  // Events may be emitted with no Runtime alive; they carry time 0 and frame 0.
  if (Runtime::Exists()) {
    t = Runtime::Current().time.unscaledTime;
    frame = Runtime::Current().time.frameCount;
  }
  std::string line = "{\"t\":";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", t);
  line += buf;
  line += ",\"frame\":" + std::to_string(frame) + ",\"ev\":\"" + Escape(ev) + "\"";
  for (const TraceField& f : fields) {
    line += ",\"" + Escape(f.key) + "\":";
    std::visit([&line](const auto& v) { Append(line, v); }, f.value);
  }
  line += "}";
  if (s.capture) s.lines.push_back(line);
  if (s.sink) s.sink(line);
}

void Trace::SetSink(std::function<void(const std::string&)> sink) { State().sink = std::move(sink); }
void Trace::SetCapture(bool capture) { State().capture = capture; }
// Refers to the live buffer: later events extend it and Clear empties it.
const std::vector<std::string>& Trace::Captured() { return State().lines; }
void Trace::Clear() { State().lines.clear(); }
void Trace::SetActiveGlob(std::string glob) { State().activeGlob = std::move(glob); }
bool Trace::HasActiveGlob() { return !State().activeGlob.empty(); }
bool Trace::WantsActive(std::string_view path) {
  const std::string& g = State().activeGlob;
  if (g.empty()) return false;
  std::string p(path);
  return fnmatch(g.c_str(), p.c_str(), 0) == 0;
}

}  // namespace bl
