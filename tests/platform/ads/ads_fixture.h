// A fresh runtime with the stand-in ad network; helpers read the trace.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ads.h"
#include "tests/support/fixture.h"

namespace bltest {

class AdsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    bl::Random::Seed(7);
  }
  bl::AdNetwork& Install(bl::AdsConfig config = {}) {
    net = &rt->AddModule<bl::AdNetwork>(config);
    return *net;
  }
  // Unscaled times of trace events `ev` whose field `key` is `value`.
  static std::vector<double> Times(const std::string& ev, const std::string& key, const std::string& value) {
    std::vector<double> out;
    for (const auto& line : bl::Trace::Captured()) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded() || j.value("ev", "") != ev || !j.contains(key) || !j[key].is_string()) continue;
      if (j[key].get<std::string>() == value) out.push_back(j.value("t", 0.0));
    }
    return out;
  }
  static int Count(const std::string& ev, const std::string& key, const std::string& value) {
    return static_cast<int>(Times(ev, key, value).size());
  }
  // Trace events `ev` whose string fields all match.
  static int CountWhere(const std::string& ev, const std::vector<std::pair<std::string, std::string>>& fields) {
    int n = 0;
    for (const auto& line : bl::Trace::Captured()) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded() || j.value("ev", "") != ev) continue;
      bool all = true;
      for (const auto& [k, v] : fields) all = all && j.contains(k) && j[k].is_string() && j[k] == v;
      n += all;
    }
    return n;
  }
  // Index of the first log line containing `part` at or after `from`, or -1.
  static int LogIndex(const std::string& part, int from = 0) {
    const auto& lines = bl::Log::Lines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].text.find(part) != std::string::npos) return i;
    return -1;
  }

  bl::AdNetwork* net = nullptr;
};

}  // namespace bltest
