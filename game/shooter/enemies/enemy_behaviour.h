// EnemyBehaviour: the armed soldier of the shooting phase.
//
// One component on the soldier's root object, beside its CharacterMover,
// Animator (the humanoid rig's bones below it) and NavAgent; its gun is an
// EnemyWeapon, its body colliders carry EnemyDamagable zones.
//
// What it knows of the player, each frame (d = distance between the two):
//   seen     a line from the eye point to one metre above the player's feet,
//            against VisionLayers, whose first hit is the player (or, while
//            he drives, a vehicle); cast at most once a frame
//   in view  the angle between the soldier's forward and the way to the
//            player is at most fov; measured at most once a frame
//   heard    the player's noise radius is larger than d
// From those, three questions (S: SearchSettings is Search):
//   search?  not seen, heard, d <= MaxPlayerDetectionRadius, S
//   chase?   (in view or heard), seen, OuterAttackRadius <= d <= MaxPlayerDetectionRadius, S
//   attack?  (in view or heard), seen, d <= InnerAttackRadius
// Attacking starts inside the inner radius and turns into a chase only
// beyond the outer one, so between the two a soldier keeps what it does.
//
// The states and what moves them (first that holds wins, every change goes
// through ChangeState, which ignores a change to the current state):
//   idle         stands             search? chase? attack?
//   patrol       walks the route    attack? chase? search?; at a stop it
//                                   waits WaitTime, then walks to the next
//   search       walks to where it  give up at the spot (not seen) -> idle,
//                heard the player   attack? held for over 0.3 s -> attack,
//                                   chase?; heard and hidden: follow the sound
//   chase        runs at the player attack?; lost (not seen, too far) ->
//                                   search; re-paths every fourth frame
//   attack       stands, aims, fires chase?; not seen -> search (S), patrol
//                                   (has a route) or idle
//   strafe       attack, stepping sideways, turning round every 0.8 s
//   death        ragdoll or death clip, drops its items, goes after EnemyDieTime
//   player died  stands still; only death can follow
// Shooting: the aim follows the player (chest height, lower when he
// crouches) until TimeBeforeShot before the gun is ready again, then holds,
// so a player who keeps moving makes the next shot miss.
//
// Deaths: a bullet's damage (times its zone's multiplier) taking hp to 0;
// a grenade blast; a driven car hitting it. Only bullet deaths move the
// chase level's kill count on (and complete the level at its count).
//
// Debug view (F3): EnemyBehaviourDebug draws what EnemyBehaviourDebugFriend
// reads: the cone, the sight line and where it hit, the player's noise
// circle, the nav path and the state's name.
#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/physics/types.h"
#include "game/framework/base.h"
#include "game/framework/event.h"
#include "game/shooter/enemies/enemy_settings.h"

namespace bl {
class Animator;
class CharacterMover;
class NavAgent;
class ParticleSystem;
}  // namespace bl

namespace Brassfire {

class PlayerBehaviour;
class PlayerBullet;
class AbstractGrenade;

class EnemyBehaviour : public Korvel::Core::Base {
 public:
  class EnemyBehaviourState {
   public:
    explicit EnemyBehaviourState(EnemyBehaviour* owner) : host(owner) {}
    virtual ~EnemyBehaviourState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}
    // For the debug view and the trace.
    virtual const char* Name() const = 0;
    EnemyBehaviour* host;
  };

  class IdleState : public EnemyBehaviourState {
   public:
    using EnemyBehaviourState::EnemyBehaviourState;
    void OnEnter() override;
    void OnUpdate() override;
    const char* Name() const override { return "idle"; }
  };

  class PatrolState : public EnemyBehaviourState {
   public:
    using EnemyBehaviourState::EnemyBehaviourState;
    static constexpr float MinStopDistance = 1;
    static constexpr const char* WaitSequenceID = "patrol";
    int destinationIndex = 0;  // kept between visits
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    const char* Name() const override { return "patrol"; }

   private:
    void Move();
  };

