// The zombie's states: what each does on entering, every frame and on leaving.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "game/framework/events.h"
#include "game/shooter/enemies/enemy_senses.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Vector3;

namespace {

constexpr float kTurnFactor = 5;

// Where a route's stop is; a stop without its object keeps the zombie where it is.
Vector3 StopPosition(const ZombieBehaviour& z, size_t index) {
  // The range test also covers an empty route: patrol then asks for index 0 and gets the zombie's
  // own position.
  if (index < z.waypoints.size() && z.waypoints[index].Destination)
    return z.waypoints[index].Destination->transform.Position();
  return z.transform->Position();
}

// The next corner of the path; where it stands while it has none to follow,
// so it keeps facing the way it did.
Vector3 SteeringTarget(const ZombieBehaviour& z) { return SteeringPoint(z.Agent(), *z.transform); }

// Does nothing when the agent is missing or disabled, so the states can call it without testing
// first.
void SetDestination(ZombieBehaviour& z, Vector3 to) {
  if (z.Agent() && z.Agent()->IsActiveAndEnabled()) z.Agent()->SetDestination(to);
}

// With no player this is the zombie's own position, so a search starts with its target at distance
// 0.
Vector3 PlayerPosition(const ZombieBehaviour& z) {
  return z.Player() ? z.Player()->transform->Position() : z.transform->Position();
}

}  // namespace

// ---- idle ------------------------------------------------------------------------

void ZombieBehaviour::IdleState::OnEnter() {
  host->StopAgent();
  host->SetBool(RunHash, "Run", false);
  host->SetBool(WalkHash, "Walk", false);
}

// Search is tested before chase and chase before attack, the reverse of patrol's order. When
// several conditions hold the first one wins, and the else chain allows one state change a frame.
void ZombieBehaviour::IdleState::OnUpdate() {
  if (host->CanChangeStateToSearch())
    host->ChangeState(host->searchState);
  else if (host->CanChangeStateToChase())
    host->ChangeState(host->chaseState);
  else if (host->CanChangeStateToAttack())
    host->ChangeState(host->attackState);
}

// ---- patrol ----------------------------------------------------------------------

void ZombieBehaviour::PatrolState::OnEnter() {
  host->SetSpeed(MaxWalkSpeed);
  const size_t stops = host->waypoints.size();
  // The index survives between patrols, so the zombie resumes with the stop it was heading for.
  // The modulo brings it back into range if the route has become shorter: index 5 with 3 stops
  // becomes 2.
  if (stops > 0) destinationIndex %= static_cast<int>(stops);
  SetDestination(*host, StopPosition(*host, static_cast<size_t>(destinationIndex)));
  Move();
}

// Shared by OnEnter and the end of a wait at a stop, so both set the agent and the walk animation
// together.
void ZombieBehaviour::PatrolState::Move() {
  host->ResumeAgent();
  host->SetBool(WalkHash, "Walk", true);
}

void ZombieBehaviour::PatrolState::OnExit() {
  host->SetBool(WalkHash, "Walk", false);
  // A wait may still be running. Left alive, its callback would call Move() during the next state
  // and set the zombie walking in the middle of an attack, for example.
  host->KillSequence(WaitSequenceID, false);
}

