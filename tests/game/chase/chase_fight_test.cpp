// The fight after the catch on the real scene, played with the mouse and
// the keyboard: bullet kills complete the level on the soldiers' count, the
// officer's death fails it, and either ending stops the shooter's controls
// and frees the cursor for the chase's panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/shooter/shooter.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

using bl::Vector3;

// The camera turns 0.4 degrees for each pixel of mouse motion.
constexpr float kDegreesPerPixel = 0.4f;

struct Fight {
  int level;
  const char* criminal;  // the car the police car runs into
  int kills;             // the bullet kill that completes the level
  int soldiers, zombies;
};
const Fight kFights[] = {{0, "Eneny_Cars_0", 2, 4, 0},
                         {1, "Eneny_Cars_1", 5, 7, 0},
                         {3, "Others_14", 2, 4, 1},
                         {4, "Eneny_Cars_4", 2, 4, 0}};

class ChaseFightTest : public ChaseTest {
 protected:
  void SetUp() override {
    ChaseTest::SetUp();
    Brassfire::ResetShooterStatics();
    Korvel::ResetStatics();
  }
  void TearDown() override {
    ChaseTest::TearDown();
    Brassfire::ResetShooterStatics();
    Korvel::ResetStatics();
  }

  // Skip the intro, drive off and run into the criminal car: the fight
  // starts 2 s after the catch.
  void ToTheFight(const Fight& f) {
    ToTheDrive(f.level);
    RunFor(2);
    Place("Players_Game_" + std::to_string(f.level), f.criminal);
    for (int i = 0; i < 600 && !Active("Char_Main"); ++i) Step();
    ASSERT_TRUE(Active("Char_Main"));
    Step();
  }

  std::vector<Brassfire::EnemyBehaviour*> Standing(int level) {
    std::vector<Brassfire::EnemyBehaviour*> out;
    for (auto* e : Obj("Enemy_Shoot_" + std::to_string(level))->GetComponentsInChildren<Brassfire::EnemyBehaviour>())
      if (e->GetHP() > 0) out.push_back(e);
    return out;
  }

  // Where the crosshair must go on a soldier: the middle of his head.
  static Vector3 HeadOf(Brassfire::EnemyBehaviour* e) {
    bl::Transform* head = e->transform->Find("Hips/Spine/Chest/Head/HeadMesh");
    return head ? head->Position() : e->transform->Position() + Vector3{0, 1.7f, 0};
  }

  // One frame of a player's hand on the mouse: turn the view towards
  // `target` and, once the crosshair is on it, click (when he means to fire).
  void AimAndFire(Vector3 target, bool* pressed, bool fire = true) {
    bl::Transform& lens = *Gm()->Cam_Shoot->transform;
    Vector3 want = target - lens.Position(), have = lens.Forward();
    auto yaw = [](Vector3 v) { return std::atan2(v.x, v.z) * bl::kRad2Deg; };
    auto up = [](Vector3 v) { return std::atan2(v.y, std::hypot(v.x, v.z)) * bl::kRad2Deg; };
    float turn = std::remainder(yaw(want) - yaw(have), 360.0f), lift = up(want) - up(have);
    bl::Input::FeedMouseDelta({std::clamp(turn * 0.8f, -20.0f, 20.0f) / kDegreesPerPixel,
                               std::clamp(lift * 0.8f, -20.0f, 20.0f) / kDegreesPerPixel});
    bool onTarget = fire && std::fabs(turn) < 0.6f && std::fabs(lift) < 0.6f;
    bl::Input::FeedMouseButton(0, onTarget && !*pressed);
    *pressed = onTarget && !*pressed;
    // An empty magazine, as the HUD shows it: reload.
    auto* weapon = Gm()->Char_Main2->GetComponent<Brassfire::PlayerBehaviour>()->CurrentWeaponBehaviour();
    bl::Input::FeedKey(bl::Key::R, weapon && weapon->BulletsInMag == 0 && !weapon->IsReloading() && !*pressed);
    Step();
  }

  // Whether the lens sees `e`'s head: the first thing on the line is him.
  bool InSight(Brassfire::EnemyBehaviour* e) {
    Vector3 from = Gm()->Cam_Shoot->transform->Position(), to = HeadOf(e);
    bl::RaycastHit hit;
    if (!bl::Physics::Raycast(from, (to - from).Normalized(), &hit, Vector3::Distance(from, to) + 1,
                              Brassfire::ShooterLayers::PlayerBullet))
      return false;
    return hit.gameObject && hit.gameObject->transform.IsChildOf(e->transform);
  }

