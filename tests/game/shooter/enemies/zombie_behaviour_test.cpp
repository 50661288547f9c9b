// The zombie on the real navigation mesh, physics and animator: what it
// notices, when it strikes and how hard, how it dies; its zones and bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/rigs/shooter_weapons.h"
#include "content/rigs/zombie.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "game/framework/events.h"
#include "game/shooter/player/bullet_targets.h"
#include "game/shooter/player/player_grenade.h"
#include "game/shooter/vehicles/vehicle.h"
#include "tests/game/shooter/soldier_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::ZombieBehaviour;
using content::Zombie;
using content::ZombiePlan;
using Korvel::Events;

// Builds zombies into a small world, advances it by frames and reads back state name, agent,
// animator and the player's hit points. Tests that need the world lay it out in one order: floor
// and walls, BuildNav, Spawn for the player, then MakeZombie, whose single frame is enough for a
// first state to be chosen. Blows and events are either left to the running game or called
// directly when a test needs them at an exact moment. ZombieLog listens on the bus beside this, so
// it has to exist before the events it should count.
class ZombieBehaviourTest : public bltest::SoldierTest {
 protected:
  // Built as the range builds one, then one frame.
  Zombie MakeZombie(Vector3 feet, float yaw, ZombiePlan plan = {}) {
    // Unnamed plans become Z1, Z2 and so on. gtest makes a new fixture for each test, so the count
    // starts afresh and a test can look for its first zombie as "Zombie_Z1". A plan with its own
    // name doesn't use up a number.
    if (plan.name.empty()) plan.name = "Z" + std::to_string(++made_);
    plan.feet = feet;
    plan.yaw = yaw;
    rt->BeginBatch();
    Zombie z = content::BuildZombie(plan);
    rt->EndBatch();
    // After EndBatch the zombie is created but not started. This frame starts it, so callers may
    // assert on StateOf straight away.
    Step();
    return z;
  }
  static std::string StateOf(const Zombie& z) { return z.zombie->CurrentState()->Name(); }
  float PlayerHP() const { return player->GetCurrentHP(); }

 private:
  int made_ = 0;
};

// Counts the zombie's events on the bus.
struct ZombieLog {
  int killed = 0, headshots = 0, hits = 0;
  void OnKilled(ZombieBehaviour*) { ++killed; }
  void OnHeadshot() { ++headshots; }
  void OnHit(ZombieBehaviour*) { ++hits; }
  ZombieLog() {
    Events::ZobmieKilled += Korvel::Bind<&ZombieLog::OnKilled>(this);
    Events::ZombieHeadshot += Korvel::Bind<&ZombieLog::OnHeadshot>(this);
    Events::PlayerZombieHit += Korvel::Bind<&ZombieLog::OnHit>(this);
  }
  // The bus is static and its handlers hold this object's address, so every subscription of the
  // constructor is undone here with the same binding. One left behind would be called on a dead
  // object by a later test's event.
  ~ZombieLog() {
    Events::ZobmieKilled -= Korvel::Bind<&ZombieLog::OnKilled>(this);
    Events::ZombieHeadshot -= Korvel::Bind<&ZombieLog::OnHeadshot>(this);
    Events::PlayerZombieHit -= Korvel::Bind<&ZombieLog::OnHit>(this);
  }
};

TEST_F(ZombieBehaviourTest, AHeardHiddenPlayerIsSearchedForHoweverFarTheDetectionRadius) {
  // 8 m wide across the straight line from the zombie at z 0 to the player at z 25, so that only
  // hearing can give him away.
  Wall("Wall", {0, 0, 5}, {8, 3, 0.5f});
  BuildNav();
  Spawn({0, 0, 25});
  Zombie z = MakeZombie({0, 0, 0}, 0);
  z.zombie->playerDetectionRadius = 10;
  RunFor(0.5);
  ASSERT_EQ(StateOf(z), "idle") << "silent and hidden";
  player->IsFire = true;  // heard 30 m round
  Step();
  EXPECT_EQ(StateOf(z), "search") << "25 m off, far beyond the 10 m radius";
  EXPECT_LT(Vector3::Distance(z.zombie->Agent()->Destination(), {0, 0, 25}), 0.3f);
  EXPECT_FLOAT_EQ(z.zombie->Agent()->speed, ZombieBehaviour::MaxRunSpeed);
  EXPECT_TRUE(z.rig.animator->GetBool("Run"));
  player->IsFire = false;
  MovePlayer({0, 0, 34});  // beyond his noise now
  RunFor(1.0);
  // The way round may begin sideways, so half a metre ahead or to either side counts as moving.
  EXPECT_TRUE(z.root->transform.Position().z > 0.5f || std::fabs(z.root->transform.Position().x) > 0.5f)
      << "on its way round the wall";
}

