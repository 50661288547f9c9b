/*
 * Runs the zombie as a state machine: each frame the current state updates, then gravity acts.
 * Once started, it changes state through ChangeState, guided by checks that combine sight, view,
 * noise and distance. Bullets, grenades, cars and the player's death come in from outside the
 * frame update and can force a state of their own. OnStart has to build the states before any of
 * them can be entered, so a player's death heard earlier is only remembered in a flag.
 */
#include "game/shooter/enemies/zombie_behaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_senses.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/player/player_bullet.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Bind;
using Korvel::Events;

const int ZombieBehaviour::WalkHash = bl::Animator::Hash("Walk");
const int ZombieBehaviour::RunHash = bl::Animator::Hash("Run");
const int ZombieBehaviour::AttackHash = bl::Animator::Hash("Attack");
const int ZombieBehaviour::DeathHash = bl::Animator::Hash("Death");

// ---- set-up ----------------------------------------------------------------------

void ZombieBehaviour::Validate() {
  playerDetectionRadius = std::max(playerDetectionRadius, 0.0f);
  dieTime = std::max(dieTime, 0.0f);
}

// A zombie hears of the player's death from the moment it exists, started or not.
void ZombieBehaviour::OnCreate() {
  Events::PlayerDied += Bind<&ZombieBehaviour::OnPlayerDied>(this);
  subscribed_ = true;
}

void ZombieBehaviour::OnStart() {
  // owned_ keeps the states alive as long as the zombie; the typed pointers below only borrow
  // them, and serve to compare with currentState.
  owned_[0] = std::make_unique<IdleState>(this);
  owned_[1] = std::make_unique<PatrolState>(this);
  owned_[2] = std::make_unique<SearchState>(this);
  owned_[3] = std::make_unique<ChaseState>(this);
  owned_[4] = std::make_unique<AttackState>(this);
  owned_[5] = std::make_unique<DeathState>(this);
  owned_[6] = std::make_unique<PlayerDiedState>(this);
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
  player = PlayerBehaviour::instance;
  if (animator) animator->applyRootMotion = false;
  if (navmeshAgent) navmeshAgent->autoBraking = false;

  // The player died before this zombie's first frame: it starts standing.
  if (diedBeforeStart_)
    currentState = playerDiedState;
  else
    currentState = HasWaypoints() ? static_cast<ZombieBehaviourState*>(patrolState) : idleState;
  // The first state is set directly, as there is none to exit, so its OnEnter and trace line must
  // be run here.
  currentState->OnEnter();
  TraceState();
  // Announced last, so that listeners find the components looked up and a current state in place.
  Events::ZombieCreated.Call(this);
}

void ZombieBehaviour::OnDestroy() {
  // The event outlives the zombie, so the handler bound to this object is taken off here.
  if (subscribed_) Events::PlayerDied -= Bind<&ZombieBehaviour::OnPlayerDied>(this);
  subscribed_ = false;
}

// ---- the frame -------------------------------------------------------------------

void ZombieBehaviour::OnFrame() {
  // Gravity follows the update whatever the state. The death state has no update of its own, yet a
  // zombie killed in the air still falls while its mover is active.
  if (currentState) currentState->OnUpdate();
  UpdateGravity();
}

// Falls with the world's gravity while off the ground, as a soldier does.
void ZombieBehaviour::UpdateGravity() { FallStep(characterController); }

void ZombieBehaviour::ChangeState(ZombieBehaviourState* state) {
  if (!state || state == currentState) return;
  if (currentState) currentState->OnExit();
  // Switched before OnEnter, so code run from there already sees the new state as current.
  currentState = state;
  currentState->OnEnter();
  TraceState();
}

void ZombieBehaviour::TraceState() const {
  if (!bl::Trace::Enabled() || !currentState) return;
  Vector3 p = transform->Position();
  bl::Trace::Emit("zombie", {{"path", gameObject->Path()},
                             {"state", currentState->Name()},
                             {"hp", hp},
                             {"x", p.x},
                             {"y", p.y},
                             {"z", p.z}});
}