  // Shoots the nearest soldier in sight until the level ends or time is
  // up; with none in sight he walks on up the road, stepping from side to
  // side to find a line past what is in the way.
  void ShootItOut(int level, double seconds) {
    bool pressed = false;
    for (double end = Now() + seconds; Now() < end && !Active("Panels_4");) {
      auto standing = Standing(level);
      if (standing.empty()) break;
      Vector3 me = Gm()->Char_Main2->transform.Position();
      std::sort(standing.begin(), standing.end(), [&](auto* a, auto* b) {
        return Vector3::Distance(a->transform->Position(), me) < Vector3::Distance(b->transform->Position(), me);
      });
      auto seen = std::find_if(standing.begin(), standing.end(), [&](auto* e) { return InSight(e); });
      bool searching = seen == standing.end();
      bool right = static_cast<int>(Now() / 2) % 2 == 0;
      bl::Input::FeedKey(bl::Key::W, searching);
      bl::Input::FeedKey(bl::Key::D, searching && right);
      bl::Input::FeedKey(bl::Key::A, searching && !right);
      AimAndFire(HeadOf(searching ? standing.front() : *seen), &pressed, !searching);
    }
    for (bl::Key k : {bl::Key::W, bl::Key::A, bl::Key::D, bl::Key::R}) bl::Input::FeedKey(k, false);
    bl::Input::FeedMouseButton(0, false);
  }

  // The ending handed the mouse back to the chase's panels.
  void ExpectControlsStopped() {
    EXPECT_FALSE(Active("Char_Main/DesktopInput"));
    EXPECT_FALSE(bl::Input::CursorLocked());
    EXPECT_TRUE(bl::Input::CursorVisible());
    EXPECT_EQ(Brassfire::InputController::VerticalMovement, 0);
  }
};

TEST_F(ChaseFightTest, EachFightIsPeopledAndTheOfficerGetsOutByTheDoor) {
  for (const Fight& f : kFights) {
    SCOPED_TRACE(f.level);
    ToTheFight(f);
    EXPECT_EQ(static_cast<int>(Standing(f.level).size()), f.soldiers);
    EXPECT_EQ(static_cast<int>(Obj("Enemy_Shoot_" + std::to_string(f.level))
                                   ->GetComponentsInChildren<Brassfire::ZombieBehaviour>()
                                   .size()),
              f.zombies);
    EXPECT_NE(Gm()->Char_Main2->tag, "Player") << "the car's catch and trigger react to that tag";
    EXPECT_EQ(Gm()->Cam_Shoot->transform->Parent()->gameObject->name, "Container") << "the rig took the lens";
    Vector3 officer = Gm()->Char_Main2->transform.Position();
    Vector3 car = Gm()->Players_Game[f.level]->transform.Position();
    float apart = std::hypot(officer.x - car.x, officer.z - car.z);
    EXPECT_GT(apart, 1.2f) << "beside the car, not in it";
    EXPECT_LT(apart, 3.0f);
    EXPECT_LT(officer.y - car.y, 0.5f) << "on the road, not on the roof";
  }
}

TEST_F(ChaseFightTest, BulletKillsCompleteTheLevelOnItsCount) {
  for (const Fight& f : kFights) {
    SCOPED_TRACE(f.level);
    ToTheFight(f);
    ShootItOut(f.level, 60);
    ASSERT_TRUE(Active("Panels_4")) << "kills: " << Gm()->count;
    EXPECT_EQ(Gm()->count, f.kills);
    EXPECT_EQ(StoredInt("UnlockLevel_" + std::to_string(f.level)), 1);
    ExpectControlsStopped();
    RunFor(6.2);
    EXPECT_TRUE(Active("Panels_1"));
    EXPECT_FALSE(Active("Panels_0"));
  }
}

// He walks up the road firing into the air: every soldier in earshot turns
// on him.
TEST_F(ChaseFightTest, TheOfficersDeathFailsTheLevelAndStoresNothing) {
  for (const Fight& f : kFights) {
    SCOPED_TRACE(f.level);
    ToTheFight(f);
    bl::Input::FeedMouseDelta({0, 60 / kDegreesPerPixel});
    bl::Input::FeedKey(bl::Key::W, true);
    bl::Input::FeedMouseButton(0, true);
    for (int i = 0; i < 60 * 60 && !Active("Panels_4"); ++i) Step();
    bl::Input::FeedKey(bl::Key::W, false);
    bl::Input::FeedMouseButton(0, false);
    ASSERT_TRUE(Active("Panels_4"));
    EXPECT_LE(Gm()->Char_Main2->GetComponent<Brassfire::PlayerBehaviour>()->GetCurrentHP(), 0);
    EXPECT_EQ(StoredInt("UnlockLevel_" + std::to_string(f.level)), 0);
    ExpectControlsStopped();
    RunFor(6.2);
    EXPECT_TRUE(Active("Panels_0"));
    EXPECT_FALSE(Active("Panels_1"));
  }
}

}  // namespace
}  // namespace bltest
