// A scripted run of "Range_1": keys and mouse, then (F2) the touch panels
// worked by pointers, clicks and the mouse as a finger, raise every request
// of the controls. Once in process (the input model too), once as the real
// binary, read from the bus lines of its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "apps/bluelight/runner.h"
#include "engine/core/core.h"
#include "game/framework/framework.h"
#include "game/shooter/shooter.h"
#include "tests/game/shooter/shooter_fixture.h"
#include "tests/support/game_run.h"

namespace {

using Brassfire::InputController;

// Times are the script's; each line is one action.
const char* kScript = R"(
{"at": 0.5, "do": "key_down", "key": "Space"}
{"at": 0.6, "do": "key_up", "key": "Space"}
{"at": 0.7, "do": "key_down", "key": "C"}
{"at": 0.8, "do": "key_up", "key": "C"}
{"at": 0.9, "do": "key_down", "key": "R"}
{"at": 1.0, "do": "key_up", "key": "R"}
{"at": 1.1, "do": "key_down", "key": "K"}
{"at": 1.2, "do": "key_up", "key": "K"}
{"at": 1.3, "do": "mouse_down", "button": "right"}
{"at": 1.4, "do": "mouse_up", "button": "right"}
{"at": 1.5, "do": "mouse_down", "button": "left"}
{"at": 1.7, "do": "mouse_up", "button": "left"}
{"at": 1.8, "do": "key_down", "key": "0"}
{"at": 1.9, "do": "key_up", "key": "0"}
{"at": 2.0, "do": "key_down", "key": "2"}
{"at": 2.1, "do": "key_up", "key": "2"}
{"at": 2.2, "do": "key_down", "key": "G"}
{"at": 2.4, "do": "key_up", "key": "G"}
{"at": 2.5, "do": "key_down", "key": "F"}
{"at": 2.6, "do": "key_up", "key": "F"}
{"at": 2.7, "do": "key_down", "key": "W"}
{"at": 2.7, "do": "key_down", "key": "Left Shift"}
{"at": 2.7, "do": "mouse_move", "dx": 300, "dy": -60, "over": 0.5}
{"at": 3.5, "do": "key_up", "key": "W"}
{"at": 3.5, "do": "key_up", "key": "Left Shift"}
{"at": 3.6, "do": "key_down", "key": "P"}
{"at": 3.8, "do": "key_down", "key": "Escape"}
{"at": 3.9, "do": "key_up", "key": "Escape"}
{"at": 4.0, "do": "key_up", "key": "P"}
{"at": 4.2, "do": "click", "target": "Resume"}
{"at": 4.5, "do": "key_down", "key": "F2"}
{"at": 4.6, "do": "key_up", "key": "F2"}
{"at": 5.0, "do": "click", "target": "Jump"}
{"at": 5.1, "do": "click", "target": "Crouch"}
{"at": 5.2, "do": "click", "target": "Weapons"}
{"at": 5.3, "do": "click", "target": "Reload"}
{"at": 5.5, "do": "pointer_down", "x": 1160, "y": 430, "id": 1}
{"at": 5.7, "do": "pointer_up", "x": 1160, "y": 430, "id": 1}
{"at": 5.75, "do": "click", "target": "Aim"}
{"at": 5.8, "do": "pointer_down", "x": 1160, "y": 120, "id": 1}
{"at": 6.0, "do": "pointer_up", "x": 1160, "y": 120, "id": 1}
{"at": 6.1, "do": "pointer_down", "x": 200, "y": 200, "id": 2}
{"at": 6.2, "do": "drag", "x": 200, "y": 350, "id": 2}
{"at": 6.1, "do": "pointer_down", "x": 900, "y": 300, "id": 3}
{"at": 6.2, "do": "drag", "x": 960, "y": 300, "id": 3}
{"at": 6.6, "do": "pointer_up", "x": 200, "y": 350, "id": 2}
{"at": 6.6, "do": "pointer_up", "x": 960, "y": 300, "id": 3}
{"at": 6.7, "do": "mouse_down", "button": "left", "x": 900, "y": 300}
{"at": 6.7, "do": "mouse_move", "x": 900, "y": 360, "over": 0.2}
{"at": 6.95, "do": "mouse_up", "button": "left"}
{"at": 7.0, "do": "click", "target": "Pause"}
{"at": 7.5, "do": "click", "target": "Resume"}
)";

