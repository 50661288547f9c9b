/*
 * Runs one soldier: a current state decides what he does, and this code gives the states their
 * senses, movement helpers and the way from one to the next. OnStart builds the states and enters
 * the first; after that each switch goes through ChangeState. Every frame the current state
 * updates, then gravity, and the spine is aimed after the frame. The detection tests combine
 * distance, noise, view angle and a sight ray, the last two worked out at most once a frame.
 * Bullets wear down hp, while grenades and the player's car lead straight to the death state.
 */
#include "game/shooter/enemies/enemy_behaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/anim/ik.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/app/level_selection.h"
#include "game/chase/game_play.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_senses.h"
#include "game/shooter/enemies/enemy_weapon.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_bullet.h"
#include "game/shooter/vehicles/vehicle.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Bind;
using Korvel::Events;

// ---- set-up ----------------------------------------------------------------------

void EnemyBehaviour::Validate() {
  // Keeps the delay within 0 and the weapon's ShootFrequency, both ends included. Without a weapon
  // only the lower end is held.
  const char* shotMessage =
      "TimeBeforeShot has to be more or equal 0 and less than EnemyWeapon.shootFrequency. It is a delay that used to "
      "stop Enemy from tracking player before shoot.";
  float& beforeShot = WeaponSettings.TimeBeforeShot;
  if (beforeShot < 0) {
    beforeShot = 0;
    bl::Log::Error(shotMessage);
  } else if (WeaponSettings.Weapon && beforeShot > WeaponSettings.Weapon->ShootFrequency) {
    beforeShot = WeaponSettings.Weapon->ShootFrequency;
    bl::Log::Error(shotMessage);
  }
  if (InnerAttackRadius < 0) {
    InnerAttackRadius = 0;
    bl::Log::Error("InnerAttackRadius must be more than 0.");
  }
  if (OuterAttackRadius < 0) {
    OuterAttackRadius = 0;
    bl::Log::Error("OuterAttackRadius must be more than 0.");
  }
  // The order of these checks matters: negatives are already 0 here, and the detection radius is
  // tested last, against the corrected pair. Inner 10, outer 5 and detection 4 become 5, 5.1 and
  // 5.2.
  if (OuterAttackRadius <= InnerAttackRadius) {
    InnerAttackRadius = OuterAttackRadius;
    OuterAttackRadius += 0.1f;
    bl::Log::Error("InnerAttackRadius must be less than OuterAttackRadius.");
  }
  if (InnerAttackRadius >= MaxPlayerDetectionRadius || OuterAttackRadius >= MaxPlayerDetectionRadius) {
    MaxPlayerDetectionRadius = std::max(InnerAttackRadius, OuterAttackRadius) + 0.1f;
    bl::Log::Error("MaxPlayerDetectionRadius must be more than InnerAttackRadius and OuterAttackRadius.");
  }
}

void EnemyBehaviour::OnStart() {
  owned_[0] = std::make_unique<IdleState>(this);
  owned_[1] = std::make_unique<PatrolState>(this);
  owned_[2] = std::make_unique<SearchState>(this);
  owned_[3] = std::make_unique<ChaseState>(this);
  // Either kind ends up in slot 4 and is read through attackState. The static_cast below checks
  // nothing at run time, so whatever is stored here has to be an AttackState.
  if (AI_Behaviour.AttackMotion != AttackMotion::None)
    owned_[4] = std::make_unique<StrafeAttackState>(this);
  else
    owned_[4] = std::make_unique<AttackState>(this);
  owned_[5] = std::make_unique<DeathState>(this);
  owned_[6] = std::make_unique<PlayerDiedState>(this);
  // These typed pointers only borrow; owned_ keeps the states alive.
  idleState = static_cast<IdleState*>(owned_[0].get());
  patrolState = static_cast<PatrolState*>(owned_[1].get());
  searchState = static_cast<SearchState*>(owned_[2].get());
  chaseState = static_cast<ChaseState*>(owned_[3].get());
  attackState = static_cast<AttackState*>(owned_[4].get());
  deathState = static_cast<DeathState*>(owned_[5].get());
  playerDiedState = static_cast<PlayerDiedState*>(owned_[6].get());

  animator = GetComponent<bl::Animator>();
  characterController = GetComponent<bl::CharacterMover>();
  navmeshAgent = GetComponent<bl::NavAgent>();
  // Looked up once. While it is null, the distance is infinite and every detection test answers
  // no.
  player = PlayerBehaviour::instance;
  // Keeps the clips' root motion from moving the body.
  if (animator) animator->applyRootMotion = false;
  if (navmeshAgent) navmeshAgent->autoBraking = false;

  // Nothing has to be left yet, so the first state is entered by hand instead of through
  // ChangeState. This comes after the states, components and player are set, so that OnEnter finds
  // them in place.
  currentState = HasWaypoints() ? static_cast<EnemyBehaviourState*>(patrolState) : idleState;
  currentState->OnEnter();
  TraceState();
  // Kinematic bodies follow their transforms, so physics forces do not move them.
  for (bl::Rigidbody* rb : gameObject->GetComponentsInChildren<bl::Rigidbody>(true)) rb->isKinematic = true;
  Events::EnemyCreated.Call(this);
  Events::PlayerDied += Bind<&EnemyBehaviour::OnPlayerDied>(this);
  subscribed_ = true;
}

