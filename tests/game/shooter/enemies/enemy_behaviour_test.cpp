// The soldier on the real navigation mesh, physics and animator: what he
// notices, how his states follow each other, how he dies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/app/level_selection.h"
#include "game/framework/events.h"
#include "tests/game/shooter/soldier_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::EnemyBehaviour;
using content::Soldier;
using content::SoldierPlan;
using Korvel::Events;

// Places soldiers and a player in small built scenes, runs frames and checks the state name, the
// agent's destination and the health that follow. Geometry goes in before BuildNav so that the
// mesh takes the walls into account, and the player and soldiers come after it. Tests then steer
// the soldier from outside by moving the player, making him noisy or raising an event, and some
// force a starting state with ChangeState. A single Step checks an immediate reaction, RunFor one
// that needs time. Later tests cover damage, falling, the ragdoll and the correction of wrong
// settings.
class EnemyBehaviourTest : public bltest::SoldierTest {
 protected:
  static std::string StateOf(const Soldier& s) { return s.enemy->CurrentState()->Name(); }
  // A noisy player is heard 30 m round: he is firing.
  void Noisy(bool on) { player->IsFire = on; }
};

// Counts the raises of EnemyKilled and EnemyHeadshot.
struct KillLog {
  int killed = 0, headshots = 0;
  void OnKilled(EnemyBehaviour*) { ++killed; }
  void OnHeadshot() { ++headshots; }
  KillLog() {
    Events::EnemyKilled += Korvel::Bind<&KillLog::OnKilled>(this);
    Events::EnemyHeadshot += Korvel::Bind<&KillLog::OnHeadshot>(this);
  }
  // The events outlive the log, which sits on a test's stack; without this a later kill would call
  // into a dead object.
  ~KillLog() {
    Events::EnemyKilled -= Korvel::Bind<&KillLog::OnKilled>(this);
    Events::EnemyHeadshot -= Korvel::Bind<&KillLog::OnHeadshot>(this);
  }
};

TEST_F(EnemyBehaviourTest, SilentPlayerBehindIsUnseenUntilHeFires) {
  BuildNav();
  Spawn({0, 0, -10});
  Soldier s = MakeSoldier({0, 0, 0}, 0);  // looking away, down +z
  RunFor(1.0);
  EXPECT_EQ(StateOf(s), "idle");
  EXPECT_TRUE(s.enemy->IsPlayerRaycasted()) << "nothing between them";
  EXPECT_FALSE(s.enemy->IsPlayerInFOV());
  EXPECT_FALSE(s.enemy->IsPlayerHeard());
  Noisy(true);
  Step();
  EXPECT_EQ(StateOf(s), "attack") << "heard and in the line of sight at 10 m";
}

TEST_F(EnemyBehaviourTest, HeardButHiddenPlayerIsSearchedWhereHeIsHeard) {
  // The wall reaches 4 m to either side of x = 0, so it cuts the straight line to the player and
  // leaves a way round both ends.
  Wall("Wall", {0, 0, 5}, {8, 3, 0.5f});
  BuildNav();
  Spawn({0, 0, 12});
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  Noisy(true);
  Step();
  ASSERT_EQ(StateOf(s), "search");
  EXPECT_FALSE(s.enemy->IsPlayerRaycasted()) << "the wall is in the way";
  EXPECT_LT(Vector3::Distance(s.enemy->Agent()->Destination(), {0, 0, 12}), 0.3f);
  RunFor(0.5);
  EXPECT_GT(s.root->transform.Position().z, -1.0f);
  EXPECT_GT(std::fabs(s.root->transform.Position().x), 0.3f) << "walking round the wall, not into it";
  // He is still firing, so the new place is heard at once and the destination moves with him.
  MovePlayer({3, 0, 14});
  Step();
  EXPECT_EQ(StateOf(s), "search");
  EXPECT_LT(Vector3::Distance(s.enemy->Agent()->Destination(), {3, 0, 14}), 0.3f) << "follows the sound";
}