// Left alone, a zombie that sees a standing player runs at him, stops within
// a metre and strikes once a second; the blow takes 5 hit points.
TEST_F(ZombieBehaviourTest, ASeenPlayerIsChasedAndStruckOncePerBlowOfTheClip) {
  BuildNav();
  Spawn({0, 0, 12}, 180);
  ZombieLog log;
  Zombie z = MakeZombie({0, 0, 0}, 0);
  ASSERT_EQ(StateOf(z), "chase");
  // Of the 12 m between them about 11 are run before the stop at 1 m, and the 6 s must still leave
  // time for a landed blow.
  RunFor(6.0);
  ASSERT_EQ(StateOf(z), "attack");
  EXPECT_LE(z.zombie->DistanceToPlayer(), 1.0f);
  EXPECT_FALSE(z.rig.animator->GetBool("Run"));
  EXPECT_TRUE(z.rig.animator->GetBool("Attack"));
  EXPECT_GT(z.zombie->BlowsLanded(), 0);
  // Both counts are taken as a difference over the next 3 s, so it doesn't matter how many blows
  // fell before: three more blows at 5 points each make the 15 checked below.
  const int blows = z.zombie->Blows();
  const float hp = PlayerHP();
  RunFor(3.0);
  EXPECT_EQ(z.zombie->Blows() - blows, 3) << "the clip strikes once a second";
  EXPECT_EQ(z.zombie->BlowsLanded(), z.zombie->Blows());
  EXPECT_FLOAT_EQ(hp - PlayerHP(), 15);
  EXPECT_EQ(log.hits, z.zombie->BlowsLanded());
}

TEST_F(ZombieBehaviourTest, SteppingBackToOneAndAHalfMetresKeepsTheAttackAndTwoMetresBringsTheChase) {
  BuildNav();
  Spawn({0, 0, 0.9f}, 180);
  Zombie z = MakeZombie({0, 0, 0}, 0);
  ASSERT_EQ(StateOf(z), "attack");
  // State and harm are separate questions here: the state follows the distance, while the blow
  // needs the player inside a sphere in front of the zombie. At 1.9 m the attack goes on although
  // its blow falls short.
  struct Case {
    const char* where;
    Vector3 feet;
    const char* state;
    bool hurt;  // by a blow struck there
  } cases[] = {
      {"1.5 m ahead: his capsule reaches into the sphere", {0, 0, 1.5f}, "attack", true},
      {"1.5 m to the side: it does not turn", {1.5f, 0, 0}, "attack", false},
      {"1.9 m ahead", {0, 0, 1.9f}, "attack", false},
      {"2.5 m ahead, seen", {0, 0, 2.5f}, "chase", false},
  };
  // The cases run on one zombie and their order matters: the first three rely on it already
  // attacking, and the one that ends the attack comes last.
  for (const Case& c : cases) {
    MovePlayer(c.feet);
    Step();
    EXPECT_EQ(StateOf(z), c.state) << c.where;
    // Read after the frame, so that a blow struck by the clip during Step isn't taken for the one
    // called next.
    const float hp = PlayerHP();
    z.zombie->OnAttack();
    EXPECT_EQ(PlayerHP() < hp, c.hurt) << c.where;
  }
}

