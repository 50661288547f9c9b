// The stand-in shooting phase on the real scene: taps through the shooting
// camera knock dummies down, and the level completes on a soldier's kill count.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

class TargetPracticeTest : public ChaseTest {
 protected:
  void Tap(bl::Vector2 at) {
    bl::Input::FeedPointerDown(3, at);
    bl::Input::FeedPointerUp(3, at);
    Step();
  }
  // Taps a dummy where the shooting camera shows it: it must be in view.
  void TapDummy(int i) {
    bl::GameObject* d = Obj("Enemy_Shoot_" + std::to_string(LevelSelection::LevelNo) + "/Target_" + std::to_string(i));
    ASSERT_NE(d, nullptr);
    bl::Vector3 s = Gm()->Cam_Shoot->WorldToScreenPoint(d->transform.Position());
    ASSERT_GT(s.z, 0);
    ASSERT_TRUE(s.x > 0 && s.x < bl::Screen::Width() && s.y > 0 && s.y < bl::Screen::Height()) << s.x << "," << s.y;
    Tap({s.x, s.y});
  }
  // The police car has caught up with the criminal car: the shooting begins.
  void Catch() {
    Step();
    void (Game_PLay::*skips[])() = {&Game_PLay::Skip_ALL_L0, &Game_PLay::Skip_ALL_L1, &Game_PLay::Skip_ALL_L2,
                                    &Game_PLay::Skip_ALL_L3, &Game_PLay::Skip_ALL_L4};
    (Gm()->*skips[Gm()->L()])();
    RunFor(5.5);
    bl::Transform& criminal = Gm()->Eneny_Cars[Gm()->L()]->transform;
    bl::Transform& car = Gm()->Players_Game[Gm()->L()]->transform;
    car.SetPositionAndRotation(criminal.Position() - criminal.Forward() * 6.0f, criminal.Rotation());
    bl::Physics::SyncTransforms();
    Gm()->ON_Chase();
    Step();
  }
};

TEST_F(TargetPracticeTest, LevelCompletesOnTheSoldiersKillCount) {
  struct Case {
    int level, kills;
  };
  for (Case c : {Case{0, 2}, Case{1, 5}, Case{3, 2}, Case{4, 2}}) {
    SCOPED_TRACE(c.level);
    StartLevel(c.level);
    Catch();
    ASSERT_TRUE(Active("Enemy_Shoot_" + std::to_string(c.level)));
    for (int k = 0; k < c.kills; ++k) {
      EXPECT_FALSE(Active("Panels_4")) << "before kill " << k + 1;
      TapDummy(k);
      EXPECT_EQ(Gm()->count, k + 1);
    }
    EXPECT_TRUE(Active("Panels_4"));
    EXPECT_EQ(StoredInt("UnlockLevel_" + std::to_string(c.level)), 1);
    RunFor(6.2);
    EXPECT_TRUE(Active("Panels_1"));
  }
}

TEST_F(TargetPracticeTest, MissesAndFallenDummiesDoNotCount) {
  StartLevel(0);
  Catch();
  TapDummy(0);
  ASSERT_EQ(Gm()->count, 1);
  TapDummy(0);  // already down: the shot goes past it
  // Straight up into the sky.
  Gm()->Cam_Shoot->transform->LookAt(Gm()->Cam_Shoot->transform->Position() + bl::Vector3{0, 100, 1});
  Tap({640, 360});
  EXPECT_EQ(Gm()->count, 1);
  EXPECT_FALSE(Active("Panels_4"));
  EXPECT_EQ(StoredInt("UnlockLevel_0"), 0);
}

}  // namespace
}  // namespace bltest
