// The driving display: what it reads while the police car closes in, and
// where the minimap puts what is round the car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes/driving_hud.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

using content::Minimap;

std::string TextOf(bl::GameObject* o) { return o ? o->GetComponent<bl::Text>()->text : "(missing)"; }

// Whole metres in "Suspect 120 m"; -1 when the readout is empty.
int Metres(const std::string& line) {
  if (line.empty()) return -1;
  return std::stoi(line.substr(line.find(' ') + 1));
}

TEST_F(ChaseTest, SpeedHasItsUnitAndTheDistanceFallsWhileThePoliceCarClosesIn) {
  ToTheDrive(0);
  RunFor(0.5);
  EXPECT_EQ(TextOf(Obj("Canvs_car/UI_Game/Speed")), "0 km/h");
  // Driving: the readout follows the car's speed.
  bl::Input::FeedKey("W", true);
  RunFor(2);
  bl::Input::FeedKey("W", false);
  std::string speed = TextOf(Obj("Canvs_car/UI_Game/Speed"));
  EXPECT_EQ(speed.substr(speed.size() - 5), " km/h");
  EXPECT_GT(std::stoi(speed), 0);
  bl::GameObject* police = Gm()->Players_Game[0];
  bl::GameObject* criminal = Gm()->Eneny_Cars[0];
  ASSERT_TRUE(criminal->ActiveInHierarchy());
  int last = Metres(TextOf(Obj("Canvs_car/UI_Game/Distance")));
  EXPECT_GT(last, 20);
  // Put the police car ever nearer behind the criminal car.
  for (float gap : {80.0f, 50.0f, 25.0f, 10.0f}) {
    bl::Vector3 behind = criminal->transform.Position() - criminal->transform.Forward() * gap;
    police->transform.SetPosition(behind);
    Step();
    int now = Metres(TextOf(Obj("Canvs_car/UI_Game/Distance")));
    EXPECT_LT(now, last) << "at a gap of " << gap << " m";
    EXPECT_NEAR(now, gap, 6);
    last = now;
  }
}

// The icon of a switch shows its state, and pressing it changes both.
TEST_F(ChaseTest, DrivingSwitchIconsShowTheirState) {
  ToTheDrive(1);
  struct Row {
    const char* on;
    const char* off;
    bool startsOn;
  };
  const Row rows[] = {{"Police_Siren_ONN", "Police_Siren_OFF", true},
                      {"Head_lights_ON", "Head_lights_OFF", false},
                      {"BG_Music_ONN", "BG_Music_OFF", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.off);
    EXPECT_EQ(Active(r.off), r.startsOn);
    EXPECT_EQ(Active(r.on), !r.startsOn);
    ASSERT_TRUE(Click(r.startsOn ? r.off : r.on));
    Step();
    EXPECT_EQ(Active(r.off), !r.startsOn);
    EXPECT_EQ(Active(r.on), r.startsOn);
  }
  EXPECT_EQ(Gm()->Siren->volume, 0);
  EXPECT_TRUE(Gm()->Players_Game[1]->transform.Child(1)->gameObject->ActiveSelf());
  // The scheme button names the scheme it has set.
  ASSERT_TRUE(Click("Control_Changer"));
  ASSERT_TRUE(Click("Control_Changer"));
  Step();
  EXPECT_EQ(TextOf(Obj("Canvs_car/UI_Game/Control_Changer/Scheme")), "Tilt");
}

// Bearings on the map: straight ahead is up, to the car's right is right,
// whichever way the car faces.
TEST(MinimapTest, MapPointsTurnWithTheCar) {
  struct Row {
    float heading;
    bl::Vector3 world;
    bl::Vector2 expected;
  };
  const bl::Vector3 car{10, 0, 20};
  const Row rows[] = {
      {0, {10, 0, 30}, {0, 10}},     // ahead of a car facing +z
      {0, {20, 0, 20}, {10, 0}},     // to its right
      {90, {20, 0, 20}, {0, 10}},    // facing +x: +x is ahead
      {90, {10, 0, 30}, {-10, 0}},   // and +z on its left
      {180, {10, 0, 30}, {0, -10}},  // facing -z: +z behind
      {-90, {10, 0, 10}, {-10, 0}},  // facing -x: -z on its left
  };
  for (const Row& r : rows) {
    bl::Vector2 p = Minimap::MapPoint(car, r.heading, r.world, 2);
    EXPECT_NEAR(p.x, r.expected.x * 2, 1e-3) << "heading " << r.heading;
    EXPECT_NEAR(p.y, r.expected.y * 2, 1e-3) << "heading " << r.heading;
  }
}

TEST(MinimapTest, StreetsAreCutToTheMap) {
  struct Row {
    bl::Vector2 a, b;
    bool shown;
    bl::Vector2 a2, b2;
  };
  const Row rows[] = {
      {{-200, 0}, {200, 0}, true, {-100, 0}, {100, 0}},  // across: cut both ends
      {{0, 0}, {0, 300}, true, {0, 0}, {0, 100}},        // from the centre out
      {{-20, 5}, {20, 5}, true, {-20, 5}, {20, 5}},      // wholly inside
      {{-200, 150}, {200, 150}, false, {}, {}},          // wholly outside
      {{150, -10}, {300, 10}, false, {}, {}},            // outside, pointing away
  };
  for (const Row& r : rows) {
    bl::Vector2 a = r.a, b = r.b;
    ASSERT_EQ(Minimap::ClipToCircle(a, b, 100), r.shown);
    if (!r.shown) continue;
    EXPECT_NEAR(a.x, r.a2.x, 0.5f);
    EXPECT_NEAR(a.y, r.a2.y, 0.5f);
    EXPECT_NEAR(b.x, r.b2.x, 0.5f);
    EXPECT_NEAR(b.y, r.b2.y, 0.5f);
  }
}

// In the scene: the suspect's marker points where the suspect is, on the
// rim once it is beyond the map's reach.
TEST_F(ChaseTest, MinimapMarkerKeepsTheSuspectsBearing) {
  ToTheDrive(0);
  Step();
  bl::GameObject* police = Gm()->Players_Game[0];
  bl::GameObject* criminal = Gm()->Eneny_Cars[0];
  auto* map = Obj("Canvs_car/UI_Game/Minimap")->GetComponent<Minimap>();
  bl::UiRect* marker = map->markers[0].image->Rect();
  for (float gap : {40.0f, 400.0f}) {
    SCOPED_TRACE(gap);
    // The suspect straight to the police car's right.
    police->transform.SetPosition(criminal->transform.Position() - police->transform.Right() * gap);
    Step();
    bl::Vector2 p = marker->AnchoredPosition();
    EXPECT_GT(p.x, 0);
    EXPECT_NEAR(p.y, 0, 3);
    EXPECT_LE(std::hypot(p.x, p.y), map->radius);
    if (gap > 300) {
      EXPECT_GT(std::hypot(p.x, p.y), map->radius - 12);
    }
  }
}

}  // namespace
}  // namespace bltest