TEST_F(ZombieBehaviourTest, ABlowHurtsOnceHoweverManyOfThePlayersCollidersAreInIt) {
  BuildNav();
  Spawn({0, 0, 0.9f}, 180);
  // A second collider on the player's own object, around his middle, so one blow can find him
  // twice.
  auto* vest = player->gameObject->AddComponent<bl::BoxCollider>();
  vest->size = {0.6f, 0.5f, 0.6f};
  vest->center = {0, 1, 0};
  Zombie z = MakeZombie({0, 0, 0}, 0);
  bl::Physics::SyncTransforms();
  // The precondition of the test: with fewer than two colliders in the sphere, a single loss of
  // hit points would prove nothing.
  ASSERT_GE(bl::Physics::OverlapSphere(z.zombie->AttackSphereCentre(), z.zombie->AttackSphereRadius,
                                       Brassfire::LayerBit(Brassfire::ShooterLayers::Player))
                .size(),
            2u);
  ZombieLog log;
  const float hp = PlayerHP();
  z.zombie->OnAttack();
  EXPECT_FLOAT_EQ(hp - PlayerHP(), z.zombie->damage);
  EXPECT_EQ(log.hits, 1);
}

// A rifle round of the officer (34 damage) fired at `target` from 4 m to the zombie's left.
void Shoot(Vector3 target) {
  // Starts 4 m along -x and faces +x, so the round flies level through the target point. Callers
  // sync the physics first, or the zones may not yet stand where the bones are.
  GameObject::Spawn(content::PlayerBulletTemplate(content::WeaponKind::Rifle), target + Vector3{-4, 0, 0},
                    bl::Quaternion::LookRotation({1, 0, 0}));
}

TEST_F(ZombieBehaviourTest, BulletsHitTheZonesWeighedAndTheHeadRaisesHeadshotsEvenOnTheDead) {
  BuildNav();
  // Behind the zombie's back and 30 m away, so that it isn't drawn off while it is shot at.
  Spawn({0, 0, -30});
  Zombie z = MakeZombie({0, 0, 0}, 0);
  ZombieLog log;
  // The rows add up on one zombie. The forearm takes 34 * 0.6 = 20.4 and leaves 79.6, the chest
  // takes the full 34 and leaves 45.6, the head takes 34 * 3 = 102 and leaves -56.4. The last
  // round changes neither hit points nor the kill count, but still raises a headshot.
  struct Case {
    const char* zone;
    bl::Transform* bone;
    Vector3 centre;  // of the zone, in the bone's space
    float hpAfter;
    int headshots, killed;
  } cases[] = {
      {"forearm", z.rig.leftHand->Parent(), {0, -0.13f, 0}, 100 - 34 * 0.6f, 0, 0},
      {"chest", z.rig.chest, {0, 0.12f, 0}, 100 - 34 * 0.6f - 34, 0, 0},
      {"head, killing", z.rig.head, {0, 0.12f, 0}, 100 - 34 * 0.6f - 34 - 102, 1, 1},
      {"head of the dead", z.rig.head, {0, 0.12f, 0}, 100 - 34 * 0.6f - 34 - 102, 2, 1},
  };
  for (const Case& c : cases) {
    // The animator moves the bones from frame to frame, so the colliders are brought up to date
    // before each aim.
    bl::Physics::SyncTransforms();
    Shoot(c.bone->TransformPoint(c.centre));
    // Time for the round to cover its 4 m and for the hit to be dealt with.
    RunFor(0.2);
    EXPECT_NEAR(z.zombie->GetHP(), c.hpAfter, 1e-3) << c.zone;
    EXPECT_EQ(log.headshots, c.headshots) << c.zone;
    EXPECT_EQ(log.killed, c.killed) << c.zone;
  }
  EXPECT_EQ(StateOf(z), "death");
  EXPECT_FLOAT_EQ(z.bar->fillImage->FillAmount(), 0) << "below 0 shows empty";
  EXPECT_FALSE(z.bar->holder->ActiveSelf());
  EXPECT_FALSE(Brassfire::BulletTargets::IsLiveSoldier(*z.root)) << "zombies never draw the auto-shooter";
  EXPECT_TRUE(Brassfire::BulletTargets::IsEnemyOrZombie(*z.rig.head->gameObject)) << "but turn the crosshair";
  Vector3 at;
  ASSERT_TRUE(Brassfire::BulletTargets::PositionOf(z.zombie, at));
  EXPECT_EQ(at, z.root->transform.Position()) << "where a blow's hit marker points";
}

