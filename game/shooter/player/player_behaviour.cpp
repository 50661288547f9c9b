/*
 * Drives the player on foot, turning input axes, bus requests and clip events into capsule moves,
 * animator parameters and stance. Requests and clip events arrive on their own and leave flags
 * behind; the frame steps read those flags in a fixed order, so the ground state is known before
 * gravity and speed use it, and running is settled before the speed is picked. Root motion,
 * gravity and walking each move the capsule in a call of their own. The bus and the animator hold
 * handlers that point at this object, so what OnCreate registers OnDestroy must release.
 */
#include "game/shooter/player/player_behaviour.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/ik.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/render/debug_draw.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_weapon.h"
#include "game/shooter/ui/input_controller.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Bind;
using Korvel::Events;

namespace {

// Seconds of play between two position lines of the trace.
constexpr float kTraceEvery = 0.25f;

}  // namespace

// A missing clip or source costs one error line and the sound, nothing more; the clip is checked
// first, so only the first problem is logged.
void PlayerSounds::PlaySound(const std::string& clip) const {
  if (clip.empty() || !bl::AudioClips::Find(clip)) {
    bl::Log::Error("PlayerBehaviour: AudioClip is not settuped.");
    return;
  }
  if (!AudioSource) {
    bl::Log::Error("PlayerBehaviour: no AudioSource to play \"" + clip + "\" on.");
    return;
  }
  AudioSource->SetClip(clip);
  AudioSource->Play();
}

// ---- start-up ------------------------------------------------------------------

void PlayerBehaviour::OnCreate() {
  instance = this;
  characterController_ = GetComponent<bl::CharacterMover>();
  animator_ = gameObject->GetComponentInChildren<bl::Animator>(true);
  if (!characterController_) bl::Log::Error(Describe() + ": no CharacterMover on the player; he cannot move.");
  if (!animator_) bl::Log::Error(Describe() + ": no Animator below the player; he is not animated.");
  if (animator_) animator_->applyRootMotion = movementSettings.ApplyRootMotion;
  InitWeapons();
  if (characterController_) {
    // Stand restores these values and Validate measures the crouch height against them, so they
    // are taken before Subscribe lets a crouch request resize the capsule.
    _characterControllerInitialHeight = characterController_->height;
    _characterControllerInitialCenter = characterController_->center;
  }
  Subscribe(true);
  RegisterClipEvents();
}

void PlayerBehaviour::OnDestroy() {
  Subscribe(false);
  if (animator_) animator_->UnregisterEvents(this);
  // Cleared only if it still points here, so a player created later keeps his place.
  if (instance == this) instance = nullptr;
}

// One list serves both directions, so a channel added here is also released in OnDestroy.
void PlayerBehaviour::Subscribe(bool on) {
  auto pair = [on](auto& channel, auto handler) {
    if (on)
      channel += handler;
    else
      channel -= handler;
  };
  pair(Events::JumpRequested, Bind<&PlayerBehaviour::OnJumpRequested>(this));
  pair(Events::CrouchRequested, Bind<&PlayerBehaviour::OnCrouchRequested>(this));
  pair(Events::FireRequested, Bind<&PlayerBehaviour::OnFireRequested>(this));
  pair(Events::ReloadRequested, Bind<&PlayerBehaviour::OnReloadRequested>(this));
  pair(Events::SwapWeaponRequested, Bind<&PlayerBehaviour::OnSwapWeaponRequested>(this));
  pair(Events::DropWeaponRequested, Bind<&PlayerBehaviour::OnDropWeaponRequested>(this));
  pair(Events::GrenadeStartThrowRequest, Bind<&PlayerBehaviour::OnGrenadeStartThrowRequest>(this));
  pair(Events::GrenadeFinishThrowRequest, Bind<&PlayerBehaviour::OnGrenadeFinishThrowRequest>(this));
  pair(Events::AimActivateRequested, Bind<&PlayerBehaviour::OnAimActivateRequested>(this));
  pair(Events::PlayerGetInVehicle, Bind<&PlayerBehaviour::OnPlayerGetInVehicle>(this));
  pair(Events::PlayerGetOutVehicle, Bind<&PlayerBehaviour::OnPlayerGetOutVehicle>(this));
}

void PlayerBehaviour::RegisterClipEvents() {
  if (!animator_) return;
  animator_->RegisterEvent("StartJumping", [this] { StartJumping(); }, this);
  animator_->RegisterEvent("FinishedJumping", [this] { FinishedJumping(); }, this);
  animator_->RegisterEvent("LandSound", [this] { LandSound(); }, this);
  RegisterGrenadeClipEvents();
  animator_->OnIK([this] { UpdateLeftHandIK(); }, this);
  RegisterCombatClipEvents();
}

