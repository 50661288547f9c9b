// The real parking scene, driven like a player would: a small autopilot
// follows a line of points to the bay and works the car through one of the
// ways a person drives it (the car's own input, the keyboard, or the
// on-screen controls of each scheme).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "content/rigs/car_alarm.h"
#include "engine/anim/anim.h"
#include "game/parking/parking.h"
#include "platform/vehicle/vehicle.h"
#include "tests/game/app/app_fixture.h"

namespace {

enum class Way { Direct, Keyboard, Touch, Wheel, Tilt };

struct Point {
  float x, z;
  bool reverse = false;
};

struct Route {
  int level;
  std::vector<Point> points;
};

// Car centre points, the last one inside the target bay.
const Route kRoutes[] = {
    {0, {{0, 22.0f}}},
    {1, {{-7, 12.8f}, {-4.3f, 12.5f}, {-2.15f, 13.1f}, {-0.6f, 14.7f}, {0, 16.8f}, {0, 21.0f}}},
    {2, {{0, -3.0f, true}}},
    {3, {{0, 10}, {0, 17}, {3.2f, 23.5f}, {4, 26.5f}, {4, 30.0f}}},
    {4, {{0, 4}, {0, 27}, {0, 33}, {2.5f, 37.5f}, {5.5f, 40}, {8.3f, 40}}},
};

class ParkingDriveTest : public bltest::GameTest {
 protected:
  void Play(int level) {
    LevelSelection_Police_CarParking::LevelNo = level;
    Start("Game_Play_P_Parking");
    Step();
    gm = bl::GameObject::Find("GamePlay_PC")->GetComponent<GamePlay_PC>();
    car = gm->Player_->GetComponent<bl::CarController>();
    controls = bl::GameObject::FindAny("Car_Controls")->GetComponent<bl::CarControls>();
    for (bl::GameObject* o : bl::GameObject::FindAllWithTag("Finish"))
      if (o->ActiveInHierarchy()) bay = o;
    ASSERT_NE(bay, nullptr);
  }
  // The bay switches itself off when the car reaches it.
  bool Finished() const { return !bay->ActiveSelf(); }

  static float DeltaAngle(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return d;
  }
  static bl::Vector2 Centre(const bl::Component* c) {
    bl::Vector3 corners[4];
    bl::UiRect::Of(c->gameObject)->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void Press(int id, const bl::Component* button, bool down, bool& held) {
    if (down == held) return;
    held = down;
    if (down)
      bl::Input::FeedPointerDown(id, Centre(button));
    else
      bl::Input::FeedPointerUp(id, Centre(button));
  }

  // Pure pursuit along the route: steer for the point `kLookAhead` metres
  // on from the nearest point of the line; slow down towards its end.
  static constexpr float kLookAhead = 3.0f;
  static constexpr float kWheelBase = 2.7f;
  static constexpr float kMaxSteer = 32.0f;
  bl::CarInput Aim(const std::vector<bl::Vector2>& line, bool reverse) const {
    bl::Vector3 p3 = gm->Player_->transform.Position();
    bl::Vector2 pos{p3.x, p3.z};
    // Nearest point, as a distance along the line.
    float best = 1e9f, along = 0, walked = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      bl::Vector2 a = line[i], b = line[i + 1];
      float len = bl::Vector2::Distance(a, b);
      float u = bl::Mathf::Clamp01(bl::Vector2::Dot(pos - a, b - a) / std::max(len * len, 1e-6f));
      float d = bl::Vector2::Distance(pos, a + (b - a) * u);
      if (d < best) {
        best = d;
        along = walked + u * len;
      }
      walked += len;
    }
    float total = walked;
    float goal = std::min(along + kLookAhead, total);
    bl::Vector2 target = line.back();
    walked = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      float len = bl::Vector2::Distance(line[i], line[i + 1]);
      if (walked + len >= goal) {
        target = line[i] + (line[i + 1] - line[i]) * ((goal - walked) / std::max(len, 1e-6f));
        break;
      }
      walked += len;
    }
    float yaw = gm->Player_->transform.EulerAngles().y + (reverse ? 180.0f : 0.0f);
    float want = std::atan2(target.x - pos.x, target.y - pos.y) * bl::kRad2Deg;
    float alpha = DeltaAngle(want, yaw) * bl::kDeg2Rad;
    float dist = std::max(bl::Vector2::Distance(pos, target), 0.5f);
    float angle = std::atan(2 * kWheelBase * std::sin(alpha) / dist) * bl::kRad2Deg;
    float steer = bl::Mathf::Clamp(angle / kMaxSteer, -1.0f, 1.0f) * (reverse ? -1.0f : 1.0f);
    float left = total - along;
    float targetKmh = std::min(10.0f, 2.0f + left * 1.5f);
    float speed = car->ForwardSpeed() * 3.6f * (reverse ? -1.0f : 1.0f);
    float throttle = bl::Mathf::Clamp((targetKmh - speed) * 0.25f, -1.0f, 1.0f);
    if (speed < -0.5f) throttle = 1;  // rolling the wrong way: push on
    return {reverse ? -throttle : throttle, steer, false};
  }

