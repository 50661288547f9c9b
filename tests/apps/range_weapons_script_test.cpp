// The weapons script of the README (scripts/examples/range_weapons.jsonl):
// keys and mouse aim the pistol, fire a magazine, reload, swap to the rifle,
// drop it and pick it up again, pick up the sniper rifle and scope with it.
// Once as the real binary, read from its trace; once in process, where the
// weapons themselves can be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "apps/bluelight/runner.h"
#include "engine/core/core.h"
#include "game/framework/framework.h"
#include "game/shooter/shooter.h"
#include "tests/support/game_run.h"

namespace {

const std::string kScript = std::string(BL_SOURCE_DIR) + "/scripts/examples/range_weapons.jsonl";

TEST(RangeWeaponsScript, TheTraceShowsEveryStepOnTheBusInOrder) {
  bltest::GameRun r =
      bltest::RunGame({"--headless", "--fresh", "--start", "Range_1", "--until", "19.5", "--script", kScript},
                      "range_weapons");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> bus;
  int shots = 0;
  for (const auto& j : r.trace) {
    ASSERT_FALSE(j.is_discarded());
    if (j["ev"] == "log") {
      EXPECT_NE(j["level"], "error") << j["text"];
    }
    if (j["ev"] != "bus" || j["name"] == "FireRequested") continue;
    std::string name = j["name"];
    if (name == "PlayerFire") ++shots;
    if (j.contains("args")) name += "(" + j["args"][0].dump() + ")";
    bus.push_back(name);
  }
  // Each step, in the order the script takes them.
  const char* steps[] = {
      "PlayerShowWeapon",          "PlayerAimActivated",         "PlayerFire",
      "ReloadRequested",           "PlayerAimDeactivated",       "PlayerReloaded",
      "ReloadRequested",           "PlayerReloaded",             "SwapWeaponRequested(1)",
      "PlayerShowWeapon",          "DropWeaponRequested(1)",     "PlayerDropWeapon(\"Rifle\")",
      "PlayerPickedUpWeapon(\"Rifle\")", "PlayerPickedUpWeapon(\"Sniper\")", "PlayerAimActivated",
      "PlayerFire",                "PlayerAimDeactivated",
  };
  auto at = bus.begin();
  for (const char* step : steps) {
    at = std::find(at, bus.end(), step);
    ASSERT_NE(at, bus.end()) << step << " missing or out of order";
    ++at;
  }
  // 12 pistol rounds, 1 more before the hand reload, 4 of the rifle, 1 of the sniper.
  EXPECT_EQ(shots, 18);
}

TEST(RangeWeaponsScript, InProcessTheMagazinesSlotsAndScopeAreWhereTheScriptLeftThem) {
  bl::Log::Clear();
  bl::Log::SetQuiet(true);
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  {
    app::Options o;
    o.headless = o.fresh = true;
    o.startScene = "Range_1";
    o.scriptPath = kScript;
    app::RunSetup run;
    ASSERT_EQ(run.Start(o, true), 0);
    bl::Runtime& rt = run.Runtime();
    auto until = [&](double t) {
      while (rt.time.unscaledTime + 1e-9 < t) rt.Step(1.0 / 60);
    };
    until(17.0);
    Brassfire::PlayerBehaviour* player = Brassfire::PlayerBehaviour::instance;
    ASSERT_NE(player, nullptr);
    const auto& slots = player->weaponSettings.AllWeapons;
    ASSERT_TRUE(slots[0] && slots[1] && slots[2]);
    EXPECT_EQ(slots[0]->gameObject->tag, "Pistol");
    EXPECT_EQ(slots[0]->BulletsInMag, 12);
    EXPECT_EQ(slots[0]->BulletsAmount, 48 - 12 - 1);
    EXPECT_EQ(slots[1]->gameObject->tag, "Rifle");
    EXPECT_EQ(slots[1]->BulletsInMag, 30 - 4);
    EXPECT_EQ(player->CurrentWeaponBehaviour(), slots[2]);
    EXPECT_TRUE(slots[2]->IsScoping()) << "the sniper rifle in its first-person pose";
    until(19.0);
    EXPECT_FALSE(slots[2]->IsScoping());
    EXPECT_EQ(slots[2]->BulletsInMag, 4);
    for (const auto& l : bl::Log::Lines()) EXPECT_NE(l.level, bl::LogLevel::Error) << l.text;
    run.Finish();
  }
  Korvel::ResetStatics();
  Brassfire::ResetShooterStatics();
  bl::Log::SetQuiet(false);
}

}  // namespace
