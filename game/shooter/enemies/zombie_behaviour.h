// ZombieBehaviour: the unarmed enemy of the shooting phase, that walks up
// to the officer and strikes him.
//
// One component on the zombie's root object, beside its CharacterMover,
// Animator (the humanoid rig's bones below it) and NavAgent; its body
// colliders carry ZombieDamagable zones. It notices the player as a
// soldier does (EnemyBehaviour): seen (a line from the eye point to one
// metre above his feet, first hitting him or the car he drives), in view
// (within fov of straight ahead) and heard (his noise radius beyond the
// distance d), the first two worked out at most once a frame. Then:
//   search?  not seen and heard, however far (only his noise limits it)
//   chase?   (in view or heard), seen, 2 m <= d <= playerDetectionRadius
//   attack?  (in view or heard), seen, d <= 1 m
// Between 1 and 2 m a zombie keeps what it does: a player who steps back to
// 1.5 m is still being struck at, and only reached if he stays in the blow.
//
// The states (first check that holds wins; every change goes through
// ChangeState, which ignores a change to the current state):
//   idle         stands                  search? chase? attack?
//   patrol       walks its route (2 m/s) attack? chase? search?; waits at stops
//   search       runs (3 m/s) to where   give up at the spot (not seen, or
//                he was heard            too far) -> idle; attack? held over
//                                        0.3 s -> attack; chase?; heard and
//                                        hidden: follow the sound
//   chase        runs at him             attack?; lost (not seen, too far) ->
//                                        search; re-paths every fourth frame
//   attack       stands, does not turn,  chase?; not seen -> search
//                swings its arms
//   death        the death clip; the body goes after dieTime
//   player died  stands, all three bools false; only death can follow
// Animator bools "Walk", "Run", "Attack" are set at once; "Death" is a trigger.
//
// The blow (OnAttack, raised by the attack clip each time its arms come
// down): a sphere of AttackSphereRadius at AttackSphereOffset in the
// zombie's own frame; the first collider in it on the "Player" layer is
// the officer, who loses `damage` hit points, once per blow however many
// of his colliders are in it.
//
// Deaths: bullets through its zones taking hp to 0, a grenade blast, a
// driven car. None moves the chase level on.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/types.h"
#include "game/framework/base.h"
#include "game/framework/event.h"
#include "game/shooter/enemies/waypoint.h"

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

class ZombieBehaviour : public Korvel::Core::Base {
 public:
  class ZombieBehaviourState {
   public:
    explicit ZombieBehaviourState(ZombieBehaviour* owner) : host(owner) {}
    virtual ~ZombieBehaviourState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate() {}
    // For the debug view and the trace.
    virtual const char* Name() const = 0;
    ZombieBehaviour* host;
  };

  class IdleState : public ZombieBehaviourState {
   public:
    using ZombieBehaviourState::ZombieBehaviourState;
    void OnEnter() override;
    void OnUpdate() override;
    const char* Name() const override { return "idle"; }
  };

  class PatrolState : public ZombieBehaviourState {
   public:
    using ZombieBehaviourState::ZombieBehaviourState;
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

  class SearchState : public ZombieBehaviourState {
   public:
    using ZombieBehaviourState::ZombieBehaviourState;
    static constexpr float stopDistance = 0.5f;
    static constexpr float timeToStop = 0.3f;
    bl::Vector3 playerPosition{};  // the spot searched
    float expiredTimeToAttackState = timeToStop;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    const char* Name() const override { return "search"; }

   private:
    void Recalculate();
    bool CanChangeStateToIdle() const;
    bool CanChangeStateToAttack();
  };

  class ChaseState : public ZombieBehaviourState {
   public:
    using ZombieBehaviourState::ZombieBehaviourState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    const char* Name() const override { return "chase"; }
  };

  class AttackState : public ZombieBehaviourState {
   public:
    using ZombieBehaviourState::ZombieBehaviourState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    const char* Name() const override { return "attack"; }
  };

  class DeathState : public ZombieBehaviourState {
   public:
    using ZombieBehaviourState::ZombieBehaviourState;
    void OnEnter() override;
    const char* Name() const override { return "death"; }
  };

  class PlayerDiedState : public ZombieBehaviourState {
   public:
    using ZombieBehaviourState::ZombieBehaviourState;
    void OnEnter() override;
    const char* Name() const override { return "player died"; }
  };

