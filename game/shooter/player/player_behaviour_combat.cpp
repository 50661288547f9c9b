// PlayerBehaviour, armed: aim point, fire, reload, the inventory, health.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/chase/game_play.h"
#include "game/framework/events.h"
#include "game/framework/save_load.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/player/enemy_bullet.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/player/weapon_pick_up.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Events;

namespace {

// Noise radii the enemies hear, loudest first.
constexpr float kNoiseLoud = 30, kNoiseJump = 7, kNoiseWalk = 5, kNoiseCrouchWalk = 3, kNoiseReload = 3;

}  // namespace

// ---- start-up ------------------------------------------------------------------

// All weapons put away; the one set in hand is found by its tag and drawn
// with the change clip, else he starts unarmed.
void PlayerBehaviour::InitWeapons() {
  auto& slots = weaponSettings.AllWeapons;
  for (PlayerWeapon* w : slots)
    if (w) w->gameObject->SetActive(false);
  // The weapon set in hand need not be the same object as the one in a slot, so tags are compared
  // and the first slot with the same tag wins.
  if (PlayerWeapon* first = weaponSettings.CurrentWeapon) {
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
      if (slots[i] && slots[i]->gameObject->CompareTag(first->gameObject->tag)) {
        SetCurrentWeapon(i);
        return;
      }
    }
  }
  // Reached when nothing is set in hand and also when no slot carries its tag. CurrentWeapon is
  // not cleared here; UnequipEvent does that when the clip reaches it.
  ChangeWeaponUtility(true);
}

// The clips call back into these methods, and a reload or a weapon change is completed only there,
// not where it was requested. animator_ must be set before this runs, as it is not checked.
void PlayerBehaviour::RegisterCombatClipEvents() {
  animator_->RegisterEvent("FinishedReloading", [this] { FinishedReloading(); }, this);
  animator_->RegisterEvent("StartChangingWeapon", [this] { StartChangingWeapon(); }, this);
  animator_->RegisterEvent("UnequipEvent", [this] { UnequipEvent(); }, this);
  animator_->RegisterEvent("FinishChangingWeapon", [this] { FinishChangingWeapon(); }, this);
}

void PlayerBehaviour::SelectMenuWeaponUtil::SelectMenuWeapon() {
  const std::string tag = SaveLoad::WeaponTag();
  if (tag.empty() || !player_) return;
  const auto& slots = player_->weaponSettings.AllWeapons;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    if (!slots[i] || !slots[i]->gameObject->CompareTag(tag)) continue;
    // SetCurrentWeapon treats a request for the selected index as putting the weapon away, so a
    // weapon already in hand must not be requested again.
    if (slots[i] != player_->CurrentWeaponBehaviour()) player_->SetCurrentWeapon(i);
    return;
  }
}

// ---- the aim point -------------------------------------------------------------

void PlayerBehaviour::UpdateFirePoint() {
  bl::Camera* cam = bl::Camera::Main();
  bl::RaycastHit hit;
  if (cam) {
    // The halves are whole-number divisions, so a screen 1365 wide aims through pixel 682.
    bl::Vector2 centre{static_cast<float>(bl::Screen::Width() / 2), static_cast<float>(bl::Screen::Height() / 2)};
    bl::Ray ray = cam->ScreenPointToRay(centre);
    if (bl::Physics::Raycast(ray.origin, ray.direction, &hit, bl::kInfiniteDistance, weaponSettings.shootingLayers)) {
      FirePoint = hit.point;
      FireHitObject = hit.gameObject;
      return;
    }
  }
  // With no camera or no hit, FirePoint still gets a usable value: the LookAt object's position,
  // or a point one unit ahead of him. A null FireHitObject is what tells the two cases apart.
  FirePoint = IkSettings.LookAt ? IkSettings.LookAt->transform.Position() : transform->Position() + transform->Forward();
  FireHitObject = nullptr;
}

