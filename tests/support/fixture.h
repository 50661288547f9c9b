// A fresh runtime per test, stepped at a fixed frame time; the log and the
// trace are captured so tests can read them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"

namespace bltest {

class RuntimeTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  void SetUp() override {
    bl::Log::Clear();
    bl::Log::SetQuiet(true);
    bl::Trace::Clear();
    bl::Trace::SetCapture(true);
    rt = std::make_unique<bl::Runtime>();
  }
  void TearDown() override {
    rt.reset();
    bl::Trace::SetCapture(false);
    bl::Trace::Clear();
    bl::Trace::SetActiveGlob("");
    bl::Log::SetQuiet(false);
  }
  void Step(int frames = 1) { rt->Run(frames, kDt); }
  // Steps until unscaled time reaches `seconds`.
  void RunUntil(double seconds) { rt->RunUntil(seconds, kDt); }
  void RunFor(double seconds) { rt->RunUntil(rt->time.unscaledTime + seconds, kDt); }
  double Now() const { return rt->time.unscaledTime; }
  bool TraceHas(const std::string& part) const {
    for (const auto& l : bl::Trace::Captured())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<bl::Runtime> rt;
};

}  // namespace bltest