// Between the inner (35 m) and the outer (40 m) radius a soldier keeps what it does.
TEST_F(EnemyBehaviourTest, BetweenTheRadiiEachStateKeepsItself) {
  BuildNav();
  Spawn({0, 0, 38}, 180);
  struct Case {
    const char* state;
    bool route;
  } cases[] = {{"attack", false}, {"chase", false}, {"idle", false}, {"patrol", true}};
  for (const Case& c : cases) {
    SoldierPlan plan;
    if (c.route) plan.route = {{{-2, 0, 0}, 0}, {{2, 0, 0}, 0}};
    Soldier s = MakeSoldier({0, 0, 0}, 0, plan);
    EnemyBehaviour& e = *s.enemy;
    // At 38 m a soldier does not enter these two states by himself, so they are forced. Idle and
    // patrol come from the plan, without and with a route.
    if (std::string(c.state) == "attack") e.ChangeState(e.Attack());
    if (std::string(c.state) == "chase") e.ChangeState(e.Chase());
    Step(3);
    EXPECT_EQ(StateOf(s), c.state) << "at 38 m";
    // The player is in plain view each time, so it is the distance alone that keeps the state from
    // changing.
    EXPECT_TRUE(e.IsPlayerRaycasted() && e.IsPlayerInFOV()) << c.state;
    GameObject::Destroy(s.root);
    // Runs a frame after the destruction before the next soldier is made on the same spot.
    Step();
  }
  // A chasing soldier attacks once within 35 m.
  Soldier chaser = MakeSoldier({0, 0, 0}, 0);
  chaser.enemy->ChangeState(chaser.enemy->Chase());
  RunFor(2.0);
  EXPECT_EQ(StateOf(chaser), "attack");
  EXPECT_NEAR(chaser.enemy->DistanceToPlayer(), 35, 1.0) << "stopped at the inner radius";
}

// A soldier that never searches only attacks what he sees within reach,
// and goes back to his route (or stands) when it is gone.
TEST_F(EnemyBehaviourTest, WithoutSearchASoldierOnlyAttacksWithinReach) {
  Wall("Wall", {0, 0, 5}, {8, 3, 0.5f});
  BuildNav();
  Spawn({0, 0, 12});
  SoldierPlan plan;
  plan.search = Brassfire::SearchSettings::None;
  plan.route = {{{0, 0, -5}, 0}, {{0, 0, -15}, 0}};
  Soldier s = MakeSoldier({0, 0, -5}, 0, plan);
  // With a route he would be patrolling; starting from idle makes the patrol at the end a real
  // change of state.
  s.enemy->ChangeState(s.enemy->Idle());
  Noisy(true);
  RunFor(0.5);
  EXPECT_EQ(StateOf(s), "idle") << "heard at 17 m, hidden: no search";
  MovePlayer({-20, 0, 40});  // 49 m off, in plain view
  RunFor(0.5);
  EXPECT_EQ(StateOf(s), "idle") << "no chase";
  // 29 m off, within the inner radius. The line of sight passes z = 5 at x = -6, clear of the
  // wall's end at x = -4.
  MovePlayer({-15, 0, 20});
  Step();
  EXPECT_EQ(StateOf(s), "attack");
  MovePlayer({0, 0, 12});  // behind the wall again
  Step();
  EXPECT_EQ(StateOf(s), "patrol") << "back to his route";
}

TEST_F(EnemyBehaviourTest, SearchTurnsIntoAttackOnlyAfterTheConditionHeldOverAThirdOfASecond) {
  // The wall runs from z = -15 to 15. Seen from the origin, a player at (14, 20) is behind it, as
  // the line crosses x = 10 at z = 14.3; one at (0, 20) is in the open.
  Wall("Wall", {10, 0, 0}, {0.5f, 3, 30});
  BuildNav();
  Spawn({0, 0, 20}, 180);
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  s.enemy->ChangeState(s.enemy->Search());
  RunFor(0.2);
  MovePlayer({14, 0, 20});  // behind the wall for one frame: the count starts again
  Step();
  MovePlayer({0, 0, 20});
  // Together with the 0.2 s before the break this makes 0.45 s, enough for an attack if the count
  // had not started again. The 0.1 s below brings the unbroken time to 0.35 s, just over a third.
  RunFor(0.25);
  EXPECT_EQ(StateOf(s), "search");
  RunFor(0.1);
  EXPECT_EQ(StateOf(s), "attack");
}

