// The four weapons as "Range_1" builds them: their figures, their bullets
// and marks, the pick-ups lying in the range, the sniper's scope drawn by
// its own camera, and the drift while aiming.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/rigs/shooter_weapons.h"
#include "engine/render/camera.h"
#include "game/framework/events.h"
#include "tests/game/shooter/range_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::PlayerWeapon;
using content::WeaponKind;
using Korvel::Events;

class RangeWeaponsTest : public bltest::RangeTest {
 protected:
  // The officer's weapon of this tag, else the one lying in the range.
  PlayerWeapon* Tagged(std::string_view tag) {
    // The officer's slots are searched first and may be empty, hence the null check before the tag
    // is read. The scene is searched when no slot matches; the result is null if nothing there has
    // the tag.
    for (PlayerWeapon* w : player->weaponSettings.AllWeapons)
      if (w && w->gameObject->CompareTag(tag)) return w;
    GameObject* lying = GameObject::FindWithTag(tag);
    return lying ? lying->GetComponent<PlayerWeapon>() : nullptr;
  }
  // The same search as Tagged, so it does not itself prove that the weapon lies in the range: a
  // weapon in one of the officer's slots is found as well.
  PlayerWeapon* Lying(const char* tag) { return Tagged(tag); }
};

TEST_F(RangeWeaponsTest, EachWeaponCarriesItsFiguresAndFiresItsOwnBullet) {
  for (const content::WeaponFigures& f : content::kWeapons) {
    SCOPED_TRACE(std::string(f.tag));
    PlayerWeapon* w = Tagged(f.tag);
    ASSERT_NE(w, nullptr);
    GameObject* o = w->gameObject;
    EXPECT_EQ(w->MagCapacity, f.magazine);
    EXPECT_EQ(w->BulletsAmount, f.spare);
    EXPECT_FLOAT_EQ(w->ShootFrequency, f.shootFrequency);
    EXPECT_EQ(w->ScopeSettings.IsAimingAvailable, f.canAim);
    EXPECT_EQ(w->ScopeSettings.IsFPS, f.firstPerson);
    EXPECT_EQ(w->ScopeSettings.CameraPosition != nullptr, f.canAim);
    EXPECT_TRUE(w->FireSound && w->IdleSound && w->FireParticleSystem && w->LeftHandIk && w->BulletPosition);
    EXPECT_TRUE(o->GetComponent<Brassfire::WeaponPickUp>() && o->GetComponent<Brassfire::WeaponPickUpAdditional>());

    // The bullet is spawned 50 units up and read without a step in between, so its figures are
    // those it starts with, before any flight or hit.
    GameObject* b = GameObject::Spawn(w->BulletTemplate, {0, 50, 0}, bl::Quaternion::Identity());
    auto* bullet = b->GetComponent<Brassfire::PlayerBullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->damage, f.damage);
    EXPECT_EQ(bullet->hitLayers, Brassfire::ShooterLayers::PlayerBullet);
    EXPECT_EQ(bullet->decals, content::SurfaceDecals());
  }
  GameObject* e = GameObject::Spawn(content::EnemyBulletTemplate(), {0, 50, 0}, bl::Quaternion::Identity());
  ASSERT_NE(e->GetComponent<Brassfire::EnemyBullet>(), nullptr);
  EXPECT_FLOAT_EQ(e->GetComponent<Brassfire::EnemyBullet>()->damage, content::kEnemyBulletDamage);
}

TEST_F(RangeWeaponsTest, EverySurfaceHasAMarkThatStaysAndAPuffThatGoes) {
  auto decals = content::SurfaceDecals();
  for (const Brassfire::Surface& s : Brassfire::kSurfaces) {
    // The lookup must still work with the " (Instance)" suffix on the material's name, and must
    // give exactly one entry, so that no two surfaces claim the same hit.
    auto matching = decals->Matching(std::string(s.physicMaterial) + " (Instance)");
    ASSERT_EQ(matching.size(), 1u) << s.name;
    EXPECT_EQ(matching[0]->decalTemplates.size(), 2u) << s.name;
  }
}