TEST_F(ZombieBehaviourTest, GrenadesAndDrivenCarsKillWithHpUnchangedAndTheBodyGoesAfterDieTime) {
  BuildNav();
  Spawn({0, 0, -30});
  ZombieLog log;
  Zombie blasted = MakeZombie({0, 0, 0}, 0);
  Zombie runOver = MakeZombie({-20, 0, 0}, 0);
  // Set before the kill and kept short, so that the removal can be seen within the test.
  blasted.zombie->dieTime = 2;
  GameObject* g = GameObject::Create("Grenade");
  g->transform.SetPosition({1.5f, 0.3f, 0});
  // Kinematic, so the grenade stays 1.5 m from the first zombie during the frame that starts it.
  // With a radius of 5 the blast reaches that one and not the other, 21.5 m away.
  g->AddComponent<bl::Rigidbody>()->isKinematic = true;
  g->AddComponent<Brassfire::PlayerGrenade>()->explosionRadius = 5;
  Step();
  g->GetComponent<Brassfire::PlayerGrenade>()->Explode();
  EXPECT_FALSE(blasted.zombie->IsAlive());
  EXPECT_TRUE(runOver.zombie->IsAlive()) << "20 m off";

  auto* vehicle = GameObject::Create("Car")->AddComponent<Brassfire::Vehicle>();
  Step();
  // A contact made by hand that names a bone deep in the rig instead of the root, so the vehicle
  // has to find the zombie from one of its parts.
  bl::Contact shin;
  shin.gameObject = runOver.rig.leftHand->gameObject;
  vehicle->OnContactEnter(shin);
  EXPECT_TRUE(runOver.zombie->IsAlive()) << "a parked car pushed into it does nothing";
  player->IsDrivingVehicle = true;
  vehicle->OnContactEnter(shin);
  player->IsDrivingVehicle = false;
  EXPECT_FALSE(runOver.zombie->IsAlive());
  // Unlike bullets, these two deaths don't go through the hit points, so a full 100 is no sign of
  // life; IsAlive is.
  for (const Zombie* z : {&blasted, &runOver}) EXPECT_FLOAT_EQ(z->zombie->GetHP(), 100);
  EXPECT_EQ(log.killed, 2);
  EXPECT_FALSE(blasted.zombie->Agent()->Enabled());
  EXPECT_FALSE(blasted.zombie->Controller()->Enabled());
  RunFor(1.0);
  EXPECT_TRUE(blasted.rig.animator->IsInState("Die"));
  // Together with the second before, 2.2 s have passed since the blast, just over the dieTime of
  // 2.
  RunFor(1.2);
  // The lookup goes by name because blasted's pointers belong to an object that should be gone by
  // now.
  EXPECT_EQ(GameObject::Find("Zombie_Z1"), nullptr) << "gone after dieTime";
}

TEST_F(ZombieBehaviourTest, ThePlayersDeathStopsEveryZombieEvenOneNotYetStarted) {
  BuildNav();
  Spawn({0, 0, 0.9f}, 180);
  Zombie striking = MakeZombie({0, 0, 0}, 0);
  ZombiePlan route;
  route.route = {{{30, 0, -10}, 0}, {{30, 0, 10}, 0}};  // the player out of its view
  Zombie walking = MakeZombie({30, 0, 10}, 180, route);
  ASSERT_EQ(StateOf(striking), "attack");
  ASSERT_EQ(StateOf(walking), "patrol");
  rt->BeginBatch();
  Zombie late = content::BuildZombie([] {
    ZombiePlan p;
    p.name = "Late";
    p.feet = {-10, 0, 0};
    return p;
  }());
  rt->EndBatch();  // created, not started
  // The late zombie has no frame behind it when the event goes out; its first is the Step that
  // follows. It must still end in the same state as the two already running.
  Events::PlayerDied.Call();
  Step();
  // Taken one frame after the event, so the 0.2 m allowed below covers only what is left of the
  // walk as it stops.
  const Vector3 at = walking.root->transform.Position();
  RunFor(1.0);
  for (const Zombie* z : {&striking, &walking, &late}) {
    EXPECT_EQ(StateOf(*z), "player died") << z->root->name;
    for (const char* b : {"Walk", "Run", "Attack"}) EXPECT_FALSE(z->rig.animator->GetBool(b)) << b;
  }
  EXPECT_LT(Vector3::Distance(walking.root->transform.Position(), at), 0.2f) << "stands still";
  // More than the full 100 points, so a single call is enough to kill.
  striking.zombie->ApplyBulletDamage(150, {}, 1);
  EXPECT_EQ(StateOf(striking), "death") << "bullets still kill";
}