TEST_F(EnemyBehaviourTest, SearchEndsIdleAtTheSpotEvenWithARoute) {
  Wall("Wall", {0, 0, 5}, {8, 3, 0.5f});
  // Ground for the player to stand on once he is moved out of range.
  Box("Far_Floor", {0, -0.5f, 260}, {10, 1, 10});
  BuildNav();
  Spawn({0, 0, 10});
  SoldierPlan plan;
  plan.route = {{{-20, 0, -5}, 0}, {{-20, 0, -15}, 0}};
  Soldier s = MakeSoldier({0, 0, 0}, 0, plan);
  ASSERT_EQ(StateOf(s), "patrol");
  Noisy(true);
  Step();
  ASSERT_EQ(StateOf(s), "search");
  Noisy(false);
  // The noise stops and the player leaves before the soldier has got anywhere, so he can only be
  // walking to the place he heard.
  MovePlayer({0, 0, 260});  // gone, out of range
  RunFor(6.0);
  EXPECT_EQ(StateOf(s), "idle");
  EXPECT_LT(Vector3::Distance(s.root->transform.Position(), {0, 0, 10}), 0.6f) << "went to where he was heard";
}

TEST_F(EnemyBehaviourTest, TwoHitsInOneFrameKillOnceAndCountOnce) {
  LevelSelection::LevelNo = 2;  // a level the kills never complete
  Game_PLay* gm = CountingLevel();
  BuildNav();
  Spawn({0, 0, -10});
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  KillLog log;
  s.enemy->ApplyBulletDamage(60, {0, 1.5f, 0}, 1);
  EXPECT_TRUE(s.enemy->IsAlive());
  // 100 - 60 = 40 leaves him alive, and this hit takes him to -20. The next one would make it -80
  // if the dead still took damage.
  s.enemy->ApplyBulletDamage(60, {0, 1.5f, 0}, 1);
  s.enemy->ApplyBulletDamage(60, {0, 1.5f, 0}, 1);
  EXPECT_FALSE(s.enemy->IsAlive());
  EXPECT_FLOAT_EQ(s.enemy->GetHP(), -20) << "the hit after death is ignored";
  EXPECT_EQ(log.killed, 1);
  EXPECT_EQ(gm->count, 1);
  int countLines = 0;
  for (const bl::LogLine& l : bl::Log::Lines()) countLines += l.level == bl::LogLevel::Info && l.text == "0";
  EXPECT_EQ(countLines, 1) << "the count before the kill, logged once";
}

TEST_F(EnemyBehaviourTest, GrenadeAndCarKillsAreNotCountedForTheLevel) {
  LevelSelection::LevelNo = 2;
  Game_PLay* gm = CountingLevel();
  BuildNav();
  Spawn({0, 0, -10});
  KillLog log;
  Soldier blasted = MakeSoldier({-3, 0, 0}, 0);
  // A grenade or a car kills outright and leaves the health as it was, which is why 100 is
  // expected below. The kill event is still raised for both.
  blasted.enemy->OnGrenadeHit(nullptr);
  Soldier runOver = MakeSoldier({3, 0, 0}, 0);
  runOver.enemy->OnVehicleCollision();
  EXPECT_TRUE(runOver.enemy->IsAlive()) << "a car with nobody driving it kills nobody";
  player->IsDrivingVehicle = true;
  runOver.enemy->OnVehicleCollision();
  player->IsDrivingVehicle = false;
  for (const Soldier* s : {&blasted, &runOver}) {
    EXPECT_FALSE(s->enemy->IsAlive());
    EXPECT_FLOAT_EQ(s->enemy->GetHP(), 100);
  }
  EXPECT_EQ(log.killed, 2);
  EXPECT_EQ(gm->count, 0);
}