// ---- detection -------------------------------------------------------------------

float ZombieBehaviour::DistanceToPlayer() const {
  // Infinity makes the distance checks fail without a player: it is beyond any detection radius
  // and no finite noise exceeds it.
  if (!player) return std::numeric_limits<float>::infinity();
  return Vector3::Distance(transform->Position(), player->transform->Position());
}

bool ZombieBehaviour::IsPlayerRaycasted() {
  const int64_t frame = bl::Time::FrameCount();
  // The first call in a frame casts the line and later ones reuse its answer, so movement after
  // that call counts only from the next frame.
  if (cachedRaycastFrame == frame) return cachedIsPlayerRaycasted;
  // The frame is stamped and the old result cleared before the player check, so a missing player
  // is cached as not seen.
  cachedRaycastFrame = frame;
  cachedIsPlayerRaycasted = false;
  playerRaycastHit = {};
  if (!player) return false;
  playerPos = player->transform->Position() + Vector3{0, 1, 0};
  // Without an eye object the line starts 1.6 above the zombie's origin. Both ends are kept in
  // fields because the debug view reads them.
  visionPos = visionPosition ? visionPosition->transform.Position() : transform->Position() + Vector3{0, 1.6f, 0};
  cachedIsPlayerRaycasted = SeesPlayer(*player, visionPos, playerPos, visionLayers, playerRaycastHit);
  return cachedIsPlayerRaycasted;
}

bool ZombieBehaviour::IsPlayerInFOV() {
  const int64_t frame = bl::Time::FrameCount();
  if (cachedFOVFrame == frame) return cachedIsPlayerInFOV;
  cachedFOVFrame = frame;
  cachedIsPlayerInFOV = false;
  if (!player) return false;
  Vector3 toPlayer = player->transform->Position() - transform->Position();
  // The angle has no sign, so one limit serves both sides: with fov 60 a player 45 degrees off is
  // in view, one 70 degrees off is not. Height counts too, since the vector is not flattened.
  cachedIsPlayerInFOV = fov >= Vector3::Angle(transform->Forward(), toPlayer);
  return cachedIsPlayerInFOV;
}

float ZombieBehaviour::PlayerNoise() const { return player ? player->Noise() : 0.0f; }

// The comparison is strict: a noise radius of 10 is heard at 9.9 but not at exactly 10.
bool ZombieBehaviour::IsPlayerHeard() const { return player && player->Noise() > DistanceToPlayer(); }

// Heard is enough, however far: a zombie follows any sound it hears.
bool ZombieBehaviour::CanChangeStateToSearch() { return !IsPlayerRaycasted() && IsPlayerHeard(); }

bool ZombieBehaviour::CanChangeStateToChase() {
  float d = DistanceToPlayer();
  // The order of the tests saves work: the sight line is asked for only once he is in view or
  // heard. With the default radius, distances 2 and 75 pass, while 1.5 and 76 fail.
  return (IsPlayerInFOV() || IsPlayerHeard()) && IsPlayerRaycasted() && OuterAttackRadius <= d &&
         d <= playerDetectionRadius;
}

bool ZombieBehaviour::CanChangeStateToAttack() {
  // There is no lower limit, so a player right against the zombie still qualifies. At 1.5 both
  // this and the chase check fail, which leaves the state unchanged.
  return (IsPlayerInFOV() || IsPlayerHeard()) && IsPlayerRaycasted() && DistanceToPlayer() <= InnerAttackRadius;
}

// ---- movement and animation --------------------------------------------------------

void ZombieBehaviour::StopAgent() { HaltAgent(navmeshAgent); }

void ZombieBehaviour::ResumeAgent() {
  // Lifts only the stop; the velocity that HaltAgent zeroed is not put back.
  if (navmeshAgent) navmeshAgent->SetStopped(false);
}