TEST_F(ZombieBehaviourTest, ThePatrolShamblesTheRouteAndWaitsAtEachStop) {
  // Ground for the player 260 m away, laid before BuildNav like the rest of the floor.
  Box("Far_Floor", {0, -0.5f, 260}, {10, 1, 10});
  BuildNav();
  Spawn({0, 0, 260});  // out of range
  ZombiePlan plan;
  plan.route = {{{0, 0, 8}, 1.5f}, {{0, 0, 0}, 0}};
  Zombie z = MakeZombie({0, 0, 0}, 0, plan);
  ASSERT_EQ(StateOf(z), "patrol");
  EXPECT_FLOAT_EQ(z.zombie->Agent()->speed, ZombieBehaviour::MaxWalkSpeed);
  EXPECT_TRUE(z.rig.animator->GetBool("Walk"));
  double reached = -1;
  // Ends on arrival or at 8 s. If the stop is never reached, reached stays -1 and the assertion
  // after the loop fails.
  while (Now() < 8 && reached < 0) {
    Step();
    // The index moves on to the second stop on arrival, before the wait of 1.5 s is over, so it
    // marks the moment the zombie gets there.
    if (z.zombie->Patrol()->destinationIndex == 1) reached = Now();
  }
  ASSERT_GT(reached, 3.0) << "8 m at a walk";
  EXPECT_FALSE(z.rig.animator->GetBool("Walk")) << "waiting";
  // Longer than the 1.5 s wait, so the walk must have begun again.
  RunFor(2.0);
  EXPECT_TRUE(z.rig.animator->GetBool("Walk")) << "and on again";
}

TEST_F(ZombieBehaviourTest, NegativeRadiusAndDieTimeAreRaisedToZeroSilently) {
  GameObject* o = GameObject::Create("Zombie");
  auto* z = o->AddComponent<ZombieBehaviour>();
  z->playerDetectionRadius = -3;
  z->dieTime = -1;
  // Emptied here so that the last check sees only what Validate itself writes.
  bl::Log::Clear();
  z->Validate();
  EXPECT_FLOAT_EQ(z->playerDetectionRadius, 0);
  EXPECT_FLOAT_EQ(z->dieTime, 0);
  EXPECT_TRUE(bl::Log::Lines().empty());
}

TEST_F(ZombieBehaviourTest, TheDebugViewDrawsTheBlowTheSightLineAndTheState) {
  BuildNav();
  Spawn({0, 0, 0.9f}, 180);
  Zombie z = MakeZombie({0, 0, 0}, 0);
  // A reference to the renderer's own list, so each check reads what the latest frame drew.
  const auto& drawn = rt->GetModule<bl::RenderSystem>()->Null().debugLines;
  Step();
  EXPECT_TRUE(drawn.empty()) << "off: nothing drawn";
  bl::DebugDraw::SetEnabled(true);
  Step();
  int sightLines = 0;
  // Adds 1 for each line of this colour, since the blow and other marks are drawn into the same
  // list.
  for (const bl::DebugLine& l : drawn) sightLines += l.color == bl::Color::Hex(0x3ddc84);
  EXPECT_EQ(sightLines, 1) << "the green line to the player it sees";
  ZombieBehaviour::ZombieBehaviourDebugFriend view(z.zombie);
  EXPECT_TRUE(view.IsAttacking());
  EXPECT_EQ(view.GetHitPos().gameObject, player->gameObject);
  EXPECT_LT(Vector3::Distance(view.GetPlayerVisionPos(), player->transform->Position() + Vector3{0, 1, 0}), 1e-3f);
  EXPECT_LT(Vector3::Distance(view.GetVisionPos(), z.rig.head->TransformPoint({0, 0.12f, 0.12f})), 0.05f);
  // The switch is static, so it is put back for the tests that run after this one.
  bl::DebugDraw::SetEnabled(false);
}

}  // namespace