TEST_F(EnemyBehaviourTest, ThePlayersDeathStopsEveryLiveSoldier) {
  BuildNav();
  Spawn({0, 0, 20}, 180);
  Soldier shooter = MakeSoldier({0, 0, 0}, 0);
  // The lambda is called on the spot to build the plan in place. The walker faces and walks down
  // -z, away from the silent player at z = 20, so he stays on patrol.
  Soldier walker = MakeSoldier({5, 0, -10}, 180, [] {
    SoldierPlan p;
    p.route = {{{5, 0, -30}, 0}, {{5, 0, -10}, 0}};
    return p;
  }());
  Soldier dead = MakeSoldier({-5, 0, 0}, 0);
  dead.enemy->ApplyBulletDamage(150, {}, 1);
  Step(2);
  ASSERT_EQ(StateOf(shooter), "attack");
  ASSERT_EQ(StateOf(walker), "patrol");
  Events::PlayerDied.Call();
  // Taken right after the event; the 0.3 m allowed below leaves room for a last bit of movement.
  Vector3 at = walker.root->transform.Position();
  RunFor(1.0);
  EXPECT_EQ(StateOf(shooter), "player died");
  EXPECT_EQ(StateOf(walker), "player died");
  EXPECT_EQ(StateOf(dead), "death");
  EXPECT_LT(Vector3::Distance(walker.root->transform.Position(), at), 0.3f) << "stands still";
  EXPECT_NEAR(walker.rig.animator->GetFloat("Forward"), 0, 1e-3);
  shooter.enemy->ApplyBulletDamage(150, {}, 1);
  EXPECT_EQ(StateOf(shooter), "death") << "bullets still kill";
}

TEST_F(EnemyBehaviourTest, StrafingReversesEveryEightTenthsAndStartsByReversing) {
  BuildNav();
  Spawn({0, 0, 15}, 180);
  SoldierPlan plan;
  plan.attack = Brassfire::AttackMotion::Strafe;
  Soldier s = MakeSoldier({0, 0, 0}, 0, plan);
  ASSERT_EQ(StateOf(s), "strafe attack");
  auto* strafe = static_cast<EnemyBehaviour::StrafeAttackState*>(s.enemy->Attack());
  // The default direction is 1 and is reversed on entering the state, before the first step is
  // taken.
  EXPECT_EQ(strafe->moveDirection, -1) << "the first step turns the default round";
  std::vector<float> directions;
  float lastX = s.root->transform.Position().x;
  float travelled = 0;
  for (int i = 0; i < 4; ++i) {
    // Sampling at 0.4, 1.2, 2.0 and 2.8 s falls halfway between the reversals at 0.8, 1.6 and 2.4
    // s, so a frame more or less does not change the list.
    RunFor(0.4);
    float x = s.root->transform.Position().x;
    travelled += (x - lastX) * strafe->moveDirection;
    lastX = x;
    directions.push_back(strafe->moveDirection);
    RunFor(0.4);
  }
  EXPECT_EQ(directions, (std::vector<float>{-1, 1, -1, 1}));
  EXPECT_GT(travelled, 0.5f) << "steps the way it faces";
  EXPECT_FALSE(s.enemy->UpdatingSpineIK()) << "only the standing attack aims the spine";
  // Out of sight and back: the next attack starts by reversing the last direction.
  const float last = strafe->moveDirection;
  s.enemy->ChangeState(s.enemy->Idle());
  MovePlayer({0, 0, 15.1f});
  Step();
  ASSERT_EQ(StateOf(s), "strafe attack");
  EXPECT_EQ(strafe->moveDirection, -last);
}

