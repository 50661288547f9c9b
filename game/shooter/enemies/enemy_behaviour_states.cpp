// The soldier's states: what each does on entering, every frame and on leaving.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/rigidbody.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/enemy_senses.h"
#include "game/shooter/enemies/enemy_weapon.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Vector3;

namespace {

// LookAtLerp makes dt times this of the remaining turn: in a frame of 0.02 s, 5 * 0.02, a tenth of
// the way.
constexpr float kTurnFactor = 5;

// Where a route's stop is; a stop without its object keeps the soldier where he is.
Vector3 StopPosition(const EnemyBehaviour& e, size_t index) {
  const auto& stops = e.PatrollingSettings.Waypoints;
  if (index < stops.size() && stops[index].Destination) return stops[index].Destination->transform.Position();
  return e.transform->Position();
}

// The next corner of the path; where he stands while he has none to follow
// (stopped, or the path not yet planned), so he keeps facing the way he did.
Vector3 SteeringTarget(const EnemyBehaviour& e) { return SteeringPoint(e.Agent(), *e.transform); }

// The request is dropped when the agent is missing or switched off, so states may call this
// without checking.
void SetDestination(EnemyBehaviour& e, Vector3 to) {
  if (e.Agent() && e.Agent()->IsActiveAndEnabled()) e.Agent()->SetDestination(to);
}

// Without a player this is the soldier's own position, so a search or chase has nowhere to run to.
Vector3 PlayerPosition(const EnemyBehaviour& e) {
  return e.Player() ? e.Player()->transform->Position() : e.transform->Position();
}

}  // namespace

// ---- idle ------------------------------------------------------------------------

void EnemyBehaviour::IdleState::OnEnter() {
  host->StopAgent();
  host->SetForwardAnimatorParameter(0);
  host->SetStrafeAnimatorParameter(0);
}

void EnemyBehaviour::IdleState::OnUpdate() {
  // The else-if chain allows one change a frame, so no second test runs after the state has been
  // left.
  if (host->CanChangeStateToSearch())
    host->ChangeState(host->searchState);
  else if (host->CanChangeStateToChase())
    host->ChangeState(host->chaseState);
  else if (host->CanChangeStateToAttack())
    host->ChangeState(host->attackState);
}

// ---- patrol ----------------------------------------------------------------------

void EnemyBehaviour::PatrolState::OnEnter() {
  host->SetAgentRunning();
  const size_t stops = host->PatrollingSettings.Waypoints.size();
  // The index is kept from the last visit and must fit the route as it is now: 3 with three stops
  // becomes 0. An empty route is skipped, as the remainder by zero is undefined.
  if (stops > 0) destinationIndex %= static_cast<int>(stops);
  SetDestination(*host, StopPosition(*host, static_cast<size_t>(destinationIndex)));
  Move();
}

void EnemyBehaviour::PatrolState::Move() {
  // Runs on entry and again when a wait ends; both set the destination beforehand, so resuming is
  // enough.
  host->ResumeAgent();
  host->SetForwardAnimatorParameter(1);
  host->SetStrafeAnimatorParameter(0);
}

// A wait left pending would call Move in the next state and send a soldier running who should be
// standing to attack.
void EnemyBehaviour::PatrolState::OnExit() { host->KillSequence(WaitSequenceID, false); }

void EnemyBehaviour::PatrolState::OnUpdate() {
  host->LookAtLerp(SteeringTarget(*host), kTurnFactor);
  if (host->CanChangeStateToAttack()) {
    host->ChangeState(host->attackState);
    // Leave at once after a change: the code below would give the agent patrol orders over those
    // of the new state's OnEnter.
    return;
  }
  if (host->CanChangeStateToChase()) {
    host->ChangeState(host->chaseState);
    return;
  }
  if (host->CanChangeStateToSearch()) {
    host->ChangeState(host->searchState);
    return;
  }
  const auto& stops = host->PatrollingSettings.Waypoints;
  if (stops.empty() || !host->Agent()) return;
  if (Vector3::Distance(host->Agent()->Destination(), host->transform->Position()) >= MinStopDistance) return;
  // At a stop: wait there, then walk on to the next.
  const float wait = stops[static_cast<size_t>(destinationIndex) % stops.size()].WaitTime;
  // The wait was read before this step because it belongs to the stop just reached. With three
  // stops, index 2 wraps to 0.
  destinationIndex = (destinationIndex + 1) % static_cast<int>(stops.size());
  host->StopAgent();
  host->SetForwardAnimatorParameter(0);
  // Set before the wait, not after it: the distance test above then measures to the next stop, and
  // a stop at least MinStopDistance away does not start the wait anew each frame.
  SetDestination(*host, StopPosition(*host, static_cast<size_t>(destinationIndex)));
  host->Sequence({host->Delay(wait), host->OnFinish([this] { Move(); })}).Id(WaitSequenceID);
}