  void Apply(Way way, const bl::CarInput& in) {
    bool gas = in.throttle > 0.25f, back = in.throttle < -0.25f;
    bool left = in.steer < -0.3f, right = in.steer > 0.3f;
    switch (way) {
      case Way::Direct:
        car->Hold(in);
        break;
      case Way::Keyboard:
        bl::Input::FeedKey("W", gas);
        bl::Input::FeedKey("S", back);
        bl::Input::FeedKey("A", left);
        bl::Input::FeedKey("D", right);
        break;
      case Way::Touch:
      case Way::Wheel:
      case Way::Tilt:
        Press(1, controls->gas, gas, gasHeld);
        Press(2, controls->brake, back, brakeHeld);
        if (way == Way::Touch) {
          Press(3, controls->left, left, leftHeld);
          Press(4, controls->right, right, rightHeld);
        } else if (way == Way::Tilt) {
          float roll = in.steer * 25.0f * bl::kDeg2Rad;
          bl::Input::FeedTilt({std::sin(roll), -std::cos(roll), 0});
        } else {
          bl::Vector2 c = controls->wheel->ScreenCentre();
          float a = in.steer * controls->wheel->maxAngle * bl::kDeg2Rad;
          bl::Vector2 at = c + bl::Vector2{100 * std::sin(a), 100 * std::cos(a)};
          if (!wheelHeld) bl::Input::FeedPointerDown(5, c + bl::Vector2{0, 100});
          wheelHeld = true;
          bl::Input::FeedPointerMove(5, at);
        }
        break;
    }
  }

  // Drives the route from where the car stands; true once the bay fired.
  bool Drive(const Route& r, Way way, double seconds = 90, const std::function<void()>& eachFrame = {}) {
    bl::Vector3 at = gm->Player_->transform.Position();
    std::vector<bl::Vector2> line{{at.x, at.z}};
    for (const Point& p : r.points) line.push_back({p.x, p.z});
    bool reverse = r.points.front().reverse;
    double end = Now() + seconds;
    while (Now() < end) {
      Apply(way, Aim(line, reverse));
      Step();
      if (eachFrame) eachFrame();
      if (Finished()) return true;
    }
    bl::Vector3 pos = gm->Player_->transform.Position();
    ADD_FAILURE() << "level " << r.level << " stuck at (" << pos.x << ", " << pos.y << ", " << pos.z
                  << ") heading " << gm->Player_->transform.EulerAngles().y;
    return false;
  }

  GamePlay_PC* gm = nullptr;
  bl::CarController* car = nullptr;
  bl::CarControls* controls = nullptr;
  bl::GameObject* bay = nullptr;
  bool gasHeld = false, brakeHeld = false, leftHeld = false, rightHeld = false, wheelHeld = false;
};

