// Time: scaled and unscaled frame time of the current runtime.
//
// deltaTime = min(real dt, maximumDeltaTime) * timeScale. Fixed steps are
// 0.02 s of scaled time; at time scale 0 none run and scaled waits stand still.
#pragma once

#include <cstdint>

namespace bl {

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double Now();          // scaled seconds since start
  static double UnscaledNow();  // unscaled seconds since start
  static int64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static float MaximumDeltaTime();
  // 0 or negative: the platform default.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  // True while fixed-step callbacks run.
  static bool InFixedStep();
};

}  // namespace bl
