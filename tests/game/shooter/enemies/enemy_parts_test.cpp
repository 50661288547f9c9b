// The soldier's gun, hit zones and health bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/rigs/shooter_weapons.h"
#include "engine/ui/graphic.h"
#include "game/shooter/player/bullet_targets.h"
#include "game/shooter/player/player_grenade.h"
#include "game/shooter/vehicles/vehicle.h"
#include "game/shooter/player/player_bullet.h"
#include "game/framework/events.h"
#include "tests/game/shooter/soldier_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using content::Soldier;
using Korvel::Events;

// Checks the parts around a soldier one by one: his gun's rate and aim, the zones that weigh a
// bullet's damage, what a grenade or a car does to him, the health bar and the debug drawing. Some
// tests build a bare object with just the component in question, others a whole soldier whose
// bones carry the zones. Bullets are really spawned and flown into a zone, while blasts and car
// contacts are called directly. Results are read from his health, the raised events, the log or
// the drawn lines.
class EnemyPartsTest : public bltest::SoldierTest {};

// Find returns one object at a time, so each one found is renamed to let the next come up. The
// names stay changed, and a second call counts only objects made since.
int CountNamed(const std::string& name) {
  int n = 0;
  while (GameObject* o = GameObject::Find(name)) {
    ++n;
    o->name += "_counted";
  }
  return n;
}

TEST_F(EnemyPartsTest, TheGunFiresOncePerShootFrequency) {
  GameObject* o = GameObject::Create("Gun");
  auto* gun = o->AddComponent<Brassfire::EnemyWeapon>();
  gun->BulletPosition = GameObject::Create("Muzzle", o);
  gun->BulletTemplate = {"Shot", [](GameObject& root) { root.name = "Shot"; }};
  Step();
  const Vector3 target{0, 0, 10};
  EXPECT_TRUE(gun->Fire(target));
  EXPECT_FALSE(gun->CanShoot());
  RunFor(0.1);
  EXPECT_FALSE(gun->Fire(target)) << "within 0.14 s of the last shot";
  EXPECT_EQ(CountNamed("Shot"), 1);
  // 0.1 + 0.06 = 0.16 s since the first shot, past the 0.14 s. The refused shot in between must
  // not have started the wait again.
  RunFor(0.06);
  EXPECT_TRUE(gun->CanShoot());
  EXPECT_TRUE(gun->Fire({10, 0, 0}));
  ASSERT_NE(gun->LastBullet(), nullptr);
  EXPECT_NEAR(Vector3::Angle(gun->LastBullet()->transform.Forward(), {1, 0, 0}), 0, 0.1f) << "faces the point";
}

// Counts EnemyHeadshot raises.
struct Headshots {
  int count = 0;
  void On() { ++count; }
  Headshots() { Events::EnemyHeadshot += Korvel::Bind<&Headshots::On>(this); }
  // Unsubscribes the same object the constructor bound, as the event lives on after the test.
  ~Headshots() { Events::EnemyHeadshot -= Korvel::Bind<&Headshots::On>(this); }
};

// A rifle round of the officer (34 damage) fired at `target` from 4 m to the soldier's left.
void Shoot(Vector3 target) {
  // The soldier faces +z, so his left is -x; the round starts there and flies along +x into the
  // target.
  GameObject::Spawn(content::PlayerBulletTemplate(content::WeaponKind::Rifle), target + Vector3{-4, 0, 0},
                    bl::Quaternion::LookRotation({1, 0, 0}));
}

