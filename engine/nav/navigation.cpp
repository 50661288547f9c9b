/*
 * Keeps one Detour mesh with a query and a crowd on top, and moves the registered agents over it.
 * Build collects triangles, hashes them with the build settings, takes the mesh from the cache or
 * has BuildMesh make it, then StartOnMesh creates query and crowd and places the agents. The
 * navigation stage first applies a due region mesh, then UpdateAgents feeds transforms into the
 * crowd, steps it and writes the results back. Query and crowd point into the mesh, so DropMesh
 * has to run before mesh_ is replaced. An agent's crowdIndex_ is -1 whenever it is not in the
 * crowd.
 */
#include "engine/nav/navigation.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_build.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/render/debug_draw.h"

namespace bl {

namespace {

using navbuild::kWalkFlag;

// Mixes n bytes into h and returns the new value, so calls chain: each result is the seed of the
// next. The bytes are hashed in order, so the same triangles collected in another order give
// another hash.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

namespace {

std::shared_ptr<Navigation::Built> BuildMesh(const navbuild::Geometry& g, const NavSettings& s, std::string* error);

}  // namespace

Navigation::Navigation(NavSettings s) : settings(s), filter_(std::make_unique<dtQueryFilter>()) {
  // Detour passes a polygon when it shares a bit with the include flags and none with the exclude
  // flags. This filter serves the direct queries; the crowd has its own, set in StartOnMesh.
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
}

Navigation::~Navigation() {
  // The crowd and the query refer to the mesh, so both go here, before mesh_ is released with the
  // other members.
  ResetCrowd();
  dtFreeNavMeshQuery(query_);
}

Navigation* Navigation::Instance() { return Runtime::Get<Navigation>(); }

int Navigation::PolygonCount() const { return mesh_ ? mesh_->polygons : 0; }
dtNavMesh* Navigation::DetourMesh() const { return mesh_ ? mesh_->mesh : nullptr; }

void Navigation::ClearCache() {
  // The map and the order list hold the same keys and must be emptied together. mesh_ has its own
  // share of the current mesh, but the next Build of that layout has to make it again.
  cache_.clear();
  cacheOrder_.clear();
}

void Navigation::OnSceneLoaded(Scene& /*scene*/) { Build(); }

void Navigation::OnSceneUnloading(Scene& /*scene*/) {
  // Agents of the old scene leave the crowd as they are disabled; a region
  // of the old scene is of no use to the next.
  region_.reset();
}

void Navigation::ResetCrowd() {
  // Agents stay in agents_ and only lose their index, which would otherwise point into a freed
  // crowd. That is how StartOnMesh can place them all again on the next mesh.
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
}

bool Navigation::Build() {
  navbuild::Geometry g = CollectGeometry();
  const int walkableTris = g.walkableTris;
  const std::vector<float>& verts = g.verts;
  const std::vector<int>& tris = g.tris;
  const int sources = g.sources;
  // The old mesh goes before anything can fail, so a false return means there is no mesh, never a
  // stale one.
  DropMesh();
  if (walkableTris == 0) {
    if (sources > 0) Log::Warning("Navigation mesh not built: no walkable sources");
    return false;
  }

  uint64_t h = 1469598103934665603ull;
  h = Fnv(h, verts.data(), verts.size() * sizeof(float));
  h = Fnv(h, tris.data(), tris.size() * sizeof(int));
  // The walkable count is part of the key because the same triangles with a different share of
  // walkable ones are a different layout.
  h = Fnv(h, &walkableTris, sizeof walkableTris);
  // Settings missing from this list, such as maxAgents, do not change the key: a Build after
  // changing them still finds the cached mesh. A setting that alters the mesh has to be added
  // here.
  const float knobs[] = {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb,
                         settings.agentMaxSlope, settings.cellSize,    settings.cellHeight};
  h = Fnv(h, knobs, sizeof knobs);

  char line[160];
  if (auto it = cache_.find(h); it != cache_.end()) {
    mesh_ = it->second;
    std::snprintf(line, sizeof line, "Navigation mesh reused for this layout: %d polygons", mesh_->polygons);
    Log::Info(line);
  } else {
    auto t0 = std::chrono::steady_clock::now();
    std::string error;
    mesh_ = BuildMesh(g, settings, &error);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!mesh_) {
      Log::Error("Navigation mesh build failed: " + error);
      return false;
    }
    ++buildCount_;
    std::snprintf(line, sizeof line, "Navigation mesh built in %.1f ms: %d polygons from %d sources", ms,
                  mesh_->polygons, sources);
    Log::Info(line);
    cache_[h] = mesh_;
    cacheOrder_.push_back(h);
    // Drops the layouts built longest ago; a cache hit does not move a layout back in the order.
    // At least one entry stays, so with cachedLayouts at 0 the mesh just added is kept.
    while (static_cast<int>(cacheOrder_.size()) > std::max(1, settings.cachedLayouts)) {
      cache_.erase(cacheOrder_.front());
      cacheOrder_.erase(cacheOrder_.begin());
    }
  }
  // Set before StartOnMesh, because a failure there runs DropMesh, which puts the hash back to 0.
  layoutHash_ = h;
  return StartOnMesh();
}

// Expects mesh_ to be set and the old query and crowd to be gone, since both pointers are
// overwritten here. Build and ApplyRegion call DropMesh first for that reason.
bool Navigation::StartOnMesh() {
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  if (dtStatusFailed(query_->init(mesh_->mesh, 4096)) ||
      !crowd_->init(std::max(1, settings.maxAgents), settings.agentRadius * 2, mesh_->mesh)) {
    Log::Error("Navigation mesh build failed: the query or the crowd did not start");
    DropMesh();
    return false;
  }
  // Agents are added with queryFilterType 0, which selects this filter of the crowd.
  crowd_->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
  for (NavAgent* a : agents_) PlaceAgent(a);
  return true;
}

void Navigation::DropMesh() {
  ResetCrowd();
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  mesh_.reset();
  layoutHash_ = 0;
}

bool Navigation::FindNearest(Vector3 p, Vector3 extents, uint32_t* ref, Vector3* onMesh) const {
  if (!query_) return false;
  const float center[3] = {p.x, p.y, p.z};
  const float ext[3] = {extents.x, extents.y, extents.z};
  float nearest[3];
  dtPolyRef r = 0;
  // Detour can succeed and still find no polygon in the search box; the reference is then 0, which
  // counts as a miss.
  if (dtStatusFailed(query_->findNearestPoly(center, ext, filter_.get(), &r, nearest)) || !r) return false;
  if (ref) *ref = r;
  if (onMesh) *onMesh = {nearest[0], nearest[1], nearest[2]};
  return true;
}

bool Navigation::SamplePosition(Vector3 point, float maxDistance, Vector3* hit) const {
  Vector3 found;
  if (!FindNearest(point, {maxDistance, maxDistance, maxDistance}, nullptr, &found)) return false;
  // The search covers a box, whose corners lie further away than maxDistance. With maxDistance 1,
  // a point found 0.9 off in both x and z is about 1.27 away and is rejected.
  if (Vector3::Distance(found, point) > maxDistance) return false;
  if (hit) *hit = found;
  return true;
}

NavPathStatus Navigation::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>* corners) const {
  if (corners) corners->clear();
  uint32_t a = 0, b = 0;
  Vector3 pa, pb;
  // Also covers the case of no mesh: FindNearest is false without a query, so query_ is not used
  // below.
  if (!FindNearest(from, settings.searchExtents, &a, &pa) || !FindNearest(to, settings.searchExtents, &b, &pb))
    return NavPathStatus::Invalid;
  constexpr int kMax = 256;
  dtPolyRef path[kMax];
  int n = 0;
  const float s[3] = {pa.x, pa.y, pa.z}, e[3] = {pb.x, pb.y, pb.z};
  if (dtStatusFailed(query_->findPath(a, b, s, e, filter_.get(), path, &n, kMax)) || n == 0)
    return NavPathStatus::Invalid;
  float end[3] = {e[0], e[1], e[2]};
  // When the goal cannot be reached, or the path needs more than kMax polygons, the list ends on a
  // polygon other than b. The end point is then pulled onto that last polygon, so the corners stop
  // where the path does.
  const bool partial = path[n - 1] != b;
  if (partial) query_->closestPointOnPoly(path[n - 1], e, end, nullptr);
  if (corners) {
    float pts[kMax * 3];
    int count = 0;
    query_->findStraightPath(s, end, path, n, pts, nullptr, nullptr, &count, kMax);
    for (int i = 0; i < count; ++i) corners->push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
  }
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// ---- agents ------------------------------------------------------------------

void Navigation::AddAgent(NavAgent* a) {
  if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
  PlaceAgent(a);
}

void Navigation::RemoveAgent(NavAgent* a) {
  UnplaceAgent(a);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}

// Does nothing for an agent already placed, so it can be called freely. An agent that cannot be
// placed keeps index -1, and UpdateAgents tries it again on later frames.
void Navigation::PlaceAgent(NavAgent* a) {
  if (!crowd_ || a->crowdIndex_ >= 0) return;
  Vector3 p = a->transform->Position() - Vector3(0, a->baseOffset, 0);
  Vector3 onMesh;
  if (!FindNearest(p, {2, a->height, 2}, nullptr, &onMesh)) return;  // placed once it stands on the mesh
  // Only under its feet, within a step: a body falling past a ledge is not put
  // up on it, nor one in mid-air down on the floor; it is placed when it lands.
  const float dx = onMesh.x - p.x, dz = onMesh.z - p.z;
  const float reach = std::max(a->radius, 0.1f);
  if (dx * dx + dz * dz > reach * reach || std::fabs(onMesh.y - p.y) > std::max(settings.agentMaxClimb, 0.1f))
    return;
  dtCrowdAgentParams params{};
  params.radius = std::min(a->radius, settings.agentRadius * 2);
  params.height = a->height;
  params.maxAcceleration = a->acceleration;
  params.maxSpeed = a->speed;
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  params.userData = a;
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  int idx = crowd_->addAgent(pos, &params);
  if (idx < 0) {
    Log::Error("Navigation: no room in the crowd for " + a->gameObject->Path());
    return;
  }
  a->crowdIndex_ = idx;
  a->sentAccel_ = a->acceleration;
  // The agent's own radius is remembered, not the clamped one, so UpdateAgents sees a change only
  // when the agent's value changes.
  a->sentRadius_ = a->radius;
  a->sentHeight_ = a->height;
  // Kept at mesh height, without baseOffset; UpdateAgents takes the offset off the transform
  // before comparing.
  a->lastWritten_ = onMesh;
  if (a->updatePosition) a->transform->SetPosition(onMesh + Vector3(0, a->baseOffset, 0));
  // A path from before a rebuild points into the old mesh: look its end up again.
  if (a->hasPath_ && !FindNearest(a->destination_, settings.searchExtents, &a->destinationRef_, &a->destination_))
    a->hasPath_ = false;
  if (a->hasPath_) a->RequestMove();
  if (a->waitingForMesh_) a->SetDestination(a->destination_);
}

void Navigation::UnplaceAgent(NavAgent* a) {
  if (crowd_ && a->crowdIndex_ >= 0) crowd_->removeAgent(a->crowdIndex_);
  a->crowdIndex_ = -1;
}

void Navigation::OnStage(Stage stage) {
  if (stage != Stage::Navigation) return;
  // Comes before both checks below: it may create the crowd, and a due region is applied even when
  // deltaTime is 0.
  ApplyRegionIfDue();
  if (!crowd_) return;
  float dt = Runtime::Current().time.deltaTime;
  if (dt <= 0) return;
  UpdateAgents(dt);
}

namespace {

// Distance from the agent along its corners to the corridor's end.
float PathLength(const dtCrowdAgent* ag) {
  float d = 0;
  const float* from = ag->npos;
  for (int i = 0; i < ag->ncorners; ++i) {
    d += dtVdist(from, &ag->cornerVerts[i * 3]);
    from = &ag->cornerVerts[i * 3];
  }
  // The crowd keeps only the next few corners. If the last one is not the path's end, the rest is
  // taken as a straight line to the target, so the length of a long winding path comes out too
  // short until the agent gets nearer.
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    d += dtVdist(from, ag->corridor.getTarget());
  return d;
}

bool Pending(const dtCrowdAgent* ag) {
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Smallest arrival distance, so an agent with stoppingDistance 0 need not hit its goal exactly.
constexpr float kArrive = 0.05f;

}  // namespace

void Navigation::UpdateAgents(float dt) {
  // Before the step: follow outside moves, send changed settings, brake.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) {
      PlaceAgent(a);
      if (a->crowdIndex_ < 0) continue;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    if (a->updatePosition) {
      Vector3 p = a->transform->Position() - Vector3(0, a->baseOffset, 0);
      float dx = p.x - a->lastWritten_.x, dz = p.z - a->lastWritten_.z;
      // Squared distances: over 0.001 counts as an outside move, over 5 as a far jump. Height is
      // not compared, so a purely vertical move goes unnoticed here.
      if (dx * dx + dz * dz > 1e-6f) {
        // Moved by something else: slide the corridor there (a far jump re-places the agent).
        if (dx * dx + dz * dz > 25.0f) {
          UnplaceAgent(a);
          PlaceAgent(a);
          if (a->crowdIndex_ < 0) continue;
          ag = crowd_->getEditableAgent(a->crowdIndex_);
        } else {
          const float to[3] = {p.x, p.y, p.z};
          // The corridor moves along the mesh surface and may stop short of the transform, so npos
          // is taken from the corridor rather than from p.
          ag->corridor.movePosition(to, query_, filter_.get());
          dtVcopy(ag->npos, ag->corridor.getPos());
        }
      }
    }
    float maxSpeed = a->speed;
    if (a->autoBraking && a->hasPath_ && !a->stopped_ && !a->arrived_ && !Pending(ag) &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      float left = std::max(0.0f, PathLength(ag) - a->stoppingDistance);
      // The speed from which the agent can still stop in the distance left, v = sqrt(2 * a * d).
      // With acceleration 8 and 1 left that is 4, plus 0.1. The extra 0.1 keeps it creeping at the
      // very end, where the root goes to 0.
      maxSpeed = std::min(maxSpeed, std::sqrt(2 * std::max(a->acceleration, 0.01f) * left) + 0.1f);
    }
    // maxSpeed is compared with the crowd's own value because braking changes it from step to
    // step. The radius is compared with the one last sent: the crowd's copy is clamped and would
    // differ each time for a wide agent.
    if (maxSpeed != ag->params.maxSpeed || a->acceleration != a->sentAccel_ || a->radius != a->sentRadius_ ||
        a->height != a->sentHeight_) {
      dtCrowdAgentParams params = ag->params;
      params.maxSpeed = maxSpeed;
      params.maxAcceleration = a->acceleration;
      params.radius = std::min(a->radius, settings.agentRadius * 2);
      params.height = a->height;
      params.collisionQueryRange = params.radius * 12;
      params.pathOptimizationRange = params.radius * 30;
      crowd_->updateAgentParameters(a->crowdIndex_, &params);
      a->sentAccel_ = a->acceleration;
      a->sentRadius_ = a->radius;
      a->sentHeight_ = a->height;
    }
  }

  crowd_->update(dt, nullptr);

  // After the step: write poses back, note corners and arrival.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    Vector3 p{ag->npos[0], ag->npos[1], ag->npos[2]};
    a->lastWritten_ = p;
    Transform* t = a->transform;
    if (a->updatePosition) t->SetPosition(p + Vector3(0, a->baseOffset, 0));
    // Only the horizontal velocity turns the agent, so it stays upright on slopes. Below a speed
    // of 0.1 it keeps its heading, as the direction of a tiny velocity is mostly noise.
    Vector3 v{ag->vel[0], 0, ag->vel[2]};
    if (a->updateRotation && v.SqrMagnitude() > 0.01f) {
      Quaternion want = Quaternion::LookRotation(v.Normalized());
      t->SetRotation(Quaternion::RotateTowards(t->Rotation(), want, a->angularSpeed * dt));
    }
    if (!a->hasPath_ || a->stopped_ || a->arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
    a->remaining_ = PathLength(ag);
    a->steeringTarget_ =
        ag->ncorners > 0 ? Vector3(ag->cornerVerts[0], ag->cornerVerts[1], ag->cornerVerts[2]) : a->destination_;
    if (ag->partial) {
      a->partial_ = true;
      const float* end = ag->corridor.getTarget();
      // The path stops short of the goal, so the destination becomes the point it does reach. A
      // later placement looks up that point, not the one first asked for.
      a->destination_ = {end[0], end[1], end[2]};
    }
    if (a->remaining_ <= std::max(a->stoppingDistance, kArrive)) {
      a->arrived_ = true;
      // Stops the crowd from steering to the goal. hasPath_ stays set; arrived_ is what keeps the
      // agent out of braking and arrival checks from now on.
      crowd_->resetMoveTarget(a->crowdIndex_);
      if (a->remaining_ <= kArrive) a->steeringTarget_ = a->destination_;
    }
  }
  if (DebugDraw::Enabled()) DrawAgentPaths();
}

void Navigation::DrawAgentPaths() const {
  const Color path = Color::Hex(0x30e0ff), goal = Color::Hex(0xffe030);
  std::vector<Vector3> points;
  for (NavAgent* a : agents_) {
    if (a->crowdIndex_ < 0 || !a->hasPath_ || a->arrived_) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    // Starts the list afresh with the agent's position, so one vector serves all agents.
    points.assign(1, Vector3{ag->npos[0], ag->npos[1], ag->npos[2]});
    for (int i = 0; i < ag->ncorners; ++i)
      points.push_back({ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]});
    // A little above the ground, so the line is not lost in it.
    for (Vector3& p : points) p.y += 0.1f;
    DebugDraw::Path(points, path);
    DebugDraw::Sphere(a->destination_ + Vector3{0, 0.1f, 0}, 0.25f, goal);
  }
}

// ---- whole-level build ------------------------------------------------------------

namespace {

// Builds the whole level as a single tile over the bounds of the geometry. Returns null on
// failure.
std::shared_ptr<Navigation::Built> BuildMesh(const navbuild::Geometry& g, const NavSettings& s, std::string* error) {
  navbuild::TileBox box;
  g.Bounds(&box.min, &box.max);
  navbuild::TileData tile;
  if (!navbuild::BuildTile(g, s, box, &tile, error)) return nullptr;
  auto built = std::make_shared<Navigation::Built>();
  built->mesh = dtAllocNavMesh();
  if (!built->mesh || dtStatusFailed(built->mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
    navbuild::FreeTile(tile);  // never owned by a mesh that failed to start
    *error = "starting the Detour mesh failed";
    return nullptr;
  }
  // The mesh owns the tile's data by now, so only the polygon count is still read from it.
  built->polygons = tile.polygons;
  return built;
}

}  // namespace

}  // namespace bl
