// The chase scene's small scripts on a bare world: stop zones, the police
// car's traffic trigger, obstacles and wheel spinners.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/chase/chase.h"
#include "platform/waypoints/waypoints.h"
#include "tests/support/fixture.h"

namespace bltest {
namespace {

// Puts a few hand-built objects into an otherwise empty world and runs the chase's small
// components on them. The traffic tests send a car along a straight waypoint path into a trigger
// box and watch its follower, animator and horn stop and come back; the fixture keeps pointers to
// these three, set by TrafficCar, so that call must come before they are read. The obstacle test
// hands contacts straight to the script, and the spinner test measures wheel angles after a known
// time.
class ChaseScriptsTest : public RuntimeTest {
 protected:
  // The base SetUp has to run first, since the modules are added to the runtime held in rt.
  void SetUp() override {
    RuntimeTest::SetUp();
    rt->AddModule<bl::Physics>();
    rt->AddModule<bl::Animation>();
    rt->AddModule<bl::AudioSystem>();
    rt->AddModule<bl::RenderSystem>();
    chase::ResetStatics();
  }
  // A traffic car driving +z from z = -20 at 10 m/s.
  bl::GameObject* TrafficCar() {
    bl::WaypointPath* path = bl::BuildWaypointPath(nullptr, "Path", {{0, 0, -20}, {0, 0, 200}}, 1);
    bl::GameObject* car = bl::GameObject::Create("Traffic_Car");
    car->tag = "traffic_Car";
    car->transform.SetPosition({0, 0, -20});
    // The box is 4 m long, so the car's nose is 2 m ahead of its position and starts at z = -18.
    car->AddComponent<bl::BoxCollider>()->size = {1.8f, 1.4f, 4};
    follower = bl::AddWaypointFollower(car, path, 10, 0, false);
    animator = car->AddComponent<bl::Animator>();
    horn = car->AddComponent<bl::AudioSource>();
    horn->SetClip("beep");
    // Looping keeps the horn sounding until something stops it, so a later IsPlaying check does
    // not depend on the clip's length.
    horn->loop = true;
    return car;
  }
  bl::GameObject* Zone(const std::string& name, float z) {
    bl::GameObject* zone = bl::GameObject::Create(name);
    zone->transform.SetPosition({0, 0, z});
    auto* box = zone->AddComponent<bl::BoxCollider>();
    // The box reaches 2 m either way along the road, so a zone at z = 0 is entered at z = -2.
    box->size = {10, 4, 4};
    box->isTrigger = true;
    return zone;
  }
  bl::WaypointFollower* follower = nullptr;
  bl::Animator* animator = nullptr;
  bl::AudioSource* horn = nullptr;
};

TEST_F(ChaseScriptsTest, StopZoneHoldsTrafficUntilFiveSecondsAfterItLeaves) {
  TrafficCar();
  bl::GameObject* zone = Zone("Stop_Zone", 0);
  zone->AddComponent<traffic_stop>();
  // The nose has 16 m to go from -18 to -2, which takes 1.6 s at 10 m/s, so the car is held well
  // before the 3 s are up.
  RunFor(3);
  ASSERT_FALSE(follower->Enabled());
  EXPECT_FALSE(animator->Enabled());
  float stoppedAt = follower->Distance();
  RunFor(2);
  EXPECT_FLOAT_EQ(follower->Distance(), stoppedAt);
  // Switching the collider off counts as the car leaving the zone and starts the five-second wait;
  // the checks at 4.9 and 5.1 s bracket its end.
  zone->GetComponent<bl::BoxCollider>()->SetEnabled(false);  // the light turns green
  RunFor(4.9);
  EXPECT_FALSE(follower->Enabled());
  RunFor(0.2);
  EXPECT_TRUE(follower->Enabled());
  EXPECT_TRUE(animator->Enabled());
  RunFor(1);
  EXPECT_GT(follower->Distance(), stoppedAt + 5);
}

TEST_F(ChaseScriptsTest, PoliceCarTriggerStopsAndHonksThenLetsGoThreeSecondsAfterTheExit) {
  TrafficCar();
  bl::GameObject* police = bl::GameObject::Create("Police");
  police->transform.SetPosition({0, 0.5f, 10});
  auto* rb = police->AddComponent<bl::Rigidbody>();
  // There is no ground in this world, so with gravity on the police car would fall away from the
  // road.
  rb->useGravity = false;
  police->AddComponent<Player_my>();
  bl::GameObject* sensor = Zone("Player_Trigger", 0);
  // The sensor's zero offset is taken relative to the police car, so it sits at z = 10 with its
  // near face at 8. The traffic car's nose covers the 26 m in 2.6 s, inside the 3 s run.
  sensor->transform.SetParent(&police->transform, false);
  sensor->AddComponent<bl::Rigidbody>()->isKinematic = true;
  sensor->AddComponent<Player_my_Sensor>();
  RunFor(3);
  ASSERT_FALSE(follower->Enabled());
  EXPECT_TRUE(horn->IsPlaying());
  EXPECT_FALSE(animator->Enabled());
  police->transform.SetPosition({0, 0.5f, 150});  // the police car drives off
  RunFor(2.9);
  EXPECT_FALSE(follower->Enabled());
  RunFor(0.2);
  EXPECT_TRUE(follower->Enabled());
  EXPECT_FALSE(horn->IsPlaying());
  EXPECT_TRUE(animator->Enabled());
}

TEST_F(ChaseScriptsTest, ObstacleBlinksForOneAndAHalfSecondsAndEndsOnDefault) {
  bl::GameObject* cone = bl::GameObject::Create("Hurdel");
  cone->AddComponent<bl::MeshRenderer>();
  auto* h = cone->AddComponent<Hurdel_Script>();
  h->Mat_Default = {"default", bl::Color::White(), ""};
  h->Mat_Cahng = {"alert", bl::Color::Red(), ""};
  h->Alert_Sound = cone->AddComponent<bl::AudioSource>();
  h->Alert_Sound->SetClip("alarm");
  bl::GameObject* car = bl::GameObject::Create("Police");
  car->tag = "Player";
  bl::Contact hit;
  hit.gameObject = car;
  Step();
  h->OnContactEnter(hit);
  EXPECT_TRUE(h->Alert_Sound->IsPlaying());
  auto material = [&] { return cone->GetComponent<bl::MeshRenderer>()->GetMaterial().name; };
  const char* expected[] = {"alert", "default", "alert", "default", "alert", "default"};
  double t0 = Now();
  for (int i = 0; i < 6; ++i) {
    // The material changes every 0.3 s, so sampling at 0.15, 0.45 and so on up to 1.65 s hits the
    // middle of each phase, away from the switching moments.
    RunUntil(t0 + 0.3 * i + 0.15);
    EXPECT_EQ(material(), expected[i]) << "at " << 0.3 * i + 0.15;
  }
  // Two hits within the blink interleave; the last word is the default.
  h->OnContactEnter(hit);
  // The second hit lands 0.45 s into the first blink, during a default phase, so two sequences
  // with different timing run together. The 2 s that follow outlast both.
  RunFor(0.45);
  h->OnContactEnter(hit);
  RunFor(2);
  EXPECT_EQ(material(), "default");
  // Other bodies do not set it off.
  car->tag = "traffic_Car";
  // The contact points at the same car, so it now carries the new tag. A hit that counted would
  // show the alert material 0.1 s later.
  h->OnContactEnter(hit);
  RunFor(0.1);
  EXPECT_EQ(material(), "default");
}

TEST_F(ChaseScriptsTest, WheelSpinnersTurnTheirWheelsAboutXAndStopWhenDisabled) {
  std::vector<bl::GameObject*> wheels;
  for (int i = 0; i < 4; ++i) wheels.push_back(bl::GameObject::Create("Wheel_" + std::to_string(i)));
  bl::GameObject* car = bl::GameObject::Create("Car");
  auto* four = car->AddComponent<Wheel_roater>();
  four->speed = 90;
  four->Wheeels = wheels;
  bl::GameObject* bike = bl::GameObject::Create("Bike");
  std::vector<bl::GameObject*> bikeWheels;
  for (int i = 0; i < 3; ++i) bikeWheels.push_back(bl::GameObject::Create("Bike_Wheel_" + std::to_string(i)));
  auto* two = bike->AddComponent<Wheel_roaterL3>();
  two->speed = 90;
  two->Wheeels = bikeWheels;
  RunFor(0.5);
  auto angle = [](bl::GameObject* w) { return bl::Quaternion::Angle(bl::Quaternion::Identity(), w->transform.Rotation()); };
  // 90 degrees a second for half a second gives 45; the tolerance of 2 covers one frame's turn of
  // 1.5 degrees.
  for (auto* w : wheels) EXPECT_NEAR(angle(w), 45, 2);
  EXPECT_NEAR((wheels[0]->transform.Rotation() * bl::Vector3{1, 0, 0}).x, 1, 1e-3);  // about its own x
  EXPECT_NEAR(angle(bikeWheels[1]), 45, 2);
  // The third wheel of the bike must stay still: this spinner leaves index 2 alone even though it
  // is in the list.
  EXPECT_NEAR(angle(bikeWheels[2]), 0, 1e-3);
  four->SetEnabled(false);
  float before = angle(wheels[0]);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(angle(wheels[0]), before);
}

}  // namespace
}  // namespace bltest