// ---- requests --------------------------------------------------------------------

void PlayerBehaviour::OnFireRequested() {
  if (!IsAlive) return;
  // The running routine is stopped first, else its pending reset would clear IsFire too early
  // during steady fire. The flag is raised before the weapon is asked, so a request that cannot
  // shoot still counts as firing for GetNoise.
  StopRoutine(fireFlag_);
  fireFlag_ = StartRoutine(FireFlag());
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  if (weapon && !IsThrowingGrenade && weapon->CanShoot() && !IsDrivingVehicle) Fire();
}

// Firing keeps him from running and makes noise until two frames after the last request.
bl::Routine PlayerBehaviour::FireFlag() {
  IsFire = true;
  co_await bl::EndOfFrame();
  co_await bl::EndOfFrame();
  IsFire = false;
}

void PlayerBehaviour::OnReloadRequested() {
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  if (!IsAlive || !weapon || IsReloading || IsThrowingGrenade || IsDrivingVehicle || !weapon->CanReload()) return;
  Reload();
}

void PlayerBehaviour::OnSwapWeaponRequested(int weaponIndex) {
  // A change already under way blocks another, because the index and the weapon in hand may
  // disagree until UnequipEvent.
  if (!IsAlive || IsSwapingWeapon || IsReloading || IsThrowingGrenade || IsDrivingVehicle) return;
  SetCurrentWeapon(weaponIndex);
}

void PlayerBehaviour::OnDropWeaponRequested(int weaponIndex) {
  // Reloading does not prevent a drop, which is why FinishedReloading works on a remembered
  // weapon. Unarmed, he can drop nothing, not even from a slot he has put away.
  if (!IsAlive || IsUnarmedMode || IsDrivingVehicle) return;
  DropWeapon(weaponIndex);
}

// ---- aiming, fire, reload --------------------------------------------------------

void PlayerBehaviour::ActivateAiming() {
  IsAiming = true;
  if (PlayerWeapon* weapon = CurrentWeaponBehaviour()) weapon->ScopeActive();
  sounds.PlaySound(sounds.ZoomInSound);
  Events::PlayerAimActivated.Call();
}

void PlayerBehaviour::DeactivateAiming() {
  IsAiming = false;
  if (PlayerWeapon* weapon = CurrentWeaponBehaviour()) weapon->ScopeDisactivate();
  sounds.PlaySound(sounds.ZoomOutSound);
  Events::PlayerAimDeactivated.Call();
}

void PlayerBehaviour::Fire() {
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  if (!weapon) return;
  weapon->Fire(FirePoint);
  Events::PlayerFire.Call();
  // Tested after the shot, so the round that empties the magazine asks for the reload itself. It
  // goes out as a request because Reload checks nothing but that there is a weapon.
  if (weapon->BulletsInMag == 0) Events::ReloadRequested.Call();
}

void PlayerBehaviour::Reload() {
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  if (!weapon) return;
  IsReloading = true;
  // Kept apart from CurrentWeapon, which a drop sets to null before the clip ends.
  reloadingWeapon_ = weapon;
  if (animator_) animator_->SetTrigger(animationsParameters.reloadTrigger);
  weapon->Reload();
  if (IsAiming) DeactivateAiming();
}

// The reload is finished on the weapon that began it, even when it was
// dropped meanwhile: else it would lie blocked for good.
void PlayerBehaviour::FinishedReloading() {
  // An end event without a reload under way is ignored, so PlayerReloaded is sent once for each
  // reload. The flag is cleared before the event, and listeners already find him free to act.
  if (!IsReloading) return;
  if (reloadingWeapon_) reloadingWeapon_->ReloadFinished();
  reloadingWeapon_ = nullptr;
  IsReloading = false;
  Events::PlayerReloaded.Call();
}

// ---- the inventory -------------------------------------------------------------

