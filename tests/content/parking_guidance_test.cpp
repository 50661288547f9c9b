// What guides the player to the bay of each parking level: the goal line,
// the distance, the arrow over the car, the scheme buttons, the rear view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes/driving_hud.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/parking/parking.h"
#include "platform/vehicle/vehicle.h"
#include "tests/game/app/app_fixture.h"

namespace bltest {
namespace {

class ParkingGuidanceTest : public GameTest {
 protected:
  // The level number is static and outlives the scene, so it goes back to 0 lest the next test
  // start on this one's level.
  void TearDown() override {
    GameTest::TearDown();
    LevelSelection_Police_CarParking::LevelNo = 0;
  }
  // The level must be chosen before the scene starts. The bay is then the active object tagged
  // Finish; inactive ones are passed over.
  void Play(int level) {
    LevelSelection_Police_CarParking::LevelNo = level;
    Start("Game_Play_P_Parking");
    Step();
    gm = bl::GameObject::Find("GamePlay_PC")->GetComponent<GamePlay_PC>();
    for (bl::GameObject* o : bl::GameObject::FindAllWithTag("Finish"))
      if (o->ActiveInHierarchy()) bay = o;
    ASSERT_NE(bay, nullptr);
  }
  // A label that isn't there reads as "(missing)", so the comparison fails with a readable text
  // instead of a null access.
  std::string Said(const std::string& path) {
    bl::GameObject* o = bl::GameObject::FindAny(path);
    return o ? o->GetComponent<bl::Text>()->text : "(missing)";
  }
  GamePlay_PC* gm = nullptr;
  bl::GameObject* bay = nullptr;
};

TEST_F(ParkingGuidanceTest, EachLevelSaysWhereToParkAndPointsThere) {
  const char* goals[] = {"Park in the marked bay ahead", "Turn into the gap between the parked cars",
                         "Reverse into the bay behind you", "Through the barrier, then into the bay",
                         "Up the ramp: the bay is on the upper deck"};
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    Play(level);
    RunFor(0.5);
    EXPECT_EQ(Said("Ui_Game/Goal"), goals[level]);
    // Height is dropped, so distance and direction are measured along the ground: a bay 3 across,
    // 4 ahead and 3 up counts as 5 away, not 5.8.
    bl::Vector3 car = gm->Player_->transform.Position(), to = bay->transform.Position() - car;
    to.y = 0;
    std::string distance = Said("Ui_Game/Distance");
    ASSERT_EQ(distance.rfind("Bay ", 0), 0u) << distance;
    // The number starts after the four characters of "Bay ", and stoi stops at the first character
    // that is no digit. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(std::stoi(distance.substr(4)), to.Magnitude(), 1);
    bl::GameObject* arrow = bl::GameObject::Find("Bay_Arrow");
    ASSERT_NE(arrow, nullptr);
    bl::Vector3 pointing = arrow->transform.Forward();
    pointing.y = 0;
    // A dot product above 0.99 keeps the arrow within about 8 degrees of the bay's direction.
    EXPECT_GT(bl::Vector3::Dot(pointing.Normalized(), to.Normalized()), 0.99f);
  }
}

// The scheme in use is the lit button, and pressing another lights that one.
TEST_F(ParkingGuidanceTest, TheSchemeButtonsShowTheSchemeInUse) {
  Play(0);
  auto lit = [](const char* name) { return bl::GameObject::FindAny(std::string("Ui_Game/") + name + "/Tick")->ActiveSelf(); };
  for (const char* pressed : {"Steering", "tilt", "Touch"}) {
    SCOPED_TRACE(pressed);
    ASSERT_TRUE(Click(pressed));
    Step();
    // Checking all three ticks after each press also catches a former scheme that stays lit.
    for (const char* other : {"Steering", "tilt", "Touch"}) EXPECT_EQ(lit(other), std::string(other) == pressed) << other;
  }
}

// Backing up shows the view behind the car; driving on forward gives it back.
TEST_F(ParkingGuidanceTest, TheRearViewShowsWhileTheCarBacksUp) {
  // Level 2 is the one whose goal is to reverse into the bay.
  Play(2);
  bl::GameObject* rear = bl::GameObject::FindAny("Player_/Rear_View");
  ASSERT_NE(rear, nullptr);
  auto shown = [&] { return rear->GetComponent<bl::Camera>()->IsActiveAndEnabled() && Active("Ui_Game/Rear_View_Label"); };
  EXPECT_FALSE(shown());
  bl::Input::FeedKey("S", true);
  RunFor(1.5);
  EXPECT_TRUE(shown());
  EXPECT_EQ(bl::Camera::AllCameras().back(), rear->GetComponent<bl::Camera>());
  bl::Input::FeedKey("S", false);
  bl::Input::FeedKey("W", true);
  // Long enough to stop rolling backwards and then get moving forwards.
  RunFor(2);
  bl::Input::FeedKey("W", false);
  EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace bltest