// ---- search ----------------------------------------------------------------------

void EnemyBehaviour::SearchState::OnEnter() {
  host->SetAgentRunning();
  host->ResumeAgent();
  host->SetForwardAnimatorParameter(1);
  host->SetStrafeAnimatorParameter(0);
  Recalculate();
  // The timer keeps its value between visits; one left below zero by an earlier attack would let
  // the next attack start without the delay.
  expiredTimeToAttackState = timeToStop;
}

void EnemyBehaviour::SearchState::Recalculate() {
  // A snapshot, not a target that is followed: the search ends at this spot even if the player has
  // since moved on.
  playerPosition = PlayerPosition(*host);
  SetDestination(*host, playerPosition);
}

bool EnemyBehaviour::SearchState::CanChangeStateToIdle() const {
  // Reaching the spot is not enough while the player is in sight. Seen at 37 m, between the
  // default radii of 35 and 40, he is neither attacked nor chased, and the soldier stays in this
  // state.
  return Vector3::Distance(playerPosition, host->transform->Position()) <= stopDistance &&
         (!host->IsPlayerRaycasted() || host->DistanceToPlayer() >= host->MaxPlayerDetectionRadius);
}

// Seeing the player for a moment is not enough: the attack condition must
// hold for over timeToStop without a break.
bool EnemyBehaviour::SearchState::CanChangeStateToAttack() {
  // Counts time, so it must be called once a frame. With frames of 0.125 s the timer goes 0.3,
  // 0.175, 0.05, -0.075 and the attack starts on the third; one frame without the condition sets
  // it back to 0.3.
  if (host->CanChangeStateToAttack())
    expiredTimeToAttackState -= bl::Time::DeltaTime();
  else
    expiredTimeToAttackState = timeToStop;
  return expiredTimeToAttackState < 0;
}

void EnemyBehaviour::SearchState::OnUpdate() {
  host->LookAtLerp(SteeringTarget(*host), kTurnFactor);
  if (CanChangeStateToIdle()) {
    host->ChangeState(host->idleState);
    return;
  }
  if (CanChangeStateToAttack()) {
    host->ChangeState(host->attackState);
    return;
  }
  if (host->CanChangeStateToChase()) {
    host->ChangeState(host->chaseState);
    return;
  }
  if (host->IsPlayerHeard() && !host->IsPlayerRaycasted()) Recalculate();
}

// ---- chase -----------------------------------------------------------------------

void EnemyBehaviour::ChaseState::OnEnter() {
  host->SetAgentRunning();
  host->SetForwardAnimatorParameter(1);
  host->SetStrafeAnimatorParameter(0);
  host->ResumeAgent();
  // OnUpdate plans only on frames whose count divides by 4, so without this the agent could run on
  // towards its old destination for a few frames.
  SetDestination(*host, PlayerPosition(*host));
}

void EnemyBehaviour::ChaseState::OnUpdate() {
  host->LookAtLerp(SteeringTarget(*host), kTurnFactor);
  if (host->CanChangeStateToAttack()) {
    host->ChangeState(host->attackState);
    return;
  }
  if (!host->IsPlayerRaycasted() || host->DistanceToPlayer() > host->MaxPlayerDetectionRadius) {
    // The search's OnEnter takes the player's position at this moment, heard or not, so the
    // soldier runs to where he was lost.
    host->ChangeState(host->searchState);
    return;
  }
  // Re-planning the path costs; every fourth frame follows the player closely enough.
  if (bl::Time::FrameCount() % 4 == 0) SetDestination(*host, PlayerPosition(*host));
}

// ---- attack ----------------------------------------------------------------------

void EnemyBehaviour::AttackState::OnEnter() {
  host->SetForwardAnimatorParameter(0);
  host->SetStrafeAnimatorParameter(0);
  host->StopAgent();
  host->updateSpineIK = true;
  // The last visit may have ended with the aim held; without this the soldier would begin by
  // aiming at an old point.
  canLookAtPlayer = true;
}

void EnemyBehaviour::AttackState::OnExit() { host->updateSpineIK = false; }

void EnemyBehaviour::AttackState::OnUpdate() {
  if (host->CanChangeStateToChase()) {
    host->ChangeState(host->chaseState);
    return;
  }
  if (!host->IsPlayerRaycasted()) {
    // The fallbacks go from the most active to the least: search if allowed, else the route, else
    // standing still.
    if (host->Searches())
      host->ChangeState(host->searchState);
    else if (host->HasWaypoints())
      host->ChangeState(host->patrolState);
    else
      host->ChangeState(host->idleState);
    return;
  }
  AimAndFire();
}