void PlayerBehaviour::SetCurrentWeapon(int weaponIndex) {
  const auto& slots = weaponSettings.AllWeapons;
  if (weaponIndex < 0 || weaponIndex >= static_cast<int>(slots.size()) || !slots[weaponIndex]) return;
  // Choosing the selected slot again puts the weapon away. With index 2 selected, a request for 2
  // leads to unarmed, while a request for 4 starts a change to slot 4.
  if (weaponIndex == CurrentWeaponIndex) {
    ChangeWeaponUtility(true);
    return;
  }
  ChangeWeaponUtility(false);
  // The index moves at once, but CurrentWeapon stays the old weapon until UnequipEvent, which
  // needs both: the old one to hide and the new index to show.
  CurrentWeaponIndex = weaponIndex;
}

// Starts the change only: sound, trigger and the armed or unarmed mode, with -1 telling the
// animator that he is unarmed. No weapon is shown or hidden until the clip raises UnequipEvent.
void PlayerBehaviour::ChangeWeaponUtility(bool hideWeapon) {
  if (IsAiming) DeactivateAiming();
  sounds.PlaySound(sounds.ChangeWeaponSound);
  if (animator_) animator_->SetTrigger(animationsParameters.changeWeaponTrigger);
  IsUnarmedMode = hideWeapon;
  if (animator_) animator_->SetInt(animationsParameters.weaponInt, hideWeapon ? -1 : 0);
}

void PlayerBehaviour::UnequipEvent() {
  if (PlayerWeapon* old = weaponSettings.CurrentWeapon) old->gameObject->SetActive(false);
  const auto& slots = weaponSettings.AllWeapons;
  // The slot is checked again because it may have been emptied since the change was requested.
  if (IsUnarmedMode || CurrentWeaponIndex < 0 || CurrentWeaponIndex >= static_cast<int>(slots.size()) ||
      !slots[CurrentWeaponIndex]) {
    // With the index at -1, a later request for the same slot counts as a change and draws the
    // weapon again.
    CurrentWeaponIndex = -1;
    weaponSettings.CurrentWeapon = nullptr;
    Events::PlayerHideWeapon.Call();
    return;
  }
  weaponSettings.CurrentWeapon = slots[CurrentWeaponIndex];
  weaponSettings.CurrentWeapon->gameObject->SetActive(true);
  Events::PlayerShowWeapon.Call();
}

void PlayerBehaviour::DropWeapon(int dropWeaponIndex) {
  auto& slots = weaponSettings.AllWeapons;
  if (dropWeaponIndex < 0 || dropWeaponIndex >= static_cast<int>(slots.size()) || !slots[dropWeaponIndex]) return;
  PlayerWeapon* weapon = slots[dropWeaponIndex];
  auto* pickUp = weapon->GetComponent<WeaponPickUp>();
  // Checked before any state changes, so a weapon that cannot lie on the ground simply stays in
  // its slot.
  if (!pickUp) return;
  if (IsAiming) DeactivateAiming();
  sounds.PlaySound(sounds.ChangeWeaponSound);
  // Only the selected weapon alters what he holds. The state is cleared here directly, since this
  // path sets no change trigger and so does not wait for UnequipEvent.
  if (dropWeaponIndex == CurrentWeaponIndex) {
    IsUnarmedMode = true;
    if (animator_) animator_->SetInt(animationsParameters.weaponInt, -1);
    weaponSettings.CurrentWeapon = nullptr;
    CurrentWeaponIndex = -1;
  }
  // A weapon dropped from another slot is still hidden, so it is shown before it is let go.
  weapon->gameObject->SetActive(true);
  pickUp->DropWeapon();
  // The slot becomes free for PickUpWeapon; the weapon object itself lives on and is passed to the
  // listeners.
  slots[dropWeaponIndex] = nullptr;
  Events::PlayerDropWeapon.Call(weapon);
}