TEST_F(EnemyBehaviourTest, LineOfSightAndViewAreWorkedOutOnceAFrame) {
  BuildNav();
  Spawn({0, 0, 45}, 180);
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  // Only the growth over the ten frames counts, so whatever was worked out before this line does
  // not matter. More than one ray or view test a frame would show as a difference above 10.
  int rays = s.enemy->RaycastCount(), views = s.enemy->FOVCount();
  Step(10);
  EXPECT_EQ(s.enemy->RaycastCount() - rays, 10);
  EXPECT_EQ(s.enemy->FOVCount() - views, 10);
  EXPECT_EQ(StateOf(s), "chase");
}

TEST_F(EnemyBehaviourTest, PatrolWalksTheRouteOnTheMeshAndWaitsAtEachStop) {
  Wall("Wall", {0, 0, 6}, {10, 3, 0.5f});
  Box("Far_Floor", {0, -0.5f, 260}, {10, 1, 10});
  BuildNav();
  Spawn({0, 0, 260});  // out of range
  SoldierPlan plan;
  // The far stop comes first, with a wait of 1.5 s, and the wall at z = 6 stands between it and
  // the start.
  plan.route = {{{0, 0, 12}, 1.5f}, {{0, 0, 0}, 0}};
  Soldier s = MakeSoldier({0, 0, 0}, 0, plan);
  auto* patrol = s.enemy->Patrol();
  double reached = -1;
  float closest = 1e9f;
  // Gives up after 8 s, so a soldier who gets stuck fails the check below and does not hang the
  // test.
  while (Now() < 8 && reached < 0) {
    Step();
    Vector3 p = s.root->transform.Position();
    closest = std::min(closest, std::fabs(p.z - 6));
    // The index moves on when the stop is reached, before the wait there is over, so it marks the
    // arrival.
    if (patrol->destinationIndex == 1) reached = Now();
    // The wall is 0.25 m thick to either side of z = 6 and 5 m long each way; the band adds 0.05
    // m, so his centre may never come inside it.
    EXPECT_FALSE(std::fabs(p.z - 6) < 0.3f && std::fabs(p.x) < 5) << "walked through the wall at " << Now();
  }
  ASSERT_GT(reached, 0) << "reached the far stop";
  Vector3 stop = s.root->transform.Position();
  // 1.2 s is within the wait of 1.5 s. The further 1.0 s makes 2.2 s, which leaves about 0.7 s for
  // walking back.
  RunFor(1.2);
  EXPECT_LT(Vector3::Distance(s.root->transform.Position(), stop), 0.2f) << "waits there";
  RunFor(1.0);
  EXPECT_GT(Vector3::Distance(s.root->transform.Position(), stop), 1.0f) << "then walks back";
  EXPECT_NEAR(s.rig.animator->GetFloat("Forward"), 1, 0.05) << "walking forward";
}

TEST_F(EnemyBehaviourTest, AnAirborneSoldierFallsFasterAndFasterToTheGround) {
  // No mesh and no player: nothing holds him up but the floor.
  Soldier s = MakeSoldier({0, 3, 0}, 0);
  RunFor(0.5);
  const float fallen = 3 - s.root->transform.Position().y;
  // Half of 9.81 times 0.5 squared is 1.23 m. The whole 3 m take about 0.78 s, so after the second
  // half-second he has landed.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.15f) << "free fall";
  RunFor(0.5);
  EXPECT_NEAR(s.root->transform.Position().y, 0.03f, 0.05f) << "on the floor";
}