  class SearchState : public EnemyBehaviourState {
   public:
    using EnemyBehaviourState::EnemyBehaviourState;
    static constexpr float stopDistance = 0.5f;
    static constexpr float timeToStop = 0.3f;
    bl::Vector3 playerPosition{};  // the spot searched
    float expiredTimeToAttackState = timeToStop;
    void OnEnter() override;
    void OnUpdate() override;
    const char* Name() const override { return "search"; }

   private:
    void Recalculate();
    bool CanChangeStateToIdle() const;
    bool CanChangeStateToAttack();
  };

  class ChaseState : public EnemyBehaviourState {
   public:
    using EnemyBehaviourState::EnemyBehaviourState;
    void OnEnter() override;
    void OnUpdate() override;
    const char* Name() const override { return "chase"; }
  };

  class AttackState : public EnemyBehaviourState {
   public:
    using EnemyBehaviourState::EnemyBehaviourState;
    bool canLookAtPlayer = true;
    bl::Vector3 lastShootPoint{};
    bl::Vector3 playerStandOffset{0, 1.5f, 0};
    bl::Vector3 playerCrouchOffset{0, 1, 0};
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    const char* Name() const override { return "attack"; }

   private:
    void AimAndFire();
  };

  class StrafeAttackState : public AttackState {
   public:
    using AttackState::AttackState;
    float moveDirection = 1;  // kept between visits
    float strafeSpeed = 3;    // metres per second
    float strafeTime = 0.8f;  // seconds between turns
    static constexpr const char* attackMotionSequence = "at";
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    const char* Name() const override { return "strafe attack"; }
  };

  class DeathState : public EnemyBehaviourState {
   public:
    using EnemyBehaviourState::EnemyBehaviourState;
    void OnEnter() override;
    const char* Name() const override { return "death"; }
  };

  class PlayerDiedState : public EnemyBehaviourState {
   public:
    using EnemyBehaviourState::EnemyBehaviourState;
    void OnEnter() override;
    const char* Name() const override { return "player died"; }
  };

  // What the debug view reads of a soldier.
  class EnemyBehaviourDebugFriend {
   public:
    explicit EnemyBehaviourDebugFriend(EnemyBehaviour* e) : enemy(e) {}
    // The ends of the last sight line, and what it hit.
    bl::Vector3 GetVisionPos() const { return enemy->visionPos; }
    bl::Vector3 GetPlayerVisionPos() const { return enemy->playerPos; }
    const bl::RaycastHit& GetHitPos() const { return enemy->playerRaycastHit; }
    bool IsAttacking() const { return enemy->currentState == enemy->attackState; }
    EnemyBehaviour* enemy;
  };

  // Edited in the scene (defaults are the code's).
  EnemyVisionSettings VisionSettings;
  EnemyPatrollingSettings PatrollingSettings;
  EnemyWeaponSettings WeaponSettings;
  EnemyDeathSettings DeathSettings;
  EnemyAIBehaviour AI_Behaviour;
  EnemySettingsIK SettingsIK;
  EnemyAnimationParameters AnimatorParameters;
  float InnerAttackRadius = 35;          // metres: attacked within
  float OuterAttackRadius = 40;          // an attack turns into a chase beyond
  float MaxPlayerDetectionRadius = 150;  // nothing beyond is chased or searched
  bl::ParticleSystem* BloodEffect = nullptr;

  static constexpr float MaxRunSpeed = 5;
  static constexpr float MaxRunAcceleration = 20;
  static constexpr const char* forwardAnimParamSequenceID = "f";
  static constexpr const char* strafeAnimParamSequenceID = "s";

  // Raised after every damaging bullet hit, and on dying.
  Korvel::Event<> onHpChanged{"onHpChanged"};
  Korvel::Event<> onDied{"onDied"};

  // Corrects the radii and the shot delay a builder got wrong, one error line each.
  void Validate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

