/*
 * Turns orders to walk, stop or teleport into requests to the Detour crowd, and reads the crowd's
 * agent back as velocity and path state. Methods that touch the crowd first check the module, its
 * crowd and crowdIndex_, and fall back to a neutral result without them. hasPath_ and destination_
 * hold the goal apart from the crowd's own target, so a goal outlives a stop and is requested
 * again on resuming.
 */
#include "engine/nav/nav_agent.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "engine/core/game_object.h"

namespace bl {

void NavAgent::OnEnable() {
  if (Navigation* nav = Navigation::Instance()) nav->AddAgent(this);
}

void NavAgent::OnDisable() {
  if (Navigation* nav = Navigation::Instance()) nav->RemoveAgent(this);
  hasPath_ = false;
  waitingForMesh_ = false;
  arrived_ = false;
}

bool NavAgent::SetDestination(Vector3 target) {
  Navigation* nav = Navigation::Instance();
  uint32_t ref = 0;
  Vector3 onMesh;
  if (!nav || !nav->FindNearest(target, nav->settings.searchExtents, &ref, &onMesh)) {
    hasPath_ = false;
    // Not on the mesh in use, but a region is being built: try again once it is there.
    waitingForMesh_ = nav && nav->RegionPending();
    // Kept as given, not moved onto the mesh, because no polygon near it exists yet.
    if (waitingForMesh_) destination_ = target;
    return waitingForMesh_;
  }
  waitingForMesh_ = false;
  // The same point again (scripts renew destinations every few frames): keep the path.
  if (hasPath_ && ref == destinationRef_ && Vector3::Distance(onMesh, destination_) < 0.01f) return true;
  destination_ = onMesh;
  destinationRef_ = ref;
  hasPath_ = true;
  arrived_ = false;
  // Needs hasPath_ set first, or it returns at once. For a stopped agent it does nothing, and
  // SetStopped(false) sends the request later.
  RequestMove();
  return true;
}

void NavAgent::RequestMove() {
  Navigation* nav = Navigation::Instance();
  if (!nav || !nav->crowd_ || crowdIndex_ < 0 || stopped_ || !hasPath_) return;
  const float p[3] = {destination_.x, destination_.y, destination_.z};
  nav->crowd_->requestMoveTarget(crowdIndex_, destinationRef_, p);
  // Infinity means "not measured yet": PathPending relies on it, so the distance left on the old
  // path is never reported for the new one.
  remaining_ = std::numeric_limits<float>::infinity();
  partial_ = false;
}

void NavAgent::ResetPath() {
  hasPath_ = false;
  waitingForMesh_ = false;
  arrived_ = false;
  remaining_ = 0;
  Navigation* nav = Navigation::Instance();
  if (nav && nav->crowd_ && crowdIndex_ >= 0) nav->crowd_->resetMoveTarget(crowdIndex_);
}

void NavAgent::SetStopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  Navigation* nav = Navigation::Instance();
  if (!nav || !nav->crowd_ || crowdIndex_ < 0) return;
  if (stopped) {
    // Only the crowd forgets its target here; hasPath_ and destination_ stay, so resuming can ask
    // for the same point.
    nav->crowd_->resetMoveTarget(crowdIndex_);
  } else if (hasPath_ && !arrived_) {
    RequestMove();
  }
}

Vector3 NavAgent::Velocity() const {
  Navigation* nav = Navigation::Instance();
  if (!nav || !nav->crowd_ || crowdIndex_ < 0) return {};
  const float* v = nav->crowd_->getAgent(crowdIndex_)->vel;
  return {v[0], v[1], v[2]};
}

Vector3 NavAgent::DesiredVelocity() const {
  Navigation* nav = Navigation::Instance();
  if (!nav || !nav->crowd_ || crowdIndex_ < 0) return {};
  // dvel is what the path alone asks for, before avoidance and the acceleration limit shape the
  // real velocity.
  const float* v = nav->crowd_->getAgent(crowdIndex_)->dvel;
  return {v[0], v[1], v[2]};
}

void NavAgent::SetVelocity(Vector3 v) {
  Navigation* nav = Navigation::Instance();
  if (!nav || !nav->crowd_ || crowdIndex_ < 0) return;
  dtCrowdAgent* ag = nav->crowd_->getEditableAgent(crowdIndex_);
  const float f[3] = {v.x, v.y, v.z};
  dtVcopy(ag->vel, f);
  // nvel is the velocity the crowd steers vel towards, so both are set to agree until its next
  // update works out nvel again.
  dtVcopy(ag->nvel, f);
}

float NavAgent::RemainingDistance() const {
  if (!hasPath_) return 0;
  return PathPending() ? std::numeric_limits<float>::infinity() : remaining_;
}

bool NavAgent::PathPending() const {
  Navigation* nav = Navigation::Instance();
  if (!hasPath_ || stopped_ || arrived_ || !nav || !nav->crowd_ || crowdIndex_ < 0) return false;
  unsigned char s = nav->crowd_->getAgent(crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH ||
         (s == DT_CROWDAGENT_TARGET_VALID && remaining_ == std::numeric_limits<float>::infinity());
}

NavPathStatus NavAgent::PathStatus() const {
  Navigation* nav = Navigation::Instance();
  if (!hasPath_ || !nav || !nav->crowd_ || crowdIndex_ < 0) return NavPathStatus::Invalid;
  const dtCrowdAgent* ag = nav->crowd_->getAgent(crowdIndex_);
  // A request still being planned is not Invalid and can already read as Complete, so callers
  // should look at PathPending too.
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
  return ag->partial || partial_ ? NavPathStatus::Partial : NavPathStatus::Complete;
}

bool NavAgent::Warp(Vector3 position) {
  Navigation* nav = Navigation::Instance();
  if (!nav || !nav->HasMesh()) return false;
  Vector3 onMesh;
  // Looked up before the agent is unplaced, so a failed warp leaves it where it was.
  if (!nav->FindNearest(position, nav->settings.searchExtents, nullptr, &onMesh)) return false;
  nav->UnplaceAgent(this);
  // The object moves between leaving the crowd and joining it again. With the mesh at y = 2 and a
  // baseOffset of 1, its origin lands at y = 3.
  transform->SetPosition(onMesh + Vector3(0, baseOffset, 0));
  if (IsActiveAndEnabled()) nav->PlaceAgent(this);
  return crowdIndex_ >= 0;
}

}  // namespace bl