  // What the debug view reads of a zombie.
  class ZombieBehaviourDebugFriend {
   public:
    explicit ZombieBehaviourDebugFriend(ZombieBehaviour* z) : zombie(z) {}
    // The ends of the last sight line, and what it hit.
    bl::Vector3 GetVisionPos() const { return zombie->visionPos; }
    bl::Vector3 GetPlayerVisionPos() const { return zombie->playerPos; }
    const bl::RaycastHit& GetHitPos() const { return zombie->playerRaycastHit; }
    bool IsAttacking() const { return zombie->currentState == zombie->attackState; }
    ZombieBehaviour* zombie;
  };

  // Edited in the scene (defaults are the code's).
  float fov = 60;                     // degrees either side of straight ahead
  float playerDetectionRadius = 75;   // metres: nothing beyond is chased
  bl::GameObject* visionPosition = nullptr;
  uint32_t visionLayers = 1;
  float damage = 5;                   // the player's hit points per blow
  float AttackSphereRadius = 0.3f;    // metres
  bl::Vector3 AttackSphereOffset{0, 1, 1};  // in its own frame: 1 up, 1 ahead
  std::vector<WaypointBase> waypoints;
  bl::ParticleSystem* bloodEffect = nullptr;
  float dieTime = 20;                 // seconds from death to the body going

  static constexpr float MaxWalkSpeed = 2;
  static constexpr float MaxRunSpeed = 3;
  static constexpr float InnerAttackRadius = 1;
  static constexpr float OuterAttackRadius = 2;
  // The animator's parameters, hashed once for every zombie.
  static const int WalkHash, RunHash, AttackHash, DeathHash;

  Korvel::Event<> onHpChanged{"onHpChanged"};
  Korvel::Event<> onDied{"onDied"};

  // Raises the two distances a builder set below 0 to 0, silently.
  void Validate() override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  // Called by the zones: the bullet's damage times the zone's multiplier.
  void OnBulletHit(PlayerBullet* bullet, float damageMultiplier);
  // What a bullet hit does, given its damage and where it struck.
  void ApplyBulletDamage(float damage, bl::Vector3 at, float damageMultiplier);
  void OnGrenadeHit(AbstractGrenade* grenade);
  // A driven car ran into it: dies, but only while the player drives.
  void OnVehicleCollision();
  // The blow, at the moment the attack clip strikes.
  void OnAttack();
  float GetHP() const { return hp; }
  bool IsAlive() const { return currentState != deathState; }

  void ChangeState(ZombieBehaviourState* state);
  ZombieBehaviourState* CurrentState() const { return currentState; }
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
  float PlayerNoise() const;
  float DistanceToPlayer() const;
  bool CanChangeStateToSearch();
  bool CanChangeStateToChase();
  bool CanChangeStateToAttack();
  // Where the blow's sphere is now.
  bl::Vector3 AttackSphereCentre() const;
  // Blows struck, and how many of them reached the player.
  int Blows() const { return blows_; }
  int BlowsLanded() const { return blowsLanded_; }

  bl::NavAgent* Agent() const { return navmeshAgent; }
  bl::Animator* GetAnimator() const { return animator; }
  bl::CharacterMover* Controller() const { return characterController; }
  PlayerBehaviour* Player() const { return player; }

 private:
  friend class ZombieBehaviourDebugFriend;

  void StopAgent();
  void ResumeAgent();
  void SetSpeed(float speed);
  void SetBool(int hash, const char* name, bool v);
  // Turns towards `point` by dt * factor of the way (pitch included).
  void LookAtLerp(bl::Vector3 point, float factor);
  void UpdateGravity();
  void OnPlayerDied();
  bool HasWaypoints() const { return !waypoints.empty(); }
  // One "zombie" trace line: which zombie, its new state, hp, where it is.
  void TraceState() const;

  bl::CharacterMover* characterController = nullptr;
  bl::Animator* animator = nullptr;
  bl::NavAgent* navmeshAgent = nullptr;
  PlayerBehaviour* player = nullptr;

  ZombieBehaviourState* currentState = nullptr;
  IdleState* idleState = nullptr;
  PatrolState* patrolState = nullptr;
  SearchState* searchState = nullptr;
  ChaseState* chaseState = nullptr;
  AttackState* attackState = nullptr;
  DeathState* deathState = nullptr;
  PlayerDiedState* playerDiedState = nullptr;
  std::unique_ptr<ZombieBehaviourState> owned_[7];

  float hp = 100;

  bool cachedIsPlayerRaycasted = false;
  int64_t cachedRaycastFrame = -1;
  bl::RaycastHit playerRaycastHit{};
  bl::Vector3 playerPos{}, visionPos{};
  bool cachedIsPlayerInFOV = false;
  int64_t cachedFOVFrame = -1;
  int blows_ = 0, blowsLanded_ = 0;
  bool subscribed_ = false;
  bool diedBeforeStart_ = false;
};

}  // namespace Brassfire
