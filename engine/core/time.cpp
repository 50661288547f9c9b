/*
 * Reads and writes the TimeState of the current Runtime and stores nothing itself, so a fresh
 * Runtime starts again from the default clock and scale. The setters change only the time scale
 * and the target frame rate.
 */
#include "engine/core/time.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"

namespace bl {

// Inside a fixed step this gives the step length, 0.02 by default, whatever the frame took, so the
// same movement code works in both kinds of callback.
float Time::DeltaTime() { return Runtime::Current().time.inFixedStep ? Runtime::Current().time.fixedDeltaTime : Runtime::Current().time.deltaTime; }
float Time::UnscaledDeltaTime() { return Runtime::Current().time.unscaledDeltaTime; }
double Time::Now() { return Runtime::Current().time.time; }
double Time::UnscaledNow() { return Runtime::Current().time.unscaledTime; }
int64_t Time::FrameCount() { return Runtime::Current().time.frameCount; }
float Time::TimeScale() { return Runtime::Current().time.timeScale; }
void Time::SetTimeScale(float scale) {
  // The isfinite test is needed for NaN, which would pass scale < 0 as false. Zero is accepted.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("Time scale must be a finite value of at least 0, ignored " + std::to_string(scale));
    return;
  }
  TimeState& t = Runtime::Current().time;
  // Setting the current value again leaves no trace event, so each event marks a real change.
  if (t.timeScale == scale) return;
  t.timeScale = scale;
  Trace::Emit("timescale", {{"value", scale}});
}
float Time::FixedDeltaTime() { return Runtime::Current().time.fixedDeltaTime; }
float Time::MaximumDeltaTime() { return Runtime::Current().time.maximumDeltaTime; }
int Time::TargetFrameRate() { return Runtime::Current().time.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Runtime::Current().time.targetFrameRate = fps; }
bool Time::InFixedStep() { return Runtime::Current().time.inFixedStep; }

}  // namespace bl
