// The officer and a parked sedan as the range builds them, on the flat floor
// of PlayerTest, and the steps that get him in.
#pragma once

#include <string>

#include "content/kit/shooter_media.h"
#include "content/rigs/drivable_cars.h"
#include "content/rigs/shooter_weapons.h"
#include "engine/core/trace.h"
#include "game/framework/events.h"
#include "game/shooter/vehicles/vehicles.h"
#include "tests/game/shooter/player_fixture.h"

namespace bltest {

class VehicleTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    kit::RegisterShooterMedia();
  }

  // The car facing +z with its middle over `ground`; the officer at `feet`,
  // a pistol in hand when `armed`.
  void SpawnWithCar(bl::Vector3 feet, bool armed = false, bl::Vector3 ground = {},
                    content::DrivableCarKind kind = content::DrivableCarKind::Sedan) {
    rt->BeginBatch();
    car = content::BuildDrivableCar(nullptr, "Car", kind, ground, 0, bl::Color::White());
    built = content::BuildShooterPlayer(feet, 0);
    if (armed) content::ArmShooterPlayer(built, {content::WeaponKind::Pistol}, content::WeaponKind::Pistol);
    rt->EndBatch();
    player = built.player;
    camera = built.camera;
    Step();
    ability = player->GetComponent<Brassfire::PlayerVehicleAbility>();
    drive = car->Drive();
    hp = car->GetComponent<Brassfire::VehicleHP>();
  }

  // As if the officer looked at `part` of the car this frame.
  void LookAt(bl::GameObject* part) {
    player->FireHitObject = part;
    ability->CheckVehicleDetection();
  }

  void GetIn() {
    LookAt(car->gameObject);
    Korvel::Events::UseVehicleRequested.Call();
    EXPECT_TRUE(ability->IsDriving()) << "not in the car";
  }

  int Raised(const std::string& channel) const {
    int n = 0;
    for (const auto& line : bl::Trace::Captured())
      if (line.find("\"ev\":\"bus\"") != std::string::npos &&
          line.find("\"name\":\"" + channel + "\"") != std::string::npos)
        ++n;
    return n;
  }

  Brassfire::Vehicle* car = nullptr;
  Brassfire::PlayerVehicleAbility* ability = nullptr;
  Brassfire::WheelDrive* drive = nullptr;
  Brassfire::VehicleHP* hp = nullptr;
};

}  // namespace bltest