bool PlayerBehaviour::CanPickUpWeapon() const {
  const auto& slots = weaponSettings.AllWeapons;
  return std::any_of(slots.begin(), slots.end(), [](const PlayerWeapon* w) { return w == nullptr; });
}

void PlayerBehaviour::PickUpWeapon(PlayerWeapon* newWeapon) {
  auto& slots = weaponSettings.AllWeapons;
  auto empty = std::find(slots.begin(), slots.end(), nullptr);
  if (empty != slots.end()) {
    *empty = newWeapon;
    // The weapon must be in the slot first, because SetCurrentWeapon refuses an empty one. With
    // slots 0 and 1 taken, the new weapon goes to 2 and is drawn.
    SetCurrentWeapon(static_cast<int>(empty - slots.begin()));
  } else {
    SetCurrentWeapon(0);
  }
  Events::PlayerPickedUpWeapon.Call(newWeapon);
}

// ---- health --------------------------------------------------------------------

void PlayerBehaviour::OnBulletHit(EnemyBullet* bullet) {
  if (!bullet) return;
  sounds.PlaySound(sounds.HitSound);
  // Damage is applied before the event, so listeners see the reduced health, and he may already be
  // dead by then.
  AddDeltaHP(-bullet->damage);
  Events::PlayerBulletHit.Call(bullet);
}

void PlayerBehaviour::OnZombieHit(ZombieBehaviour* zombie) {
  if (!zombie) return;
  sounds.PlaySound(sounds.HitSound);
  AddDeltaHP(-zombie->damage);
  Events::PlayerZombieHit.Call(zombie);
}

void PlayerBehaviour::AddDeltaHP(float deltaHP) {
  // Serves healing and damage alike and never leaves 0 to MaxHP: 10 left and a change of -25 gives
  // 0. The event is sent even when the clamp leaves the value as it was.
  hp = std::clamp(hp + deltaHP, 0.0f, MaxHP);
  Events::PlayerChangedHP.Call();
  if (hp > 0) return;
  Die();
  // A range has no level to fail: there he only dies.
  if (Game_PLay* level = Game_PLay::instanceGM) {
    level->failReason = "You were shot down";
    level->fail_Game();
  }
}

void PlayerBehaviour::Die() {
  // Later calls do nothing, so PlayerDied is sent once. IsAlive falls before any event goes out,
  // so requests made in answer to one are refused.
  if (!IsAlive) return;
  IsAlive = false;
  if (characterController_) characterController_->SetEnabled(false);
  if (animator_) {
    if (!IsDrivingVehicle) animator_->SetTrigger(animationsParameters.dieTrigger);
    animator_->SetBool(animationsParameters.aimingBool, false);
  }
  // A grenade in hand is let go rather than kept. OnGrenadeFinishThrowRequest does not test
  // IsAlive, so a dead player can still finish the throw.
  if (IsThrowingGrenade) Events::GrenadeFinishThrowRequest.Call();
  if (IsAiming) DeactivateAiming();
  Events::PlayerDied.Call();
}

float PlayerBehaviour::GetNoise() const {
  // Noises are not added up; the first case that applies decides. Walking upright while reloading
  // gives 5, reloading on the spot gives 3, and firing gives 30 whatever else he does.
  if (IsDrivingVehicle || IsFire) return kNoiseLoud;
  if (_jumpingTriggered) return kNoiseJump;
  // The animator's movement values are preferred, with the raw fields standing in when there is no
  // animator. Any value other than exactly 0 counts as moving.
  float forward = animator_ ? animator_->GetFloat(animationsParameters.verticalMovementFloat) : _forward;
  float strafe = animator_ ? animator_->GetFloat(animationsParameters.horizontalMovementFloat) : _strafe;
  if (forward != 0 || strafe != 0) return IsCrouching ? kNoiseCrouchWalk : kNoiseWalk;
  if (IsReloading) return kNoiseReload;
  return 0;
}

}  // namespace Brassfire