TEST_F(EnemyBehaviourTest, RagdollDeathLetsTheBodyAndItsItemsFallThenClearsThem) {
  BuildNav();
  Spawn({30, 0, 30});
  Soldier s = MakeSoldier({0, 0, 0}, 0);
  // The body must still be there at 2.0 s, when the fall is checked, and gone at 3.5 s.
  s.enemy->DeathSettings.EnemyDieTime = 3;
  // Fetched while he is alive, as death lets the rifle go and it is no longer found under him.
  // Once the items are cleared the pointer is not used again and the lookup goes by name.
  GameObject* rifle = s.weapon->gameObject;
  // Exactly 0 HP already counts as dead. The checks that follow run without a frame in between, so
  // the animator, the agent and the rifle are released inside this call.
  s.enemy->ApplyBulletDamage(100, {0, 1.7f, 0}, 1);
  EXPECT_FALSE(s.rig.animator->Enabled());
  EXPECT_FALSE(s.enemy->Agent()->Enabled());
  EXPECT_EQ(rifle->transform.Parent(), nullptr) << "let go";
  RunFor(2.0);
  EXPECT_LT(s.rig.head->Position().y, 0.5f) << "fallen";
  EXPECT_LT(rifle->transform.Position().y, 0.3f) << "the rifle on the ground";
  EXPECT_FALSE(s.bar->holder->ActiveSelf()) << "no bar over the dead";
  RunFor(1.5);
  EXPECT_EQ(GameObject::Find("Soldier_" + std::string("S1")), nullptr);
  EXPECT_EQ(GameObject::Find("Rifle"), nullptr);
}

TEST_F(EnemyBehaviourTest, WrongRadiiAndShotDelayAreCorrectedWithTheirMessages) {
  // Each row gives the four settings, what Validate must make of them and the errors it must log.
  // Corrections build on each other: an outer radius of -1 becomes 0, the inner 35 is then too
  // large and takes that 0, and the outer ends 0.1 above it. In the same way 50 and 40 become 40
  // and 40.1. A maximum of 20 is lifted to 0.1 over the outer radius, and the shot delay is held
  // between 0 and 0.14.
  struct Case {
    float before, inner, outer, max;
    float wantBefore, wantInner, wantOuter, wantMax;
    std::vector<std::string> messages;
  } cases[] = {
      {-1, 35, 40, 150, 0, 35, 40, 150, {"TimeBeforeShot has to be more or equal 0"}},
      {0.5f, 35, 40, 150, 0.14f, 35, 40, 150, {"TimeBeforeShot has to be more or equal 0"}},
      {0.1f, -2, 40, 150, 0.1f, 0, 40, 150, {"InnerAttackRadius must be more than 0."}},
      {0.1f, 35, -1, 150, 0.1f, 0, 0.1f, 150,
       {"OuterAttackRadius must be more than 0.", "InnerAttackRadius must be less than OuterAttackRadius."}},
      {0.1f, 50, 40, 150, 0.1f, 40, 40.1f, 150, {"InnerAttackRadius must be less than OuterAttackRadius."}},
      {0.1f, 35, 40, 20, 0.1f, 35, 40, 40.1f,
       {"MaxPlayerDetectionRadius must be more than InnerAttackRadius and OuterAttackRadius."}},
  };
  for (const Case& c : cases) {
    // The log is shared by all cases; old errors would spoil the count at the end of the loop.
    bl::Log::Clear();
    GameObject* o = GameObject::Create("Soldier");
    auto* gun = o->AddComponent<Brassfire::EnemyWeapon>();
    auto* e = o->AddComponent<EnemyBehaviour>();
    e->WeaponSettings.Weapon = gun;
    e->WeaponSettings.TimeBeforeShot = c.before;
    e->InnerAttackRadius = c.inner;
    e->OuterAttackRadius = c.outer;
    e->MaxPlayerDetectionRadius = c.max;
    e->Validate();
    EXPECT_FLOAT_EQ(e->WeaponSettings.TimeBeforeShot, c.wantBefore);
    EXPECT_FLOAT_EQ(e->InnerAttackRadius, c.wantInner);
    EXPECT_FLOAT_EQ(e->OuterAttackRadius, c.wantOuter);
    EXPECT_FLOAT_EQ(e->MaxPlayerDetectionRadius, c.wantMax);
    for (const std::string& m : c.messages) EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, m)) << m;
    int errors = 0;
    for (const bl::LogLine& l : bl::Log::Lines()) errors += l.level == bl::LogLevel::Error;
    // The exact number also catches an error that no row asked for.
    EXPECT_EQ(errors, static_cast<int>(c.messages.size()));
    GameObject::Destroy(o);
  }
}

}  // namespace
