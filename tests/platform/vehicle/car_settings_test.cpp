/*
 * Checks that the chosen control mode outlives a scene load and that a number outside 0 to 2 is
 * logged as an error without changing it.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/car_settings.h"
#include "tests/support/fixture.h"

namespace {

class CarSettingsTest : public bltest::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    bl::CarSettings::Reset();
  }
};

TEST_F(CarSettingsTest, ModeSurvivesSceneLoadsAndBadNumbersAreRefused) {
  rt->SetBuildList({{"A", nullptr}, {"B", nullptr}});
  rt->LoadNow(0);
  bl::CarSettings::SetMobileController(2);
  EXPECT_TRUE(bl::Log::Contains("Car controller mode set to steering wheel (2)"));
  bl::Scenes::Load("B");
  Step();
  EXPECT_EQ(bl::CarSettings::Mobile(), bl::MobileController::SteeringWheel);
  // Mode 2 is still set here, so a refused 7 must leave the steering wheel in place.
  bl::CarSettings::SetMobileController(7);
  EXPECT_EQ(bl::CarSettings::Mobile(), bl::MobileController::SteeringWheel);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "Car controller mode 7 is not 0, 1 or 2"));
}

}  // namespace