void EnemyBehaviour::OnDestroy() {
  // The flag covers a soldier destroyed before OnStart ran, who has no subscription to remove.
  if (subscribed_) Events::PlayerDied -= Bind<&EnemyBehaviour::OnPlayerDied>(this);
  subscribed_ = false;
}

// ---- the frame -------------------------------------------------------------------

void EnemyBehaviour::OnFrame() {
  // Gravity runs after the state and whatever the state is, so a dead soldier still falls.
  if (currentState) currentState->OnUpdate();
  UpdateGravity();
}

void EnemyBehaviour::OnAfterFrame() { UpdateSpineIK(); }

// Falls with the world's gravity while off the ground, faster each frame.
void EnemyBehaviour::UpdateGravity() { FallStep(characterController); }

void EnemyBehaviour::UpdateSpineIK() {
  if (!updateSpineIK || !SettingsIK.Spine) return;
  bl::AimAt(*SettingsIK.Spine, spineIKLookAt, SettingsIK.SpineRotation);
}

void EnemyBehaviour::ChangeState(EnemyBehaviourState* state) {
  // Asking for the current state again does nothing, so a second blast does not restart the death.
  // Leaving deathState is not prevented here; callers have to check for it.
  if (!state || state == currentState) return;
  if (currentState) currentState->OnExit();
  // Set between the two calls: OnExit still sees the old state as current, OnEnter already the new
  // one.
  currentState = state;
  currentState->OnEnter();
  TraceState();
}

void EnemyBehaviour::TraceState() const {
  if (!bl::Trace::Enabled() || !currentState) return;
  Vector3 p = transform->Position();
  bl::Trace::Emit("enemy", {{"path", gameObject->Path()},
                            {"state", currentState->Name()},
                            {"hp", hp},
                            {"x", p.x},
                            {"y", p.y},
                            {"z", p.z}});
}

// ---- detection -------------------------------------------------------------------

float EnemyBehaviour::DistanceToPlayer() const {
  // Infinity fails every "within this radius" test, so callers need no null check of their own.
  if (!player) return std::numeric_limits<float>::infinity();
  return Vector3::Distance(transform->Position(), player->transform->Position());
}

bool EnemyBehaviour::IsPlayerRaycasted() {
  const int64_t frame = bl::Time::FrameCount();
  if (cachedRaycastFrame == frame) return cachedIsPlayerRaycasted;
  // The frame is stored before the work, so a "no" for a missing player is remembered as well.
  // Later calls in the frame get the first answer, and playerRaycastHit, playerPos and visionPos
  // stay as that call left them.
  cachedRaycastFrame = frame;
  cachedIsPlayerRaycasted = false;
  playerRaycastHit = {};
  if (!player) return false;
  ++raycastCount_;
  // The ray aims 1 above the player's origin, not at the ground he stands on. Without a
  // VisionPosition it starts 1.6 above the soldier's own origin.
  playerPos = player->transform->Position() + Vector3{0, 1, 0};
  visionPos = VisionSettings.VisionPosition ? VisionSettings.VisionPosition->transform.Position()
                                            : transform->Position() + Vector3{0, 1.6f, 0};
  cachedIsPlayerRaycasted = SeesPlayer(*player, visionPos, playerPos, VisionSettings.VisionLayers, playerRaycastHit);
  return cachedIsPlayerRaycasted;
}

bool EnemyBehaviour::IsPlayerInFOV() {
  const int64_t frame = bl::Time::FrameCount();
  if (cachedFOVFrame == frame) return cachedIsPlayerInFOV;
  cachedFOVFrame = frame;
  cachedIsPlayerInFOV = false;
  if (!player) return false;
  ++fovCount_;
  Vector3 toPlayer = player->transform->Position() - transform->Position();
  // The angle is measured from straight ahead to either side, so fov is half the cone: 60 sees 60
  // to the left and 60 to the right, 120 in all.
  cachedIsPlayerInFOV = VisionSettings.fov >= Vector3::Angle(transform->Forward(), toPlayer);
  return cachedIsPlayerInFOV;
}

float EnemyBehaviour::PlayerNoise() const { return player ? player->Noise() : 0.0f; }

// Noise works as a radius around the player: 8 is heard at 7.9 but not at 8. Walls do not matter
// here.
bool EnemyBehaviour::IsPlayerHeard() const { return player && player->Noise() > DistanceToPlayer(); }

bool EnemyBehaviour::CanChangeStateToSearch() {
  // Heard but not in sight; once the ray reaches the player, the chase and attack tests take over.
  return !IsPlayerRaycasted() && IsPlayerHeard() && DistanceToPlayer() <= MaxPlayerDetectionRadius && Searches();
}