// All the way into every bay the driving camera stays out of walls, kerbs
// and signs, and nothing of the level stands between it and the car.
TEST_F(ParkingDriveTest, TheCameraKeepsOutOfWallsAndSeesTheCar) {
  for (const Route& r : kRoutes) {
    SCOPED_TRACE(r.level);
    Play(r.level);
    auto* cam = gm->car_Cam_my;
    bl::Rigidbody* body = gm->Player_->GetComponent<bl::Rigidbody>();
    auto isCar = [&](const bl::Collider* c) {
      return c->AttachedRigidbody() == body || c->transform->IsChildOf(&gm->Player_->transform);
    };
    int inside = 0, hidden = 0;
    std::string blocker;
    ASSERT_TRUE(Drive(r, Way::Direct, 90, [&] {
      if (!cam->IsActiveAndEnabled()) return;
      bl::Vector3 eye = cam->transform->Position();
      for (bl::Collider* c : bl::Physics::OverlapSphere(eye, 0.2f))
        if (!isCar(c)) ++inside;
      // The roof and the four corners of the body: the whole car is in sight.
      const bl::Transform& t = gm->Player_->transform;
      bool seen = true;
      for (bl::Vector3 local : {bl::Vector3{0, 1.2f, 0}, bl::Vector3{-0.8f, 0.7f, -2}, bl::Vector3{0.8f, 0.7f, -2},
                                bl::Vector3{-0.8f, 0.7f, 2}, bl::Vector3{0.8f, 0.7f, 2}}) {
        bl::Vector3 at = t.TransformPoint(local);
        for (const bl::RaycastHit& h : bl::Physics::RaycastAll(eye, (at - eye).Normalized(),
                                                               bl::Vector3::Distance(eye, at)))
          if (!isCar(h.collider)) {
            seen = false;
            blocker = h.gameObject->name;
          }
      }
      if (!seen) ++hidden;
    }));
    EXPECT_EQ(inside, 0) << "frames with the camera inside something";
    EXPECT_EQ(hidden, 0) << "frames with something between the camera and the car (" << blocker << ")";
  }
}

TEST_F(ParkingDriveTest, EveryLevelCanBeDrivenIntoItsBay) {
  for (const Route& r : kRoutes) {
    SCOPED_TRACE(r.level);
    Store().SetInt("TotalCash", 0);
    Play(r.level);
    bl::Vector3 start = bl::GameObject::Find("Pos_start_" + std::to_string(r.level))->transform.Position();
    EXPECT_LT(bl::Vector3::Distance(gm->Player_->transform.Position(), start), 0.1f);
    ASSERT_TRUE(Drive(r, Way::Direct));
    car->Release();
    // Braked and held in the bay until the level completes.
    RunFor(5.2);
    EXPECT_EQ(Store().GetInt("UnlockLevel_PC" + std::to_string(r.level)), 1);
    EXPECT_EQ(Store().GetInt("TotalCash"), 1000);
    EXPECT_LT(car->ForwardSpeed() * 3.6f, 1.0f);
  }
}