// The aim follows the player until TimeBeforeShot before the gun is ready
// again; the next shot goes where he was then.
void EnemyBehaviour::AttackState::AimAndFire() {
  if (canLookAtPlayer && host->player) {
    Vector3 offset = host->player->IsCrouching ? playerCrouchOffset : playerStandOffset;
    lastShootPoint = host->player->transform->Position() + offset;
  }
  const Vector3 shootPoint = lastShootPoint;
  // Body, spine and shot share one point, so while the aim is held the soldier also stops turning
  // after the player.
  host->LookAtLerp(shootPoint, kTurnFactor);
  host->spineIKLookAt = shootPoint;
  EnemyWeapon* weapon = host->WeaponSettings.Weapon;
  // While the gun does not fire, the aim keeps its present mode; only a shot starts a new round of
  // following and holding.
  if (!weapon || !weapon->Fire(shootPoint)) return;
  canLookAtPlayer = true;
  // With a ShootFrequency of 1 and a TimeBeforeShot of 0.3 the aim follows for 0.7 s and holds for
  // the last 0.3 s.
  host->DelayAction(weapon->ShootFrequency - host->WeaponSettings.TimeBeforeShot,
                    [this] { canLookAtPlayer = false; });
}

// ---- strafe attack ---------------------------------------------------------------

void EnemyBehaviour::StrafeAttackState::OnEnter() {
  AttackState::OnEnter();
  // The base call has just switched the spine aim on; while strafing only LookAtLerp turns the
  // soldier.
  host->updateSpineIK = false;
  if (host->AI_Behaviour.AttackMotion != AttackMotion::Strafe) return;
  // Turn round at the start of every round: at once, then every strafeTime.
  host->Sequence({host->OnFinish([this] {
                    // The flip comes before the first delay, so with the initial 1 the first visit
                    // steps left (-1), and a later one starts against the direction last used.
                    moveDirection = -moveDirection;
                    host->SetStrafeAnimatorParameter(moveDirection);
                  }),
                  host->Delay(strafeTime)})
      .Repeat(-1)
      .Id(attackMotionSequence);
}

void EnemyBehaviour::StrafeAttackState::OnExit() {
  host->updateSpineIK = false;
  // The sequence repeats without end and would go on writing the strafe parameter in the next
  // state.
  host->KillSequence(attackMotionSequence, false);
}

void EnemyBehaviour::StrafeAttackState::OnUpdate() {
  AttackState::OnUpdate();
  bl::CharacterMover* mover = host->characterController;
  if (!mover || !mover->IsActiveAndEnabled()) return;
  // Scaled by the frame time: at 3 m/s, a leg of 0.8 s covers 2.4 m whatever the frame rate.
  mover->Move(host->transform->Right() * (moveDirection * strafeSpeed * bl::Time::DeltaTime()));
}

// ---- death -----------------------------------------------------------------------

void EnemyBehaviour::DeathState::OnEnter() {
  EnemyBehaviour& e = *host;
  // Mover and agent go off first, so that neither keeps steering the body while it falls or plays
  // its clip.
  if (e.characterController) e.characterController->SetEnabled(false);
  if (e.navmeshAgent) e.navmeshAgent->SetEnabled(false);
  if (e.DeathSettings.IsRagdolled) {
    // The animator would otherwise keep posing the bones that the rigidbodies, no longer
    // kinematic, are now to move.
    if (e.animator) e.animator->SetEnabled(false);
    for (bl::Rigidbody* rb : e.gameObject->GetComponentsInChildren<bl::Rigidbody>(true)) rb->isKinematic = false;
  } else {
    e.SetForwardAnimatorParameter(0);
    e.SetStrafeAnimatorParameter(0);
    if (e.animator) e.animator->SetTrigger(e.AnimatorParameters.DieHash);
  }
  for (bl::GameObject* item : e.DeathSettings.Items) {
    if (!item) continue;
    // Taken off the soldier, an item falls by itself instead of moving with the body; it is
    // removed after the same EnemyDieTime.
    item->transform.SetParent(nullptr, true);
    if (auto* rb = item->GetComponent<bl::Rigidbody>()) rb->isKinematic = false;
    bl::GameObject::Destroy(item, e.DeathSettings.EnemyDieTime);
  }
  // Listeners are called before any Destroy of the soldier, so the pointer they get is still good;
  // it must not be kept beyond EnemyDieTime.
  e.onDied.Call();
  Korvel::Events::EnemyKilled.Call(&e);
  if (e.BloodEffect) bl::GameObject::Destroy(e.BloodEffect->gameObject, e.BloodEffect->duration);
  bl::GameObject::Destroy(e.gameObject, e.DeathSettings.EnemyDieTime);
}

// ---- player died -----------------------------------------------------------------

void EnemyBehaviour::PlayerDiedState::OnEnter() {
  // This state has no OnUpdate, so it asks nothing about the player and ends only by a ChangeState
  // from elsewhere.
  host->StopAgent();
  host->SetForwardAnimatorParameter(0);
  host->SetStrafeAnimatorParameter(0);
}

}  // namespace Brassfire