void PlayerBehaviour::Validate() {
  auto atLeast0 = [this](float& v, const char* name) {
    // Written as v >= 0 so that a NaN, which fails the comparison, is also reported and set to 0.
    if (v >= 0) return;
    bl::Log::Error(Describe() + ": " + name + " " + std::to_string(v) + " is below 0; set to 0.");
    v = 0;
  };
  // The standing capsule: saved once created, else the mover as set.
  auto* mover = GetComponent<bl::CharacterMover>();
  float standing = Created() || !mover ? _characterControllerInitialHeight : mover->height;
  float& crouching = crouchSettings.CharacterHeightCrouching;
  if (crouching < 0 || crouching > standing) {
    // With a standing height of 2, a crouching height of 2.5 becomes 2 and one of -1 becomes 0.
    float fixed = std::clamp(crouching, 0.0f, standing);
    bl::Log::Error(Describe() + ": CharacterHeightCrouching " + std::to_string(crouching) + " is outside 0.." +
                   std::to_string(standing) + "; set to " + std::to_string(fixed) + ".");
    crouching = fixed;
  }
  atLeast0(crouchSettings.CharacterCenterCrouching.y, "CharacterCenterCrouching.y");
  PlayerMovementSettings& m = movementSettings;
  atLeast0(m.AirSpeed, "AirSpeed");
  atLeast0(m.JumpSpeed, "JumpSpeed");
  atLeast0(m.JumpTime, "JumpTime");
  atLeast0(m.ForwardSpeed, "ForwardSpeed");
  atLeast0(m.StrafeSpeed, "StrafeSpeed");
  atLeast0(m.SprintSpeed, "SprintSpeed");
  atLeast0(m.CrouchForwardSpeed, "CrouchForwardSpeed");
  atLeast0(m.CrouchStrafeSpeed, "CrouchStrafeSpeed");
}

// ---- the frame -------------------------------------------------------------------

void PlayerBehaviour::OnFrame() {
  // Comes first so that the ground check and the later moves start from where the animation has
  // carried the capsule.
  TakeRootMotion();
  UpdateGroundCheck();
  UpdateWalk();
  UpdateRun();
  UpdateGravity();
  UpdateMovementSpeed();
  UpdateFirePoint();

  if (bl::Trace::Enabled()) {
    if (IsGrounded != wasGrounded_) TracePose(IsGrounded ? "land" : "airborne");
    traceClock_ += bl::Time::DeltaTime();
    if (traceClock_ >= kTraceEvery) {
      traceClock_ = 0;
      TracePose("walk");
    }
  }
  // Updated even with the trace off, so switching it on later does not report a landing or
  // take-off that happened long before.
  wasGrounded_ = IsGrounded;
}

void PlayerBehaviour::OnAfterFrame() { UpdateSpineIK(); }

// The animator moves the model it sits on; the capsule must carry that
// move, or the model would walk away from it through walls.
void PlayerBehaviour::TakeRootMotion() {
  // With the animator on the player's own object there is no separate model, and the reset below
  // would move the player himself.
  if (!animator_ || !characterController_ || animator_->gameObject == gameObject) return;
  bl::Transform& skin = animator_->gameObject->transform;
  if (skin.LocalPosition() == Vector3::Zero()) return;
  // Measured in world space before the reset wipes the offset out. The height is dropped because
  // vertical movement belongs to UpdateGravity.
  Vector3 drift = skin.Position() - transform->Position();
  drift.y = 0;
  // Done for a dead or driving player too: his model returns to its place, but the capsule does
  // not follow.
  skin.SetLocalPosition(Vector3::Zero());
  if (IsAlive && !IsDrivingVehicle) characterController_->Move(drift);
}

void PlayerBehaviour::UpdateGroundCheck() {
  if (!IsAlive || IsDrivingVehicle || !characterController_) return;
  Vector3 origin = transform->Position() + transform->Up();
  // The reach follows the capsule's present height: a height of 2 gives 1.2, so the sphere's
  // centre can travel from 1 above the player's position to 0.2 below it.
  float reach = characterController_->height * 0.6f;
  IsGrounded = bl::Physics::SphereCast(origin, characterController_->radius, Vector3::Down(), nullptr, reach,
                                       ShooterLayers::GroundCheck);
  if (bl::DebugDraw::Enabled())
    bl::DebugDraw::Ray(origin, Vector3::Down() * reach, IsGrounded ? bl::Color::Green() : bl::Color::Yellow());
  if (!animator_) return;
  animator_->SetBool(animationsParameters.groundedBool, IsGrounded);
  animator_->SetBool(animationsParameters.jumpBool, IsJumping);
}