void ZombieBehaviour::SetSpeed(float speed) {
  if (navmeshAgent) navmeshAgent->speed = speed;
}

void ZombieBehaviour::SetBool(int hash, const char* name, bool v) {
  if (animator) animator->SetBool(hash, v, name);
}

void ZombieBehaviour::LookAtLerp(Vector3 point, float factor) { TurnTowards(*transform, point, factor); }

// ---- the blow --------------------------------------------------------------------

Vector3 ZombieBehaviour::AttackSphereCentre() const {
  // The offset turns with the body. At (4, 0, 2) with offset (0, 1, 1) an unturned zombie strikes
  // at (4, 1, 3), and one turned half round at (4, 1, 1).
  return transform->Position() + transform->Rotation() * AttackSphereOffset;
}

void ZombieBehaviour::OnAttack() {
  ++blows_;
  const int playerLayer = bl::Layers::NameToLayer("Player");
  PlayerBehaviour* struck = nullptr;
  // A negative layer number cannot be shifted into a mask, so in that case the blow counts as a
  // miss.
  if (playerLayer >= 0) {
    std::vector<bl::Collider*> in =
        bl::Physics::OverlapSphere(AttackSphereCentre(), AttackSphereRadius, 1u << playerLayer);
    // The first is the officer; his other colliders in the sphere add nothing.
    if (!in.empty()) struck = in.front()->gameObject->GetComponent<PlayerBehaviour>();
  }
  if (struck) {
    ++blowsLanded_;
    struck->OnZombieHit(this);
  }
  if (bl::Trace::Enabled())
    bl::Trace::Emit("zombie_blow", {{"path", gameObject->Path()}, {"hit", struck != nullptr}});
}

// ---- hits and deaths ---------------------------------------------------------------

void ZombieBehaviour::OnBulletHit(PlayerBullet* bullet, float damageMultiplier) {
  // The bullet's own position is passed on as the place for the blood.
  if (bullet) ApplyBulletDamage(bullet->damage, bullet->transform->Position(), damageMultiplier);
}

void ZombieBehaviour::ApplyBulletDamage(float bulletDamage, Vector3 at, float damageMultiplier) {
  // Hits on a dead zombie end here, so hp, its event and the blood stay untouched.
  if (currentState == deathState) return;
  // With damage 25 and multiplier 2, hp goes from 100 to 50. It is not held at 0: the same hit at
  // 40 leaves -10.
  hp -= bulletDamage * damageMultiplier;
  // Raised before the death check, so listeners also hear of the hit that kills.
  onHpChanged.Call();
  if (bloodEffect) {
    // Each zombie has one blood effect: it is moved first, then restarted, so a quick second hit
    // cuts the first one short.
    bloodEffect->transform->SetPosition(at);
    bloodEffect->Stop();
    bloodEffect->Play();
  }
  // Exactly 0 is dead. A surviving zombie is traced here, since ChangeState writes the line for a
  // killing hit.
  if (hp > 0) {
    TraceState();
    return;
  }
  ChangeState(deathState);
}

// Kills by state alone and leaves hp as it was, so IsAlive, which reads the state, can be false
// while GetHP is above 0. A second blast changes nothing, as ChangeState ignores the current
// state.
void ZombieBehaviour::OnGrenadeHit(AbstractGrenade* /*grenade*/) { ChangeState(deathState); }

void ZombieBehaviour::OnVehicleCollision() {
  if (player && player->IsDrivingVehicle) ChangeState(deathState);
}

void ZombieBehaviour::OnPlayerDied() {
  // Not started yet: the states are made at its first frame, and it starts standing.
  if (!playerDiedState) {
    diedBeforeStart_ = true;
    return;
  }
  // Death is final: without this test the player's death would put a dead zombie back into a
  // standing state.
  if (currentState != deathState) ChangeState(playerDiedState);
}

}  // namespace Brassfire