TEST_F(EnemyPartsTest, BulletsHitTheZonesWeighedAndTheHeadRaisesHeadshotsEvenOnTheDead) {
  BuildNav();
  Spawn({0, 0, -30});
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  Headshots heads;
  // The rows run on one soldier and add up: 100 - 20.4 = 79.6 after the forearm at 0.6, 45.6 after
  // the chest at 1, and -56.4 after the head, which takes 34 * 3 = 102. The last row hits him
  // dead: the health stays, but the headshot is still raised.
  struct Case {
    const char* zone;
    bl::Transform* bone;
    Vector3 centre;  // of the zone, in the bone's space
    float hpAfter;
    int headshots;
  } cases[] = {
      {"forearm", s.rig.leftHand->Parent(), {0, -0.13f, 0}, 100 - 34 * 0.6f, 0},
      {"chest", s.rig.chest, {0, 0.12f, 0}, 100 - 34 * 0.6f - 34, 0},
      {"head, killing", s.rig.head, {0, 0.12f, 0}, 100 - 34 * 0.6f - 34 - 102, 1},
      {"head of the dead", s.rig.head, {0, 0.12f, 0}, 100 - 34 * 0.6f - 34 - 102, 2},
  };
  for (const Case& c : cases) {
    // The animated bones have moved since the last physics step; the colliders have to follow them
    // before the aim is taken from the bone.
    bl::Physics::SyncTransforms();
    Shoot(c.bone->TransformPoint(c.centre));
    RunFor(0.2);
    EXPECT_NEAR(s.enemy->GetHP(), c.hpAfter, 1e-3) << c.zone;
    EXPECT_EQ(heads.count, c.headshots) << c.zone;
  }
  EXPECT_FALSE(s.enemy->IsAlive());
}

TEST_F(EnemyPartsTest, TheAutoShooterSeesOnlyALiveSoldier) {
  BuildNav();
  Spawn({0, 0, -30});
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  EXPECT_TRUE(Brassfire::BulletTargets::IsLiveSoldier(*s.root));
  EXPECT_FALSE(Brassfire::BulletTargets::IsLiveSoldier(*s.rig.head->gameObject)) << "the zone is not the root";
  s.enemy->OnGrenadeHit(nullptr);
  EXPECT_FALSE(Brassfire::BulletTargets::IsLiveSoldier(*s.root));
}

TEST_F(EnemyPartsTest, AGrenadeBlastKillsTheSoldiersInItsReachAndADrivenCarThoseItTouches) {
  BuildNav();
  Spawn({0, 0, -30});
  Soldier near = MakeSoldier({0, 0, 0}, 0);
  Soldier far = MakeSoldier({8, 0, 0}, 0);
  Soldier runOver = MakeSoldier({-20, 0, 0}, 0);
  GameObject* g = GameObject::Create("Grenade");
  g->transform.SetPosition({1.5f, 0.3f, 0});
  // Kinematic, so that it does not drop from its place during the frame before the blast.
  g->AddComponent<bl::Rigidbody>()->isKinematic = true;
  g->AddComponent<Brassfire::PlayerGrenade>()->explosionRadius = 5;
  Step();
  g->GetComponent<Brassfire::PlayerGrenade>()->Explode();
  EXPECT_FALSE(near.enemy->IsAlive()) << "1.5 m from the blast";
  EXPECT_TRUE(far.enemy->IsAlive()) << "6.5 m off";
  EXPECT_FLOAT_EQ(near.enemy->GetHP(), 100);

  GameObject* car = GameObject::Create("Car");
  auto* vehicle = car->AddComponent<Brassfire::Vehicle>();
  Step();
  bl::Contact shin;
  // The contact names only the hand, so the car has to find the soldier above it by itself.
  shin.gameObject = runOver.rig.leftHand->gameObject;  // any part of him
  vehicle->OnContactEnter(shin);
  EXPECT_TRUE(runOver.enemy->IsAlive()) << "nobody at the wheel";
  // The flag is set just around the contact: the same touch that did nothing a moment ago now
  // kills.
  player->IsDrivingVehicle = true;
  vehicle->OnContactEnter(shin);
  player->IsDrivingVehicle = false;
  EXPECT_FALSE(runOver.enemy->IsAlive());
}

