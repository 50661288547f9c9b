/*
 * Plays through the officer's weapons and health: drawing, firing, reloading, swapping, dropping,
 * picking up, aiming, being hit and dying. Each case builds him with a list of weapons in slot
 * order and the tag of the one in hand, sends requests as events, and counts the events raised in
 * answer. Flags change at once on a request, while drawing, putting away and reloading finish
 * later through their clips, so the time run between two checks decides which half of a change is
 * being seen.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/chase/game_play.h"
#include "game/framework/events.h"
#include "game/framework/save_load.h"
#include "game/shooter/player/enemy_bullet.h"
#include "tests/game/shooter/armed_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::PlayerWeapon;
using Korvel::Events;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PlayerCombatTest : public bltest::ArmedTest {};

TEST_F(PlayerCombatTest, StartsWithTheWeaponSetInHandDrawnByTheChangeClip) {
  SpawnArmed({{.tag = "Pistol"}, {.tag = "Rifle"}}, "Rifle");
  ASSERT_EQ(player->CurrentWeaponBehaviour(), Slot(1));
  EXPECT_EQ(player->CurrentWeaponIndex, 1);
  EXPECT_FALSE(player->IsUnarmedMode);
  EXPECT_TRUE(Slot(1)->gameObject->ActiveSelf());
  EXPECT_FALSE(Slot(0)->gameObject->ActiveSelf()) << "the others are put away";
  EXPECT_EQ(Raised("PlayerShowWeapon"), 1);
}

TEST_F(PlayerCombatTest, WithNothingSetInHandHeStartsUnarmed) {
  SpawnArmed({{.tag = "Pistol"}});
  EXPECT_TRUE(player->IsUnarmedMode);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_EQ(player->CurrentWeaponIndex, -1);
  EXPECT_EQ(player->GetAnimator()->GetInt("WeaponMode"), -1);
  // Starting with empty hands still raises the hide event once, as the counterpart of the show
  // event for an armed start.
  EXPECT_EQ(Raised("PlayerHideWeapon"), 1);
}

// The magazine has room for 30 but only 12 spares exist, so the reload moves 12 and leaves 0. The
// shot that empties the magazine raises the reload request itself; nothing here asks for it.
TEST_F(PlayerCombatTest, TheLastRoundRequestsAReloadThatFillsTheMagazineFromTheSpares) {
  SpawnArmed({{.tag = "Rifle", .mag = 30, .inMag = 1, .spare = 12}}, "Rifle");
  PlayerWeapon* w = Slot(0);
  Events::FireRequested.Call();
  EXPECT_EQ(w->BulletsInMag, 0);
  EXPECT_EQ(Raised("PlayerFire"), 1);
  EXPECT_EQ(Raised("ReloadRequested"), 1);
  EXPECT_TRUE(player->IsReloading) << "spare rounds: the reload starts at once";
  EXPECT_TRUE(w->IsReloading());
  RunFor(2.0);
  EXPECT_FALSE(player->IsReloading);
  EXPECT_EQ(w->BulletsInMag, 12);
  EXPECT_EQ(w->BulletsAmount, 0);
  EXPECT_EQ(Raised("PlayerReloaded"), 1);
  EXPECT_TRUE(w->CanShoot());
}

TEST_F(PlayerCombatTest, FireWhileUnarmedFiresNothingButMakesNoiseForTwoFrames) {
  SpawnArmed({{.tag = "Rifle"}});
  Events::FireRequested.Call();
  EXPECT_TRUE(player->IsFire);
  EXPECT_FLOAT_EQ(player->Noise(), 30);
  EXPECT_EQ(Raised("PlayerFire"), 0);
  // One frame more than the two the flag lasts, so it has surely run out.
  Step(3);
  EXPECT_FALSE(player->IsFire);
}

// A request goes out every frame, as from a held button. Those that come too soon fire nothing but
// still renew the fire flag, which is what blocks running.
TEST_F(PlayerCombatTest, HeldFireShootsAtTheWeaponsRateAndKeepsHimFromRunning) {
  SpawnArmed({{.tag = "Rifle", .inMag = 30, .spare = 0}}, "Rifle");
  for (int i = 0; i < 60; ++i) {
    Events::FireRequested.Call();
    Step();
    EXPECT_TRUE(player->IsFire);
  }
  std::vector<double> shots = RaiseTimes("PlayerFire");
  ASSERT_GE(shots.size(), 6u);
  // At 60 frames a second 0.14 s is 8.4 frames, so shots fall 9 frames apart, about 7 in the 60
  // frames. The small allowance is for rounding in the subtraction.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 0.14 - 1e-6);
  EXPECT_EQ(Slot(0)->BulletsInMag, 30 - static_cast<int>(shots.size()));
}

TEST_F(PlayerCombatTest, SwappingToTheEquippedSlotPutsItAwayAndOtherSlotsDrawTheirWeapon) {
  SpawnArmed({{.tag = "Pistol"}, {.tag = "Rifle"}}, "Pistol");
  Events::SwapWeaponRequested.Call(1);
  EXPECT_EQ(player->CurrentWeaponIndex, 1) << "the flags change before the clip swaps the weapon";
  EXPECT_EQ(player->CurrentWeaponBehaviour(), Slot(0));
  // Long enough for the change clip to reach the point where the weapons are exchanged.
  RunFor(1.2);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), Slot(1));
  EXPECT_FALSE(Slot(0)->gameObject->ActiveSelf());

  Events::SwapWeaponRequested.Call(1);
  EXPECT_TRUE(player->IsUnarmedMode);
  RunFor(1.2);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_EQ(player->CurrentWeaponIndex, -1);
  EXPECT_FALSE(Slot(1)->gameObject->ActiveSelf());

  // Slots run from 0 to 7: 7 is in range but empty here, while -1 and 8 lie just outside either
  // end.
  for (int bad : {7, -1, 8}) Events::SwapWeaponRequested.Call(bad);
  EXPECT_TRUE(player->IsUnarmedMode) << "empty and out-of-range slots are ignored";
}

// Dropping skips the change clip, so the slot, the hand and the animator's mode must all be
// cleared within the request itself. That is why no time is run before the checks.
TEST_F(PlayerCombatTest, DroppingTheEquippedWeaponPutsIt3MetresAheadAtHandHeightAtOnce) {
  SpawnArmed({{.tag = "Rifle"}}, "Rifle");
  PlayerWeapon* w = Slot(0);
  const Vector3 before = w->transform->Position();
  const float hand = player->transform->Position().y;  // the weapon's parent in this fixture
  Events::DropWeaponRequested.Call(0);
  EXPECT_TRUE(player->IsUnarmedMode);
  EXPECT_EQ(player->GetAnimator()->GetInt("WeaponMode"), -1);
  EXPECT_FALSE(player->GetAnimator()->GetBool("ChangeWeapon")) << "no change clip";
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_EQ(Slot(0), nullptr);
  EXPECT_EQ(Raised("PlayerDropWeapon"), 1);
  const Vector3 at = w->transform->Position();
  EXPECT_NEAR(at.x, before.x, 1e-4f);
  EXPECT_NEAR(at.z, before.z + 3, 1e-4f);
  EXPECT_NEAR(at.y, hand, 1e-4f);
  EXPECT_EQ(w->transform->Parent(), nullptr);
  auto* trigger = w->GetComponent<bl::BoxCollider>();
  // The trigger has to be on once the weapon lies free, since touching it is how the weapon is
  // picked up again.
  EXPECT_TRUE(trigger->Enabled() && trigger->isTrigger);

  Events::DropWeaponRequested.Call(0);
  EXPECT_EQ(Raised("PlayerDropWeapon"), 1) << "unarmed: nothing to drop";
}

TEST_F(PlayerCombatTest, WalkingIntoADroppedWeaponPicksItUpIntoAFreeSlot) {
  SpawnArmed({{.tag = "Rifle"}}, "Rifle");
  PlayerWeapon* w = Slot(0);
  Events::DropWeaponRequested.Call(0);
  Brassfire::InputController::VerticalMovement = 1;
  // The weapon lies 3 m ahead, so he reaches it well within this time; the stick is then released.
  RunFor(1.5);
  Brassfire::InputController::VerticalMovement = 0;
  EXPECT_EQ(Raised("PlayerPickedUpWeapon"), 1);
  EXPECT_EQ(Slot(0), w);
  // Carried, the weapon has its trigger off and is a child of the officer again, undoing what the
  // drop did.
  EXPECT_FALSE(w->GetComponent<bl::BoxCollider>()->Enabled());
  EXPECT_EQ(w->transform->Parent(), player->transform);
  RunFor(1.2);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), w);
}

TEST_F(PlayerCombatTest, APickUpIsRefusedWithAllEightSlotsFull) {
  SpawnArmed({{.tag = "A"}, {.tag = "B"}, {.tag = "C"}, {.tag = "D"}, {.tag = "E"}, {.tag = "F"}, {.tag = "G"},
              {.tag = "H"}},
             "A");
  ASSERT_FALSE(player->CanPickUpWeapon());
  PlayerWeapon* lying = MakeWeapon(nullptr, {.tag = "Sniper"});
  Step();
  // Called directly instead of walking him into it, so the refusal must come from the pick-up
  // itself and not from a missed touch.
  lying->GetComponent<Brassfire::WeaponPickUp>()->PickUpWeapon(player);
  EXPECT_EQ(Raised("PlayerPickedUpWeapon"), 0);
  EXPECT_EQ(lying->transform->Parent(), nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_NE(Slot(i), lying);
}

TEST_F(PlayerCombatTest, TheStoredMenuWeaponIsTakenInHand) {
  Brassfire::SaveLoad::SetWeaponTag("Sniper");
  SpawnArmed({{.tag = "Pistol"}, {.tag = "Sniper"}}, "Pistol");
  Brassfire::PlayerBehaviour::SelectMenuWeaponUtil(player).SelectMenuWeapon();
  RunFor(1.2);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), Slot(1));
  // Asking for the slot already in hand normally puts the weapon away, so choosing the stored
  // weapon twice must not end as a plain swap request.
  Brassfire::PlayerBehaviour::SelectMenuWeaponUtil(player).SelectMenuWeapon();
  RunFor(1.2);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), Slot(1)) << "already in hand: not put away";
}

TEST_F(PlayerCombatTest, AimingTogglesAndEndsWithAReload) {
  SpawnArmed({{.tag = "Rifle", .inMag = 10}}, "Rifle");
  Events::AimActivateRequested.Call();
  EXPECT_TRUE(player->IsAiming);
  // The reload drops the aim by itself; the request after it shows that the toggle cannot bring it
  // back until the reload is over.
  Events::ReloadRequested.Call();
  EXPECT_TRUE(player->IsReloading);
  EXPECT_FALSE(player->IsAiming);
  Events::AimActivateRequested.Call();
  EXPECT_FALSE(player->IsAiming) << "no aiming while reloading";
}

// An enemy bullet of `damage` flown into the player from 3 m ahead.
void ShootPlayer(Brassfire::PlayerBehaviour* player, float damage) {
  // The damage is captured by value and set as the bullet is built, so it is in place before the
  // bullet's first frame.
  bl::ObjectTemplate shot{"EnemyShot", [damage](GameObject& b) {
                            auto* eb = b.AddComponent<Brassfire::EnemyBullet>();
                            eb->damage = damage;
                            eb->hitLayers = Brassfire::ShooterLayers::EnemyBullet;
                          }};
  Vector3 from = player->transform->Position() + Vector3{0, 1, 3};
  // Spawned on the +z side, the bullet has to face back along -z to meet him, at 1 m above his
  // position.
  GameObject::Spawn(shot, from, bl::Quaternion::LookRotation(Vector3::Back()));
}

TEST_F(PlayerCombatTest, AnEnemyBulletOf1200KillsHimAndFailsTheChaseLevel) {
  rt->BeginBatch();
  // The level is created before the officer, so it already exists when his death reports the
  // failure.
  auto* level = GameObject::Create("Game_PLay")->AddComponent<Game_PLay>();
  rt->EndBatch();
  SpawnArmed({{.tag = "Rifle"}}, "Rifle");
  ShootPlayer(player, 1200);
  RunFor(0.2);
  // 1200 is more than his full 1000; the result stops at 0 and does not go negative.
  EXPECT_EQ(player->GetCurrentHP(), 0);
  EXPECT_FALSE(player->IsAlive);
  EXPECT_FALSE(player->Controller()->Enabled());
  EXPECT_EQ(Raised("PlayerChangedHP"), 1);
  EXPECT_EQ(Raised("PlayerDied"), 1);
  EXPECT_EQ(Raised("PlayerBulletHit"), 1);
  EXPECT_FALSE(level->failReason.empty());
  EXPECT_FALSE(bl::Log::Contains("fail_Game ignored"));

  player->DecreaseHP(10);  // damage after death still counts and fails again
  EXPECT_EQ(Raised("PlayerChangedHP"), 2);
  // The health event is raised a second time but the death event is not, so listeners hear of one
  // death however many hits follow.
  EXPECT_EQ(Raised("PlayerDied"), 1);
  EXPECT_TRUE(bl::Log::Contains("fail_Game ignored")) << "the level had already failed";
}

TEST_F(PlayerCombatTest, InARangeWithoutALevelHeOnlyDies) {
  SpawnArmed({{.tag = "Rifle"}}, "Rifle");
  Events::FireRequested.Call();
  // The count is kept from when he was alive, so the check at the end shows whether a shot was
  // added after death.
  const int shots = Raised("PlayerFire");
  player->DecreaseHP(400);
  // 1000 - 400 = 600; the 500 given back would make 1100 and is cut to 1000, so the next 1000 of
  // damage is exactly enough to kill.
  EXPECT_FLOAT_EQ(player->GetCurrentHP(), 600);
  EXPECT_TRUE(player->IsAlive);
  player->IncreaseHP(500);
  EXPECT_FLOAT_EQ(player->GetCurrentHP(), 1000) << "clamped";
  player->DecreaseHP(1000);
  EXPECT_FALSE(player->IsAlive);
  // Outlasts the pause between shots, so it is his death and not the rate of fire that stops the
  // next one.
  RunFor(0.5);
  Events::FireRequested.Call();
  // Slot 0 is the one in hand, the request that makes a living officer put his weapon away.
  Events::SwapWeaponRequested.Call(0);
  EXPECT_EQ(Raised("PlayerFire"), shots) << "the dead ignore requests";
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
}

}  // namespace