bool EnemyBehaviour::CanChangeStateToChase() {
  float d = DistanceToPlayer();
  // The cheap tests come first, so a player neither in view nor heard costs no ray. Chase starts
  // at the outer radius and attack at the inner one: with 8 and 12, neither test passes at 10,
  // which keeps a small step from flipping between them.
  return (IsPlayerInFOV() || IsPlayerHeard()) && IsPlayerRaycasted() && OuterAttackRadius <= d &&
         d <= MaxPlayerDetectionRadius && Searches();
}

bool EnemyBehaviour::CanChangeStateToAttack() {
  return (IsPlayerInFOV() || IsPlayerHeard()) && IsPlayerRaycasted() && DistanceToPlayer() <= InnerAttackRadius;
}

// ---- movement and animation --------------------------------------------------------

void EnemyBehaviour::StopAgent() { HaltAgent(navmeshAgent); }

void EnemyBehaviour::ResumeAgent() {
  if (navmeshAgent) navmeshAgent->SetStopped(false);
}

void EnemyBehaviour::SetAgentRunning() {
  if (!navmeshAgent) return;
  navmeshAgent->speed = MaxRunSpeed;
  navmeshAgent->acceleration = MaxRunAcceleration;
}

void EnemyBehaviour::LookAtLerp(Vector3 point, float factor) { TurnTowards(*transform, point, factor); }

void EnemyBehaviour::TweenAnimatorFloat(const std::string& parameter, const char* sequenceId, float v) {
  // Ends the running tween first, or two would write the same parameter. The new one starts from
  // the value reached: at 0.4 on the way to 1, a call with 0 goes from 0.4 to 0 in 0.3 seconds.
  KillSequence(sequenceId, false);
  if (!animator) return;
  // The lambdas run after this call has returned, so they hold their own copies of the pointer and
  // the name.
  bl::Animator* a = animator;
  Sequence({bl::Tweens::Current().Drive<float>([a, parameter] { return a->GetFloat(parameter); },
                                               [a, parameter](float f) { a->SetFloat(parameter, f); }, v, 0.3f)})
      .Id(sequenceId);
}

void EnemyBehaviour::SetForwardAnimatorParameter(float v) {
  // Forward and strafe have separate ids, so starting one does not stop the other.
  TweenAnimatorFloat(AnimatorParameters.ForwardHash, forwardAnimParamSequenceID, v);
}

void EnemyBehaviour::SetStrafeAnimatorParameter(float v) {
  TweenAnimatorFloat(AnimatorParameters.StrafeHash, strafeAnimParamSequenceID, v);
}

// ---- hits and deaths ---------------------------------------------------------------

void EnemyBehaviour::OnBulletHit(PlayerBullet* bullet, float damageMultiplier) {
  if (bullet) ApplyBulletDamage(bullet->damage, bullet->transform->Position(), damageMultiplier);
}

void EnemyBehaviour::ApplyBulletDamage(float damage, Vector3 at, float damageMultiplier) {
  // Shots at a dead soldier change nothing, so one death cannot count twice in LevelProgress.
  if (currentState == deathState) return;
  // With hp 100, damage 30 and multiplier 2, the first hit leaves 40 and the second -20. There is
  // no floor at 0, so listeners to onHpChanged can meet a negative value.
  hp -= damage * damageMultiplier;
  onHpChanged.Call();
  if (BloodEffect) {
    BloodEffect->transform->SetPosition(at);
    // Stopped first, so that a quick second hit starts the effect anew.
    BloodEffect->Stop();
    BloodEffect->Play();
  }
  if (hp > 0) {
    // Only survivors are traced here; for a death ChangeState does it.
    TraceState();
    return;
  }
  ChangeState(deathState);
  LevelProgress();
}

// The chase level counts soldiers shot dead: the fifth completes level 1,
// the second levels 0, 3 and 4. A range has no level to complete.
void EnemyBehaviour::LevelProgress() {
  Game_PLay* gm = Game_PLay::instanceGM;
  if (!gm) return;
  const int level = LevelSelection::LevelNo;
  // The count is raised only at the end, so it still holds the kills before this one: 4 means this
  // is the fifth. It then moves past that number, so later kills do not match again.
  if (level == 1 && gm->count == 4) gm->Complete_Game();
  if ((level == 0 || level == 3 || level == 4) && gm->count == 1) gm->Complete_Game();
  bl::Log::Info(std::to_string(gm->count));
  ++gm->count;
}

// Kills whatever hp is left, without changing hp or counting towards the level.
void EnemyBehaviour::OnGrenadeHit(AbstractGrenade* /*grenade*/) { ChangeState(deathState); }

void EnemyBehaviour::OnVehicleCollision() {
  // Contact with a car counts only while the player is driving.
  if (player && player->IsDrivingVehicle) ChangeState(deathState);
}

void EnemyBehaviour::OnPlayerDied() {
  // ChangeState would accept the switch, so this check is what keeps a dead soldier dead.
  if (currentState != deathState) ChangeState(playerDiedState);
}

}  // namespace Brassfire