TEST_F(RangeWeaponsTest, ShotsAtABoardLeaveMarksOnItAndPushACrate) {
  GameObject* board = GameObject::Find("Board_Metal");
  GameObject* crate = GameObject::Find("Crate_Wood");
  ASSERT_TRUE(board && crate);
  const Vector3 crateAt = crate->transform.Position();
  // Spawns a rifle bullet at `from`, turned to face `at`; the bullet's own flight does the rest
  // over the steps that follow.
  auto shoot = [](Vector3 from, Vector3 at) {
    GameObject::Spawn(content::PlayerBulletTemplate(WeaponKind::Rifle), from,
                      bl::Quaternion::LookRotation(at - from));
  };
  // Both shots start 5 units before their target on the -z side and fly along +z, which is why the
  // crate's push is later measured as growth in z.
  shoot(board->transform.Position() + Vector3{0, 0.3f, -5}, board->transform.Position() + Vector3{0, 0.3f, 0});
  shoot(crateAt + Vector3{0, 0, -5}, crateAt);
  RunFor(0.3);
  bool marked = false;
  for (bl::Transform* c : board->transform.Children()) marked |= c->gameObject->name == "Decal_Metal";
  EXPECT_TRUE(marked) << "the metal mark lies on the board";
  RunFor(1.0);
  EXPECT_GT(crate->transform.Position().z - crateAt.z, 0.05f) << "pushed along the shot";
}

TEST_F(RangeWeaponsTest, ALyingWeaponSpinsAtTwiceItsSizeUntilPickedUp) {
  PlayerWeapon* sniper = Lying("Sniper");
  EXPECT_EQ(sniper->transform->LocalScale(), Vector3::One() * 2);
  EXPECT_TRUE(sniper->GetComponent<bl::Animator>()->Enabled());
  EXPECT_FALSE(Tagged("Pistol")->GetComponent<bl::Animator>()->Enabled()) << "in the hand it is still";
  sniper->GetComponent<Brassfire::WeaponPickUp>()->PickUpWeapon(player);
  EXPECT_EQ(sniper->transform->LocalScale(), Vector3::One());
  EXPECT_FALSE(sniper->GetComponent<bl::Animator>()->Enabled());
  EXPECT_EQ(sniper->transform->Parent()->gameObject->name, "WeaponHand");
  EXPECT_EQ(player->weaponSettings.AllWeapons[2], sniper);
  RunFor(1.2);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), sniper) << "taken in hand by the change clip";

  // Slot 2 is where the pick-up put the sniper, and the drop request names the weapon by that same
  // index.
  Events::DropWeaponRequested.Call(2);
  EXPECT_EQ(sniper->transform->LocalScale(), Vector3::One() * 2);
  EXPECT_TRUE(sniper->GetComponent<bl::Animator>()->Enabled());
}

TEST_F(RangeWeaponsTest, TheSniperScopesIntoTheFirstPersonViewDrawnByItsOwnCamera) {
  PlayerWeapon* sniper = Lying("Sniper");
  sniper->GetComponent<Brassfire::WeaponPickUp>()->PickUpWeapon(player);
  RunFor(1.2);
  ASSERT_EQ(player->CurrentWeaponBehaviour(), sniper);
  GameObject* hands = GameObject::FindAny("FPS_Hands");
  bl::Camera* view = GameObject::FindAny("Weapon_Camera")->GetComponent<bl::Camera>();
  const uint32_t fps = Brassfire::LayerBit(Brassfire::ShooterLayers::FirstPerson);
  EXPECT_EQ(view->cullingMask, fps);
  // Clearing depth alone keeps the picture already drawn and lets the weapon be drawn over it,
  // however near a wall stands.
  EXPECT_EQ(view->clearFlags, bl::CameraClear::DepthOnly);
  EXPECT_EQ(bl::Camera::Main()->cullingMask & fps, 0u) << "the world camera leaves the scope to it";
  EXPECT_FALSE(hands->ActiveSelf());

  // The same request turns aiming on here and off further down, so an extra or missing call would
  // leave the weapon in the opposite state.
  Events::AimActivateRequested.Call();
  EXPECT_TRUE(sniper->IsScoping());
  EXPECT_EQ(sniper->transform->Parent()->gameObject->name, "FPS_Weapon");
  EXPECT_EQ(sniper->gameObject->layer, Brassfire::ShooterLayers::FirstPerson);
  EXPECT_TRUE(hands->ActiveSelf());
  const Vector3 pose = GameObject::FindAny("Scope_Pose")->transform.LocalPosition();
  EXPECT_LT(Vector3::Distance(sniper->transform->LocalPosition(), pose), 1e-4f);

  RunFor(0.5);
  Events::FireRequested.Call();
  // Measured right after the shot with no step between, since the kick decays: 3 x 0.9 = 2.7
  // degrees. The scope pose has no rotation of its own, so the angle to identity is the whole
  // kick.
  const float kicked = bl::Quaternion::Angle(sniper->transform->LocalRotation(), bl::Quaternion::Identity());
  EXPECT_NEAR(kicked, 3 * 0.9f, 0.05f) << "kicked 3 degrees, a tenth of it back at once";
  RunFor(1.5);
  EXPECT_LT(bl::Quaternion::Angle(sniper->transform->LocalRotation(), bl::Quaternion::Identity()), 0.01f)
      << "settled back into the scope pose";

  Events::AimActivateRequested.Call();
  EXPECT_FALSE(sniper->IsScoping());
  EXPECT_EQ(sniper->transform->Parent()->gameObject->name, "WeaponHand");
  EXPECT_NE(sniper->gameObject->layer, Brassfire::ShooterLayers::FirstPerson);
  EXPECT_FALSE(hands->ActiveSelf());
}