TEST_F(EnemyPartsTest, AZoneWithNoSoldierAboveItDropsItsHitsWithOneLine) {
  GameObject* stray = GameObject::Create("Stray_Zone");
  auto* zone = stray->AddComponent<Brassfire::EnemyDamagable>();
  auto* bullet = GameObject::Create("Bullet")->AddComponent<Brassfire::PlayerBullet>();
  Step();
  zone->OnBulletHit(bullet);
  // The second hit shows that the line is logged once for the zone and not once for each bullet.
  zone->OnBulletHit(bullet);
  int lines = 0;
  for (const bl::LogLine& l : bl::Log::Lines()) lines += l.text.find("no soldier above it") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(EnemyPartsTest, TheBarFillsWithHpStandsUprightFacingThePlayerAndGoesOnDeath) {
  BuildNav();
  Spawn({0, 0, -10});
  // Turned to 90 degrees, so a bar that merely followed his body would fail the first case.
  Soldier s = MakeSoldier({0, 0, 0}, 90);
  bl::Image* fill = s.bar->fillImage;
  EXPECT_FLOAT_EQ(fill->FillAmount(), 1);
  s.enemy->ApplyBulletDamage(30, {}, 1);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.7f);
  struct Case {
    Vector3 player;
    // The heights of 6 and -1 among the cases would tilt a holder that looked straight at the
    // player; only the yaw may follow him.
    float yaw;  // the holder's, facing him
  } cases[] = {{{0, 0, -10}, 180}, {{10, 0, 0}, 90}, {{0, 6, 10}, 0}, {{-10, -1, 0}, 270}};
  for (const Case& c : cases) {
    MovePlayer(c.player);
    Step();
    Vector3 e = s.bar->holder->transform.EulerAngles();
    // Adding 360 before the remainder turns a yaw given as -90 into the 270 of the table.
    EXPECT_NEAR(std::fmod(e.y + 360, 360), c.yaw, 1.5f) << c.player.x << "," << c.player.y << "," << c.player.z;
    EXPECT_NEAR(std::fabs(e.x) + std::fabs(e.z), 0, 0.01f) << "upright whatever the height";
  }
  // 70 - 90 = -20 HP, which the bar has to show as 0.
  s.enemy->ApplyBulletDamage(90, {}, 1);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0) << "below 0 shows empty";
  EXPECT_FALSE(s.bar->holder->ActiveSelf());
}

TEST_F(EnemyPartsTest, TheDebugViewDrawsTheConeTheSightLineTheNoiseAndTheState) {
  BuildNav();
  Spawn({0, 0, 10}, 180);
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  // A reference to the renderer's own list, so each check below sees the lines as they stand after
  // the latest Step.
  const auto& drawn = rt->GetModule<bl::RenderSystem>()->Null().debugLines;
  Step();
  EXPECT_TRUE(drawn.empty()) << "off: nothing drawn";
  bl::DebugDraw::SetEnabled(true);
  // Firing makes him heard, which adds the noise ring to the drawing.
  player->IsFire = true;
  Step();
  // Two cone edges, 16 pieces of arc and 32 of ring; the line to the player comes on top, hence
  // more than the sum.
  EXPECT_GT(drawn.size(), 2u + 16u + 32u) << "cone edges and arc, noise ring";
  int sightLines = 0;
  for (const bl::DebugLine& l : drawn) sightLines += l.color == bl::Color::Hex(0x3ddc84);
  EXPECT_EQ(sightLines, 1) << "the green line to the player he sees";
  Brassfire::EnemyBehaviour::EnemyBehaviourDebugFriend view(s.enemy);
  EXPECT_TRUE(view.IsAttacking());
  EXPECT_EQ(view.GetHitPos().gameObject, player->gameObject);
  EXPECT_LT(Vector3::Distance(view.GetPlayerVisionPos(), player->transform->Position() + Vector3{0, 1, 0}), 1e-3f);
  EXPECT_LT(Vector3::Distance(view.GetVisionPos(), s.rig.head->TransformPoint({0, 0.12f, 0.12f})), 0.05f);
  // The switch is global and would leave later tests drawing. The checks above are all EXPECT,
  // which do not leave the test early, so this line is reached even when one fails.
  bl::DebugDraw::SetEnabled(false);
}

}  // namespace