// `raised` in order, "SwapWeaponRequested(-1)" for those with a slot. The
// officer is armed when the touch scheme takes over, so the weapon panel's
// requests come too.
void CheckRequests(const std::vector<std::string>& raised) {
  struct Expect {
    const char* request;
    int desktop, touch;  // raises before and after the switch at 4.5 s
  } expected[] = {
      {"JumpRequested", 1, 1},           {"CrouchRequested", 1, 1},
      {"ReloadRequested", 1, 1},         {"AimActivateRequested", 1, 1},
      // Key 0, and the held-key wheel closing at Escape with the mouse over no slot.
      {"DropWeaponRequested(0)", 1, 0},  {"SwapWeaponRequested(-1)", 2, 0},
      {"SwapWeaponRequested(1)", 1, 0},  {"GrenadeStartThrowRequest", 1, 1},
      {"GrenadeFinishThrowRequest", 1, 1}, {"UseVehicleRequested", 1, 0},
      {"WeaponChooseStartRequest", 1, 1}, {"WeaponChooseFinishRequest", 1, 0},
      {"GamePauseRequested", 1, 1},      {"GameResumeRequested", 1, 1},
  };
  auto switchAt = std::find(raised.begin(), raised.end(), "GameResumeRequested");
  ASSERT_NE(switchAt, raised.end());
  ++switchAt;
  for (const Expect& e : expected) {
    EXPECT_EQ(std::count(raised.begin(), switchAt, e.request), e.desktop) << e.request << " by keys and mouse";
    EXPECT_EQ(std::count(switchAt, raised.end(), e.request), e.touch) << e.request << " by the touch panels";
  }
  // Fire is held 0.2 s each way: about twelve frames.
  EXPECT_GE(std::count(raised.begin(), switchAt, "FireRequested"), 11);
  EXPECT_GE(std::count(switchAt, raised.end(), "FireRequested"), 11);
}

class RangeControlsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    bl::Log::Clear();
    bl::Log::SetQuiet(true);
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
  }
  void TearDown() override {
    run.reset();
    Korvel::ResetStatics();
    Brassfire::ResetShooterStatics();
    bl::Log::SetQuiet(false);
  }
  std::unique_ptr<app::RunSetup> run;
};

TEST_F(RangeControlsRun, KeysMouseAndPointersRaiseEveryRequest) {
  std::string script = ::testing::TempDir() + "range_controls.jsonl";
  std::ofstream(script) << kScript;
  app::Options o;
  o.headless = o.fresh = true;
  o.startScene = "Range_1";
  o.scriptPath = script;
  run = std::make_unique<app::RunSetup>();
  ASSERT_EQ(run->Start(o, true), 0);
  bltest::RequestLog log;
  bl::Runtime& rt = run->Runtime();
  auto until = [&](double t) {
    while (rt.time.unscaledTime + 1e-9 < t) rt.Step(1.0 / 60);
  };

  until(3.0);
  // 300 px over 0.5 s: 10 px a frame, x 0.1 for the axis, x 4 sensitivity.
  EXPECT_NEAR(InputController::HorizontalRotation, 4, 1e-3) << "mouse look";
  EXPECT_NEAR(InputController::VerticalRotation, -0.8, 1e-3) << "mouse look";
  until(3.4);
  EXPECT_FLOAT_EQ(InputController::HorizontalRotation, 0) << "the mouse came to rest";
  EXPECT_FLOAT_EQ(InputController::VerticalRotation, 0) << "the mouse came to rest";
  EXPECT_FLOAT_EQ(InputController::VerticalMovement, 1) << "W";
  EXPECT_TRUE(InputController::IsRun) << "Left Shift";
  until(4.1);
  EXPECT_TRUE(Brassfire::GameManager::IsGamePaused());
  until(6.4);
  EXPECT_TRUE(Brassfire::ControlScheme::IsTouch());
  EXPECT_FLOAT_EQ(InputController::VerticalMovement, 1) << "stick pushed past the top";
  EXPECT_TRUE(InputController::IsRun) << "stick in the run band";
  // The mouse as a finger drags a camera touchpad: 5 px a frame at the
  // stored sensitivity (a pad hands the same delta on only once).
  float turned = 0;
  while (rt.time.unscaledTime < 6.95) {
    rt.Step(1.0 / 60);
    turned = std::max(turned, InputController::VerticalRotation);
  }
  // He aims since the Aim button at 5.75 s (after the grenade, which would
  // have ended it): the stored aiming sensitivity.
  EXPECT_TRUE(Brassfire::PlayerBehaviour::instance->IsAiming);
  EXPECT_NEAR(turned, 5 * 0.0061f * 14, 1e-4) << "touchpad by mouse";
  until(8);
  EXPECT_FALSE(Brassfire::GameManager::IsGamePaused());

  CheckRequests(log.Raised());
  for (const auto& l : bl::Log::Lines()) EXPECT_NE(l.level, bl::LogLevel::Error) << l.text;
  EXPECT_TRUE(bl::Log::Contains("Controls: touch panels"));
  run->Finish();
}

// The same script through the real binary: the trace's bus lines show it all.
TEST(RangeControlsBinary, TraceShowsEveryRequestAsABusEvent) {
  bltest::GameRun r =
      bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "8.5"}, "range_controls", kScript);
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> raised;
  for (const auto& j : r.trace) {
    ASSERT_FALSE(j.is_discarded());
    if (j["ev"] == "log") {
      EXPECT_NE(j["level"], "error") << j["text"];
    }
    if (j["ev"] != "bus") continue;
    std::string name = j["name"];
    if (j.contains("args")) name += "(" + j["args"][0].dump() + ")";
    raised.push_back(name);
  }
  CheckRequests(raised);
  EXPECT_GE(r.First([](const nlohmann::json& j) { return j["ev"] == "bus" && j["name"] == "GamePaused"; }), 3.8)
      << "the pause request was answered";
}

}  // namespace