// Each state change returns at once. Falling through to the stop handling would start a new wait
// after OnExit had already killed the old one.
void ZombieBehaviour::PatrolState::OnUpdate() {
  host->LookAtLerp(SteeringTarget(*host), kTurnFactor);
  if (host->CanChangeStateToAttack()) {
    host->ChangeState(host->attackState);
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
  const auto& stops = host->waypoints;
  if (stops.empty() || !host->Agent()) return;
  // The destination is moved on to the next stop before the wait begins, so during the pause this
  // distance is measured to that next stop. The arrival steps below therefore run once per stop as
  // long as neighbouring stops lie at least MinStopDistance apart.
  if (Vector3::Distance(host->Agent()->Destination(), host->transform->Position()) >= MinStopDistance) return;
  // At a stop: wait there, then shamble on to the next.
  const float wait = stops[static_cast<size_t>(destinationIndex) % stops.size()].WaitTime;
  // The wait time was read with the old index, so it belongs to the stop just reached. The route
  // is a loop: with 3 stops, index 2 is followed by (2 + 1) % 3 = 0.
  destinationIndex = (destinationIndex + 1) % static_cast<int>(stops.size());
  host->StopAgent();
  host->SetBool(WalkHash, "Walk", false);
  SetDestination(*host, StopPosition(*host, static_cast<size_t>(destinationIndex)));
  // The agent already has its new destination but stays stopped until Move() resumes it. The id is
  // what lets OnExit cancel the wait.
  host->Sequence({host->Delay(wait), host->OnFinish([this] { Move(); })}).Id(WaitSequenceID);
}

// ---- search ----------------------------------------------------------------------

void ZombieBehaviour::SearchState::OnEnter() {
  host->SetSpeed(MaxRunSpeed);
  host->ResumeAgent();
  host->SetBool(RunHash, "Run", true);
  Recalculate();
  // Each search starts with the full time, whatever an earlier one had left.
  expiredTimeToAttackState = timeToStop;
}

void ZombieBehaviour::SearchState::OnExit() { host->SetBool(RunHash, "Run", false); }

// Stores the player's position as a snapshot. The idle test measures against this remembered spot,
// not against where the player is now.
void ZombieBehaviour::SearchState::Recalculate() {
  playerPosition = PlayerPosition(*host);
  SetDestination(*host, playerPosition);
}

// Gives up only once the remembered spot is reached and the player is either out of sight or seen
// at playerDetectionRadius or farther.
bool ZombieBehaviour::SearchState::CanChangeStateToIdle() const {
  return Vector3::Distance(playerPosition, host->transform->Position()) <= stopDistance &&
         (!host->IsPlayerRaycasted() || host->DistanceToPlayer() >= host->playerDetectionRadius);
}

// A glimpse is not enough: the attack condition must hold for over
// timeToStop without a break.
bool ZombieBehaviour::SearchState::CanChangeStateToAttack() {
  // This test changes the timer, so it must run no more than once a frame. With timeToStop 1 and
  // frames of 0.25 s the timer goes 0.75, 0.5, 0.25, 0, -0.25, and the attack begins on the fifth
  // frame, because 0 is not yet below 0. One frame without the condition restores the full time.
  if (host->CanChangeStateToAttack())
    expiredTimeToAttackState -= bl::Time::DeltaTime();
  else
    expiredTimeToAttackState = timeToStop;
  return expiredTimeToAttackState < 0;
}

void ZombieBehaviour::SearchState::OnUpdate() {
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
  // A noise from an unseen player moves the target to his current position; in silence the zombie
  // keeps heading for the last one.
  if (host->IsPlayerHeard() && !host->IsPlayerRaycasted()) Recalculate();
}

// ---- chase -----------------------------------------------------------------------

void ZombieBehaviour::ChaseState::OnEnter() {
  host->SetSpeed(MaxRunSpeed);
  host->SetBool(RunHash, "Run", true);
  host->ResumeAgent();
  // Sets a target at once, since OnUpdate refreshes it only on frames divisible by four.
  SetDestination(*host, PlayerPosition(*host));
}

void ZombieBehaviour::ChaseState::OnExit() { host->SetBool(RunHash, "Run", false); }

void ZombieBehaviour::ChaseState::OnUpdate() {
  host->LookAtLerp(SteeringTarget(*host), kTurnFactor);
  if (host->CanChangeStateToAttack()) {
    host->ChangeState(host->attackState);
    return;
  }
  // Losing sight or distance hands over to search, whose OnEnter takes the player's position at
  // that moment as the spot to run to. At exactly playerDetectionRadius the chase still goes on.
  if (!host->IsPlayerRaycasted() || host->DistanceToPlayer() > host->playerDetectionRadius) {
    host->ChangeState(host->searchState);
    return;
  }
  // Re-planning the path costs; every fourth frame follows the player closely enough.
  if (bl::Time::FrameCount() % 4 == 0) SetDestination(*host, PlayerPosition(*host));
}

// ---- attack ----------------------------------------------------------------------

void ZombieBehaviour::AttackState::OnEnter() {
  host->SetBool(AttackHash, "Attack", true);
  host->StopAgent();
}

void ZombieBehaviour::AttackState::OnExit() { host->SetBool(AttackHash, "Attack", false); }

// It swings where it stands and does not turn: the clip's blows do the harm.
void ZombieBehaviour::AttackState::OnUpdate() {
  // Chase is tested before loss of sight. While the player is visible and the chase condition does
  // not hold, the zombie stays in this state and keeps attacking.
  if (host->CanChangeStateToChase()) {
    host->ChangeState(host->chaseState);
    return;
  }
  if (!host->IsPlayerRaycasted()) host->ChangeState(host->searchState);
}

// ---- death -----------------------------------------------------------------------

void ZombieBehaviour::DeathState::OnEnter() {
  ZombieBehaviour& z = *host;
  // Movement is switched off before the events below are raised, so their handlers find the mover
  // and agent already disabled.
  if (z.characterController) z.characterController->SetEnabled(false);
  if (z.navmeshAgent) z.navmeshAgent->SetEnabled(false);
  if (z.animator) z.animator->SetTrigger(DeathHash, "Death");
  // Handlers on the zombie itself come first, among them the health bar, which hides; the
  // game-wide event follows.
  z.onDied.Call();
  Korvel::Events::ZobmieKilled.Call(&z);
  if (z.bloodEffect) bl::GameObject::Destroy(z.bloodEffect->gameObject, z.bloodEffect->duration);
  // The object remains for dieTime after the death trigger, so the body does not vanish at once.
  bl::GameObject::Destroy(z.gameObject, z.dieTime);
}

// ---- player died -----------------------------------------------------------------

void ZombieBehaviour::PlayerDiedState::OnEnter() {
  // All three animation flags are cleared because the player can die while the zombie is walking,
  // running or attacking.
  host->StopAgent();
  host->SetBool(WalkHash, "Walk", false);
  host->SetBool(RunHash, "Run", false);
  host->SetBool(AttackHash, "Attack", false);
}

}  // namespace Brassfire