void PlayerBehaviour::UpdateWalk() {
  if (!IsAlive || IsDrivingVehicle) return;
  // In a frame of 0.02 s the step is 0.3, so a full push of the stick goes 0, 0.3, 0.6, 0.9, 1;
  // MoveTowards stops at the target.
  float step = _movementLerpSpeed * bl::Time::DeltaTime();
  _forward = bl::Mathf::MoveTowards(_forward, InputController::VerticalMovement, step);
  _strafe = bl::Mathf::MoveTowards(_strafe, InputController::HorizontalMovement, step);
  if (!animator_) return;
  animator_->SetFloat(animationsParameters.verticalMovementFloat, _forward);
  animator_->SetFloat(animationsParameters.horizontalMovementFloat, _strafe);
}

void PlayerBehaviour::UpdateRun() {
  if (!IsAlive || IsDrivingVehicle) return;
  // Uses the smoothed _forward, not the raw stick, so an armed player starts running only once it
  // has climbed past 0.3. The flag is worked out anew each frame and falls as soon as one
  // condition fails.
  IsRunning = InputController::IsRun && (IsUnarmedMode || _forward > 0.3f) && !IsReloading && !IsThrowingGrenade &&
              !IsFire && !IsJumping && !IsCrouching && !IsAiming;
  if (animator_) animator_->SetBool(animationsParameters.runBool, IsRunning);
}

void PlayerBehaviour::UpdateGravity() {
  if (!IsAlive || IsDrivingVehicle || !characterController_) return;
  float dt = bl::Time::DeltaTime();
  if (IsGrounded) {
    _gravity = _baseGravity;
    _resetGravity = false;
  } else {
    // Runs once per fall: without it, stepping off a ledge would start at the grounded pull of 50.
    // In a first frame of 0.02 s the speed becomes 1.2 + 0.196, about 1.4.
    if (!_resetGravity) {
      _gravity = _resetGravityValue;
      _resetGravity = true;
    }
    _gravity += dt * _gravityModifier;
  }
  // _gravity is a downward speed, hence the minus. It keeps growing in the air while the jump
  // pushes, so after 0.5 s airborne the fall takes over at about 1.2 + 4.9 = 6.1.
  float vertical = _jumpingTriggered ? movementSettings.JumpSpeed : -_gravity;
  characterController_->Move({0, vertical * dt, 0});
}

void PlayerBehaviour::UpdateMovementSpeed() {
  if (!IsAlive || IsDrivingVehicle || !characterController_) return;
  Vector3 d{_strafe, 0, _forward};
  // Normalising keeps diagonals from being faster: (1, 0, 1) becomes about 0.71 on each axis. It
  // also means a half-pushed stick gives full speed, and the threshold keeps a near-zero vector
  // from being blown up to length 1.
  d = d.Magnitude() < 0.00001f ? Vector3::Zero() : d.Normalized();
  const PlayerMovementSettings& m = movementSettings;
  // Tested before root motion, so a player whose clips move him can still be steered in the air.
  if (!IsGrounded) {
    d = d * m.AirSpeed;
  } else if (m.ApplyRootMotion) {
    // On the ground the clips already carry him through TakeRootMotion; a speed here would move
    // him twice.
    d = Vector3::Zero();
  } else if (IsCrouching) {
    d = {d.x * m.CrouchStrafeSpeed, 0, d.z * m.CrouchForwardSpeed};
  } else {
    d = {d.x * m.StrafeSpeed, 0, d.z * (IsRunning ? m.SprintSpeed : m.ForwardSpeed)};
  }
  characterController_->Move(transform->TransformDirection(d) * bl::Time::DeltaTime());
}

void PlayerBehaviour::UpdateSpineIK() {
  bool use = IsAlive && !IsRunning && !IsReloading && !IsThrowingGrenade && !IsUnarmedMode && !IsDrivingVehicle;
  // Written before the early return, so the animator also learns when the ready stance ends.
  if (animator_) animator_->SetBool(animationsParameters.aimingBool, use);
  if (!use || !IkSettings.Spine || !IkSettings.LookAt) return;
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  Vector3 correction = IsAiming && weapon ? weapon->ScopeSettings.PlayerSpineRotation : IkSettings.SpineRotation;
  bl::AimAt(*IkSettings.Spine, IkSettings.LookAt->transform.Position(), correction);
}