  // Called by the zones: the bullet's damage times the zone's multiplier.
  void OnBulletHit(PlayerBullet* bullet, float damageMultiplier);
  // What a bullet hit does, given its damage and where it struck.
  void ApplyBulletDamage(float damage, bl::Vector3 at, float damageMultiplier);
  void OnGrenadeHit(AbstractGrenade* grenade);
  // A driven car ran into it: dies, but only while the player drives.
  void OnVehicleCollision();
  float GetHP() const { return hp; }
  bool IsAlive() const { return currentState != deathState; }

  void ChangeState(EnemyBehaviourState* state);
  EnemyBehaviourState* CurrentState() const { return currentState; }

  // The states, created before the first frame.
  IdleState* Idle() const { return idleState; }
  PatrolState* Patrol() const { return patrolState; }
  SearchState* Search() const { return searchState; }
  ChaseState* Chase() const { return chaseState; }
  AttackState* Attack() const { return attackState; }
  DeathState* Death() const { return deathState; }
  PlayerDiedState* PlayerDied() const { return playerDiedState; }

  // Detection, as the states ask it.
  bool IsPlayerRaycasted();
  bool IsPlayerInFOV();
  bool IsPlayerHeard() const;
  // The radius the player is heard within now, metres (0: silent, or no player).
  float PlayerNoise() const;
  float DistanceToPlayer() const;
  bool CanChangeStateToSearch();
  bool CanChangeStateToChase();
  bool CanChangeStateToAttack();
  // How many sight lines and view angles were worked out (at most one of each a frame).
  int RaycastCount() const { return raycastCount_; }
  int FOVCount() const { return fovCount_; }

  bl::NavAgent* Agent() const { return navmeshAgent; }
  bl::Animator* GetAnimator() const { return animator; }
  bl::CharacterMover* Controller() const { return characterController; }
  PlayerBehaviour* Player() const { return player; }
  bool UpdatingSpineIK() const { return updateSpineIK; }
  bl::Vector3 SpineIKLookAt() const { return spineIKLookAt; }

 private:
  friend class EnemyBehaviourDebugFriend;

  void StopAgent();
  void ResumeAgent();
  void SetAgentRunning();
  // Turns towards `point` by dt * factor of the way (pitch included).
  void LookAtLerp(bl::Vector3 point, float factor);
  void SetForwardAnimatorParameter(float v);
  void SetStrafeAnimatorParameter(float v);
  void TweenAnimatorFloat(const std::string& parameter, const char* sequenceId, float v);
  void UpdateGravity();
  void UpdateSpineIK();
  void LevelProgress();
  void OnPlayerDied();
  bool HasWaypoints() const { return !PatrollingSettings.Waypoints.empty(); }
  bool Searches() const { return AI_Behaviour.SearchSettings == SearchSettings::Search; }
  // One "enemy" trace line: which soldier, its new state, hp, where it is.
  void TraceState() const;

  bl::CharacterMover* characterController = nullptr;
  bl::Animator* animator = nullptr;
  bl::NavAgent* navmeshAgent = nullptr;
  PlayerBehaviour* player = nullptr;

  EnemyBehaviourState* currentState = nullptr;
  IdleState* idleState = nullptr;
  PatrolState* patrolState = nullptr;
  SearchState* searchState = nullptr;
  ChaseState* chaseState = nullptr;
  AttackState* attackState = nullptr;
  DeathState* deathState = nullptr;
  PlayerDiedState* playerDiedState = nullptr;
  std::unique_ptr<EnemyBehaviourState> owned_[7];

  float hp = 100;
  bool updateSpineIK = false;
  bl::Vector3 spineIKLookAt{};

  bool cachedIsPlayerRaycasted = false;
  int64_t cachedRaycastFrame = -1;
  bl::RaycastHit playerRaycastHit{};
  bl::Vector3 playerPos{}, visionPos{};
  bool cachedIsPlayerInFOV = false;
  int64_t cachedFOVFrame = -1;
  int raycastCount_ = 0, fovCount_ = 0;
  bool subscribed_ = false;
};

}  // namespace Brassfire