TEST_F(RangeWeaponsTest, TheWeaponDriftsAgainstTheLookWhileAimingAndComesBackAfter) {
  PlayerWeapon* pistol = player->CurrentWeaponBehaviour();
  ASSERT_EQ(pistol->gameObject->tag, "Pistol");
  const Vector3 rest = pistol->transform->LocalPosition();
  GameObject::Find("DesktopInput")->GetComponent<Brassfire::DesktopInput>()->SetEnabled(false);  // the look is ours
  Events::AimActivateRequested.Call();
  // The drift is the look times -0.005: 10 gives -0.05, beyond the limit, and -2 gives 0.01,
  // within it. One axis therefore tests the clamp and the other the factor.
  Brassfire::InputController::HorizontalRotation = 10;  // -0.05, clamped to -0.03
  Brassfire::InputController::VerticalRotation = -2;    // +0.01
  RunFor(1.0);
  // Zeroing the look does not spoil the reading below: no step runs before the position is taken,
  // so the weapon still stands at its full drift.
  Brassfire::InputController::HorizontalRotation = Brassfire::InputController::VerticalRotation = 0;
  const Vector3 drift = pistol->transform->LocalPosition() - rest;
  EXPECT_NEAR(drift.x, -0.03f, 1e-3f);
  EXPECT_NEAR(drift.y, 0.01f, 1e-3f);
  EXPECT_NEAR(drift.z, 0, 1e-5f);
  Events::AimActivateRequested.Call();
  Step();
  EXPECT_EQ(pistol->transform->LocalPosition(), rest);

  // Dropped while aiming, it stays where it fell.
  Events::AimActivateRequested.Call();
  RunFor(0.2);
  Events::DropWeaponRequested.Call(0);
  // Taken straight after the drop; if aiming still steered the weapon, the next two steps would
  // pull it away from this spot.
  const Vector3 fell = pistol->transform->Position();
  Step(2);
  EXPECT_LT(Vector3::Distance(pistol->transform->Position(), fell), 1e-4f);
}

TEST_F(RangeWeaponsTest, AutoShootFollowsTheStoredSettingAndStaysSilentOnScenery) {
  auto* autoshoot = player->GetComponent<Brassfire::PlayerAutoshoot>();
  ASSERT_NE(autoshoot, nullptr);
  EXPECT_FALSE(autoshoot->isEnabled) << "auto-shoot is off until the settings turn it on";
  autoshoot->isEnabled = true;
  bltest::RequestLog log;
  RunFor(0.5);
  // A target under the crosshair gives the zero below its meaning: there was an object to judge
  // and no shot was asked for, rather than nothing in view.
  EXPECT_NE(player->FireHitObject, nullptr) << "the crosshair rests on the range";
  EXPECT_EQ(log.Count("FireRequested"), 0);
}

}  // namespace
