// The car driven by a headless run's script lines, one script per control mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/bluelight/runner.h"
#include "apps/bluelight/script.h"
#include "tests/platform/vehicle/car_fixture.h"

namespace {

// Feeds timed script lines to the same car and controls the other tests use, so the path from
// script text through pointer and key input to steering is covered as a whole.
class CarScriptTest : public bltest::CarTest {
 protected:
  // Plays the script's actions at their times while stepping.
  void Play(const std::string& text, double until) {
    std::vector<app::ScriptAction> actions;
    std::string error;
    // A failed parse ends Play only; the calling test carries on with a car that was never driven.
    ASSERT_TRUE(app::ParseScript(text, "drive.jsonl", app::KnownKeyName(), actions, error)) << error;
    size_t next = 0;
    // Each pass applies every action that is due and then steps once. The small tolerance lets an
    // action at 0.1 fire on time when the summed steps land just under 0.1. Actions are taken in
    // list order, so one placed behind a later time waits for it.
    while (Now() < until) {
      while (next < actions.size() && actions[next].at <= Now() + 1e-9) app::ApplyInputAction(actions[next++]);
      rt->Step(kStep);
    }
  }
  float YawSigned() const { return bl::Mathf::DeltaAngle(0, Yaw()); }
};

struct ModeScript {
  int mode;
  const char* script;  // gas pedal at (1140, 130); arrows at (120/320, 120); wheel centre (200, 200)
  float side;          // +1: ends up turned right
};

TEST_F(CarScriptTest, EachModeSteersFromScriptedPointerAndKeyActions) {
  // In mode 2 the wheel is grabbed 120 above its centre and dragged to the right of it, a quarter
  // turn clockwise, and is never let go. The other modes release their steering at 3 s and drive
  // straight for the last second.
  const ModeScript cases[] = {
      {0,
       R"({"at": 0.1, "do": "pointer_down", "x": 1140, "y": 130, "id": 1}
{"at": 1.0, "do": "pointer_down", "x": 320, "y": 120, "id": 2}
{"at": 3.0, "do": "pointer_up", "x": 320, "y": 120, "id": 2})",
       1},
      {1,
       R"({"at": 0.1, "do": "key_down", "key": "W"}
{"at": 1.0, "do": "key_down", "key": "Left"}
{"at": 3.0, "do": "key_up", "key": "Left"})",
       -1},
      {2,
       R"({"at": 0.1, "do": "pointer_down", "x": 1140, "y": 130, "id": 1}
{"at": 1.0, "do": "pointer_down", "x": 200, "y": 320, "id": 3}
{"at": 1.1, "do": "drag", "x": 285, "y": 285, "id": 3}
{"at": 1.2, "do": "drag", "x": 320, "y": 200, "id": 3})",
       1},
  };
  bool first = true;
  for (const ModeScript& c : cases) {
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    bl::CarSettings::SetMobileController(c.mode);
    BuildCar();
    BuildControls();
    // Script times count from zero in each case, because the runtime and its clock are new.
    Play(c.script, 4.0);
    EXPECT_GT(Kmh(), 10) << "mode " << c.mode;
    EXPECT_GT(YawSigned() * c.side, 10) << "mode " << c.mode;
  }
}

}  // namespace
