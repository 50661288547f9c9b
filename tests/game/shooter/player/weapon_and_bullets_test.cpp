/*
 * Drives a weapon and its bullets frame by frame on a bare test runtime, with no player or scene
 * around them. The fixture builds weapons and box walls, and each bullet used is a probe that
 * reports its hit through a static. Objects are filled in between BeginBatch and EndBatch, so
 * their start-up code sees those values; the tests then advance time with Step or RunFor. They
 * check reload sums, the blocks on shooting, the muzzle's aim, flight, decals and clamping.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "game/shooter/player/abstract_bullet.h"
#include "game/shooter/player/bullet_decals.h"
#include "game/shooter/player/player_weapon.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::PlayerWeapon;

// A bullet that only remembers what it hit.
class ProbeBullet : public Brassfire::AbstractBullet {
 public:
  // Static because the bullet is destroyed on its hit and a member would go with it; SetUp clears
  // it between tests.
  static inline GameObject* lastHit = nullptr;
  void OnBulletCollision(const bl::RaycastHit& hit) override { lastHit = hit.gameObject; }
};

class WeaponAndBulletsTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    Brassfire::ShooterLayers::Install();
    ProbeBullet::lastHit = nullptr;
  }

  // The counts must be set before EndBatch, which checks them: more rounds than `mag` would be cut
  // down to `mag`.
  PlayerWeapon* Weapon(int mag, int inMag, int spare) {
    rt->BeginBatch();
    GameObject* o = GameObject::Create("Weapon");
    auto* w = o->AddComponent<PlayerWeapon>();
    w->MagCapacity = mag;
    w->BulletsInMag = inMag;
    w->BulletsAmount = spare;
    w->BulletPosition = GameObject::Create("Muzzle", o);
    w->BulletTemplate = {"Probe", [](GameObject& b) { b.AddComponent<ProbeBullet>()->hitLayers = bl::Layers::kAll; }};
    rt->EndBatch();
    Step();
    return w;
  }

  // `size` is the full extent, so 0.5 deep at z = 5 puts the near face at 4.75. The collider's
  // material name is what decals are matched against.
  GameObject* Wall(const std::string& name, Vector3 centre, Vector3 size, const std::string& material = "Default") {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(centre);
    auto* c = o->AddComponent<bl::BoxCollider>();
    c->size = size;
    c->material.name = material;
    return o;
  }
};

TEST_F(WeaponAndBulletsTest, ReloadMovesWhatFitsFromTheSpares) {
  struct Case {
    // 25 rounds leave room for 5, so all 3 spares go in. From 0 the room is the limit: 30 of 100
    // go in and 70 stay. With no spares the reload is still called and must change nothing.
    int inMag, spare, mag, spareAfter;
  } cases[] = {{25, 3, 28, 0}, {0, 100, 30, 70}, {29, 1, 30, 0}, {10, 0, 10, 0}};
  for (const Case& c : cases) {
    PlayerWeapon* w = Weapon(30, c.inMag, c.spare);
    ASSERT_EQ(w->CanReload(), c.spare > 0);
    w->Reload();
    w->ReloadFinished();
    EXPECT_EQ(w->BulletsInMag, c.mag) << c.inMag << "+" << c.spare;
    EXPECT_EQ(w->BulletsAmount, c.spareAfter) << c.inMag << "+" << c.spare;
    GameObject::Destroy(w->gameObject);
  }
  EXPECT_FALSE(Weapon(30, 30, 90)->CanReload()) << "a full magazine needs no reload";
}

// The shot's cooldown runs out within the half second while the reload is still open, so a
// cooldown that simply switched shooting back on would fail the first check. One shot leaves 19
// rounds, and 11 spares fill the magazine to 30.
TEST_F(WeaponAndBulletsTest, ACooldownEndingDuringAReloadLeavesShootingBlockedUntilItEnds) {
  PlayerWeapon* w = Weapon(30, 20, 30);
  w->Fire({0, 0, 10});
  w->Reload();
  RunFor(0.5);
  EXPECT_FALSE(w->CanShoot());
  w->ReloadFinished();
  EXPECT_TRUE(w->CanShoot());
  EXPECT_EQ(w->BulletsInMag, 30);
}

TEST_F(WeaponAndBulletsTest, AnEmptyMagazineClicksAndBlocksTheTriggerFor0Point4Seconds) {
  PlayerWeapon* w = Weapon(30, 1, 0);
  w->Fire({0, 0, 10});
  RunFor(0.2);
  w->Fire({0, 0, 10});
  EXPECT_EQ(w->BulletsInMag, 0);
  // Rounds are put in so that an empty magazine cannot be the reason for the refusal below. The
  // two checks fall 0.3 and 0.45 s after the dry click, on either side of 0.4.
  w->BulletsInMag = 5;  // as if reloaded by hand
  RunFor(0.3);
  EXPECT_FALSE(w->CanShoot()) << "the dry click's block runs 0.4 s";
  RunFor(0.15);
  EXPECT_TRUE(w->CanShoot());
}

TEST_F(WeaponAndBulletsTest, AFirePointAtTheOriginMeansNothingAimedAtAndTheMuzzlePointsUp) {
  PlayerWeapon* w = Weapon(30, 30, 0);
  w->Fire(Vector3::Zero());
  const bl::Quaternion want = bl::Quaternion::Euler(-90, 0, 0);
  EXPECT_LT(bl::Quaternion::Angle(w->BulletPosition->transform.Rotation(), want), 0.01f);
  // With the muzzle at the origin the way to (0, 0, 10) is exactly forward. The wait lets the
  // first shot's cooldown end.
  w->BulletPosition->transform.SetPosition({0, 0, 0});
  RunFor(0.3);
  w->Fire({0, 0, 10});
  EXPECT_LT(Vector3::Angle(w->BulletPosition->transform.Forward(), Vector3::Forward()), 0.01f);
}

// The first frame carries the bullet from z = 0 past both boxes, so the 5 cm wall is found only if
// the whole path is tested, and the nearer box has to win.
TEST_F(WeaponAndBulletsTest, ABulletWhoseNextPositionIsBeyondAWallHitsTheWall) {
  GameObject* wall = Wall("Wall", {0, 0, 5}, {4, 4, 0.05f});
  Wall("Behind", {0, 0, 8}, {4, 4, 1});
  rt->BeginBatch();
  GameObject* b = GameObject::Create("Bullet");
  auto* probe = b->AddComponent<ProbeBullet>();
  probe->speed = 2000;  // 33 m in one frame
  probe->hitLayers = bl::Layers::kAll;
  rt->EndBatch();
  Step();
  EXPECT_EQ(ProbeBullet::lastHit, wall);
  Step();
  EXPECT_EQ(GameObject::Find("Bullet"), nullptr) << "destroyed on the hit";
}

TEST_F(WeaponAndBulletsTest, TheFlightIsAClosedFormOfTimeAndEndsAfterLifeTime) {
  rt->BeginBatch();
  GameObject* b = GameObject::Create("Bullet");
  auto* probe = b->AddComponent<ProbeBullet>();
  probe->speed = 10;
  probe->lifeTime = 1;
  probe->hitLayers = bl::Layers::kAll;
  rt->EndBatch();
  // Elapsed time is read from the clock and not taken as 0.5, since RunFor advances in frames.
  const double start = bl::Time::Now();
  RunFor(0.5);
  EXPECT_NEAR(b->transform.Position().z, 10 * (bl::Time::Now() - start), 1e-3);
  RunFor(0.6);
  EXPECT_EQ(GameObject::Find("Bullet"), nullptr);
}

TEST_F(WeaponAndBulletsTest, DecalsMatchAMaterialWhoseNameContainsTheEntrysAndLieOnTheHitObject) {
  auto decals = std::make_shared<Brassfire::BulletDecals>();
  auto mark = [](const char* name) { return bl::ObjectTemplate{name, [](GameObject&) {}}; };
  decals->decalProperties = {{"Metal", {"Metal"}, {mark("Mark_Metal")}}, {"Wood", {"Wood"}, {mark("Mark_Wood")}}};
  ASSERT_EQ(decals->Matching("Metal (Instance)").size(), 1u);
  EXPECT_EQ(decals->Matching("Metal (Instance)")[0]->name, "Metal");
  EXPECT_TRUE(decals->Matching("Concrete").empty());

  GameObject* wall = Wall("Wall", {0, 0, 5}, {4, 4, 0.5f}, "Metal (Instance)");
  // The mark lies in the wall's face, so one of its axes runs along the doubled y and would
  // measure 2 if it took on the parent's scale. Depth is not scaled, so the near face stays at
  // 4.75.
  wall->transform.SetLocalScale({1, 2, 1});
  rt->BeginBatch();
  GameObject* b = GameObject::Create("Bullet");
  auto* probe = b->AddComponent<ProbeBullet>();
  probe->hitLayers = bl::Layers::kAll;
  probe->decals = decals;
  rt->EndBatch();
  // The probe keeps its default speed, which must cover the 4.75 m to the wall in this time.
  RunFor(0.1);
  GameObject* m = GameObject::Find("Mark_Metal");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->transform.Parent(), &wall->transform);
  EXPECT_EQ(GameObject::Find("Mark_Wood"), nullptr);
  EXPECT_NEAR(m->transform.Position().z, 5 - 0.25f, 1e-3f) << "on the near face";
  EXPECT_LT(Vector3::Angle(m->transform.Up(), Vector3::Back()), 0.1f) << "up along the face normal";
  auto worldLength = [m](Vector3 axis) {
    return (m->transform.TransformPoint(axis) - m->transform.TransformPoint(Vector3::Zero())).Magnitude();
  };
  for (Vector3 axis : {Vector3::Right(), Vector3::Forward()})
    EXPECT_NEAR(worldLength(axis), 1, 1e-3f) << "not stretched with the wall";
  RunFor(7.5);
  EXPECT_EQ(GameObject::Find("Mark_Metal"), nullptr) << "gone after destroyTime";
}

TEST_F(WeaponAndBulletsTest, EditorValuesOutOfRangeAreClampedWithOneLineEach) {
  rt->BeginBatch();
  auto* w = GameObject::Create("Weapon")->AddComponent<PlayerWeapon>();
  w->MagCapacity = 10;
  w->BulletsInMag = 40;
  w->BulletsAmount = -3;
  w->MinDeviationAlongY = 0.5f;
  w->MaxDeviationAlongY = 0.3f;
  rt->EndBatch();
  // Checked with no frame run, so the clamping has to happen as the batch ends. The minimum
  // deviation is pulled down to the maximum, 0.5 to 0.3.
  EXPECT_EQ(w->BulletsInMag, 10);
  EXPECT_EQ(w->BulletsAmount, 0);
  EXPECT_FLOAT_EQ(w->MinDeviationAlongY, 0.3f);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "BulletsInMag"));
}

}  // namespace