// The tight row needs real steering: every way a person drives gets in.
TEST_F(ParkingDriveTest, TheTightRowCanBeParkedWithEverySchemeAndTheKeyboard) {
  struct Case {
    Way way;
    void (*scheme)(GamePlay_PC&);
  } cases[] = {
      {Way::Keyboard, [](GamePlay_PC& g) { g.Touch(); }},
      {Way::Touch, [](GamePlay_PC& g) { g.Touch(); }},
      {Way::Wheel, [](GamePlay_PC& g) { g.Steering(); }},
      {Way::Tilt, [](GamePlay_PC& g) { g.tilt(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.way));
    gasHeld = brakeHeld = leftHeld = rightHeld = wheelHeld = false;
    Play(1);
    c.scheme(*gm);
    Step();
    EXPECT_TRUE(Drive(kRoutes[1], c.way));
    Apply(c.way, {});
    if (wheelHeld) bl::Input::FeedPointerUp(5, controls->wheel->ScreenCentre());
    bl::Input::FeedTilt({0, 0, -1});
  }
}

// Paused, or parked at the finish, the driving controls are hidden: W held
// down, or the car's own input, moves it nowhere.
TEST_F(ParkingDriveTest, TheCarTakesNoInputWhileItsControlsAreHidden) {
  for (bool atTheFinish : {false, true}) {
    SCOPED_TRACE(atTheFinish ? "finish" : "pause");
    Play(0);
    RunFor(1);
    if (atTheFinish) {
      ASSERT_TRUE(Drive(kRoutes[0], Way::Direct));
      car->Release();
    } else {
      ASSERT_TRUE(Click("Puase_Game"));
    }
    RunFor(1.5);  // held by the drag
    ASSERT_FALSE(Active("Ui_Game"));
    bl::Vector3 at = gm->Player_->transform.Position();
    bl::Input::FeedKey("W", true);
    RunFor(1.5);
    bl::Input::FeedKey("W", false);
    car->Hold({1, 0, false});
    RunFor(1.5);
    car->Release();
    EXPECT_LT(bl::Vector3::Distance(gm->Player_->transform.Position(), at), 0.05f);
  }
}

// Walls and kerbs stop the car: driving flat out at them leaves it on this side.
TEST_F(ParkingDriveTest, WallsAndKerbsStopTheCar) {
  Play(0);
  car->Hold({1, 0, false});
  // Off the bay's line, straight at the back wall at z = 26.
  gm->Player_->transform.SetPosition({8, 0, 0});
  RunFor(12);
  EXPECT_LT(gm->Player_->transform.Position().z, 26 - 2.0f);
  EXPECT_FALSE(Finished());
  // Straight at the end of the kerb island (x = -12, z from 8).
  gm->Player_->transform.SetPositionAndRotation({-12, 0, -4}, bl::Quaternion::Identity());
  RunFor(8);
  EXPECT_LT(gm->Player_->transform.Position().z, 8 - 1.5f);
  EXPECT_LT(gm->Player_->transform.Position().y, 0.3f) << "not up on the kerb";
  Play(2);
  car->Hold({1, 0, false});
  RunFor(10);
  EXPECT_LT(gm->Player_->transform.Position().z, 26 - 2.0f) << "the lane's end wall";
}

}  // namespace

namespace {

// A parked car's alarm shows: hazard lights blink and the body sways while
// the police car is alongside, and both settle when it leaves.
TEST_F(ParkingDriveTest, ParkedCarAlarmShowsWhileThePoliceCarIsAlongside) {
  Play(0);
  bl::GameObject* parked = bl::GameObject::FindAny("Levels_/Levels__0/Parked_Car_0");
  auto* alarm = parked->GetComponent<content::CarAlarm>();
  bl::Transform* rock = parked->transform.Find("Rock");
  bl::Quaternion rest = rock->LocalRotation();
  gm->Player_->transform.SetPosition(parked->transform.Position() + bl::Vector3{1.95f, 0, 0});
  int lit = 0, swayed = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    lit += alarm->Flashing();
    swayed += bl::Quaternion::Angle(rock->LocalRotation(), rest) > 0.5f;
  }
  EXPECT_TRUE(parked->GetComponent<bl::Animator>()->Enabled());
  EXPECT_GT(lit, 10);
  EXPECT_LT(lit, 50) << "blinking, not steady";
  EXPECT_GT(swayed, 10);
  gm->Player_->transform.SetPosition({0, 0, 0});
  Step(5);
  EXPECT_FALSE(parked->GetComponent<bl::Animator>()->Enabled());
  EXPECT_FALSE(alarm->Flashing());
  EXPECT_LT(bl::Quaternion::Angle(rock->LocalRotation(), rest), 0.01f);
}

}  // namespace
