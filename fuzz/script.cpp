// Script reader: any bytes give timed actions or one short error naming the
// file and line, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "apps/bluelight/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto known = [](std::string_view key) { return key == "W" || key == "Space" || key == "Escape"; };
  std::vector<app::ScriptAction> actions;
  std::string error;
  bool ok = app::ParseScript(text, "fuzz.jsonl", known, actions, error);
  if (!ok && (error.rfind("fuzz.jsonl:", 0) != 0 || error.size() > 512)) std::abort();
  if (ok) {
    double last = 0;
    for (const app::ScriptAction& a : actions) {
      if (!std::isfinite(a.at) || a.at < last || a.action.empty() || a.pointerId < 0 || a.pointerId > 31)
        std::abort();
      last = a.at;
    }
  }
  return 0;
}