void PlayerBehaviour::UpdateLeftHandIK() {
  if (!IsAlive || !animator_) return;
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  bool off = !weapon || !weapon->LeftHandIk || IsReloading || IsThrowingGrenade || IsUnarmedMode || IsSwapingWeapon ||
             (IsAiming && weapon->ScopeSettings.IsFPS);
  // Weight 0 is written as well, before the return below, so the hand lets go of the grip when one
  // of the conditions turns it off.
  float w = off ? 0.0f : 1.0f;
  animator_->SetIKPositionWeight(bl::IKGoal::LeftHand, w);
  animator_->SetIKRotationWeight(bl::IKGoal::LeftHand, w);
  if (off) return;
  animator_->SetIKPosition(bl::IKGoal::LeftHand, weapon->LeftHandIk->transform.Position());
  animator_->SetIKRotation(bl::IKGoal::LeftHand, weapon->LeftHandIk->transform.Rotation());
}

// ---- requests --------------------------------------------------------------------

void PlayerBehaviour::OnJumpRequested() {
  if (!IsAlive || IsDrivingVehicle) return;
  if (IsCrouching) {
    Stand();  // a jump only stands a crouching player up
    return;
  }
  // Aiming ends even when the jump is then refused, because the ground is tested only inside
  // CharacterControllerJump.
  if (IsAiming) DeactivateAiming();
  CharacterControllerJump();
}

void PlayerBehaviour::OnCrouchRequested() {
  if (!IsAlive || IsDrivingVehicle) return;
  if (IsCrouching)
    Stand();
  else
    Crouch();
}

void PlayerBehaviour::OnAimActivateRequested() {
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  // These conditions guard switching off as well as on: during a reload or a weapon swap the
  // request does nothing either way.
  if (!IsAlive || !weapon || !weapon->ScopeSettings.IsAimingAvailable || IsReloading || IsDrivingVehicle ||
      IsSwapingWeapon)
    return;
  if (IsAiming)
    DeactivateAiming();
  else
    ActivateAiming();
}

// Getting in and out: player_behaviour_vehicle.cpp.

// ---- stance and jump -----------------------------------------------------------

void PlayerBehaviour::Crouch() {
  IsCrouching = true;
  if (animator_) animator_->SetBool(animationsParameters.crouchBool, true);
  if (characterController_) {
    // Centre and height are both set before the rebuild, so the world never gets a capsule with
    // one old and one new value.
    characterController_->center = crouchSettings.CharacterCenterCrouching;
    characterController_->height = crouchSettings.CharacterHeightCrouching;
    ResizeNow();
  }
  TracePose("crouch");
  // Raised last, so listeners find the flag, the animator and the capsule already changed.
  Events::PlayerCrouch.Call();
}

void PlayerBehaviour::Stand() {
  IsCrouching = false;
  if (animator_) animator_->SetBool(animationsParameters.crouchBool, false);
  if (characterController_) {
    // Goes back to the values saved in OnCreate, not to the present ones, so repeated crouching
    // cannot make the capsule drift in size.
    characterController_->center = _characterControllerInitialCenter;
    characterController_->height = _characterControllerInitialHeight;
    ResizeNow();
  }
  TracePose("stand");
  Events::PlayerStand.Call();
}

void PlayerBehaviour::CharacterControllerJump() {
  // The flag stays up for JumpTime, so a second request meanwhile neither repeats the sound nor
  // starts another StopJump that would overlap the first.
  if (_jumpingTriggered || !IsGrounded) return;
  sounds.PlaySound(sounds.JumpSound);
  _jumpingTriggered = true;
  TracePose("jump");
  StartRoutine(StopJump());
}

// The world rebuilds a resized capsule at its next step, but the mover
// places it by its new centre at once: the next moves would sweep the old
// capsule at the new centre and sink the feet. Rebuild it now.
void PlayerBehaviour::ResizeNow() { bl::Physics::SyncTransforms(); }

// Ends the upward push only. IsJumping is a separate flag, set and cleared by the jump clip's
// events, so the two need not change together.
bl::Routine PlayerBehaviour::StopJump() {
  co_await bl::Seconds(movementSettings.JumpTime);
  _jumpingTriggered = false;
}

void PlayerBehaviour::TracePose(const char* on) const {
  // Tested here so that the stance and jump methods can call it without asking first.
  if (!bl::Trace::Enabled()) return;
  Vector3 p = transform->Position();
  bl::Trace::Emit("player", {{"on", on},
                             {"x", p.x},
                             {"y", p.y},
                             {"z", p.z},
                             {"yaw", transform->EulerAngles().y},
                             {"grounded", IsGrounded},
                             {"running", IsRunning},
                             {"crouching", IsCrouching},
                             {"jumping", _jumpingTriggered}});
}

}  // namespace Brassfire
