// Navigation: the module that owns the navigation mesh, its queries and the
// crowd that moves the agents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace bl {

class NavAgent;
namespace navbuild {
struct Geometry;
}

struct NavSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  int maxAgents = 256;
  // How far (horizontally, vertically) a point may lie off the mesh and
  // still find its nearest polygon.
  Vector3 searchExtents{10, 10, 10};
  int cachedLayouts = 8;
  // Static colliders (no body, not triggers) on these layers are sources
  // too, so builders need not add both: walkable tops, and obstacles. 0: none.
  uint32_t walkableLayers = 0;
  uint32_t obstacleLayers = 0;
  // Region builds: tile edge in cells; worker threads (0: one fewer than
  // the machine's cores, 1 to 4); frames from the request to the frame the
  // mesh is applied.
  int tileCells = 64;
  int regionThreads = 0;
  int regionApplyFrames = 10;
  // At the apply frame, wait for unfinished workers (fixed-step runs, so a
  // trace replays exactly). Off (the window): the mesh is applied at the
  // first frame from then on that finds the workers done, never stalling one.
  bool waitForRegions = true;
};

// How the last region build went: wall time from the request to a usable
// mesh, CPU time of all its threads, the main thread's hand-over, and what
// it made.
struct NavRegionStats {
  double wallMs = 0, cpuMs = 0, applyMs = 0;
  int threads = 0, tiles = 0, polygons = 0;
};

enum class NavPathStatus { Complete, Partial, Invalid };

class Navigation : public Module {
 public:
  explicit Navigation(NavSettings settings = {});
  ~Navigation() override;

  // The module of the live runtime, or null.
  static Navigation* Instance();

  // Changes take effect at the next Build.
  NavSettings settings;

  // Builds the mesh from the active NavMeshSources of the loaded scenes, or
  // takes the one built before for the same layout. Agents are placed on it.
  // False when there is no mesh afterwards.
  bool Build();
  bool HasMesh() const { return mesh_ != nullptr; }
  int PolygonCount() const;
  // Meshes actually built by Recast (cache hits not counted).
  int BuildCount() const { return buildCount_; }
  uint64_t LayoutHash() const { return layoutHash_; }
  // Forgets the meshes of other layouts (the current one stays in use).
  void ClearCache();

  // Builds the mesh of a box `size` (x, z metres) round `center` from the
  // sources and chosen colliders as they are now, in tiles on worker
  // threads. The mesh replaces the one in use at the frame `regionApplyFrames`
  // from now (see waitForRegions); agents without a mesh wait for it. A new
  // request replaces one still pending. Returns the frame it applies at.
  int64_t RequestRegionBuild(Vector3 center, Vector2 size);
  bool RegionPending() const { return region_ != nullptr; }
  // Waits for the pending region and applies it at once (benchmarks, tests);
  // false when there was none or it built no mesh.
  bool FinishRegionBuild();
  const NavRegionStats& LastRegionStats() const { return regionStats_; }

  // Nearest point on the mesh within `maxDistance` of `point`.
  bool SamplePosition(Vector3 point, float maxDistance, Vector3* hit) const;
  // Corners of the path between two points (each snapped to the mesh).
  NavPathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>* corners) const;

  // Detour's own objects, for benchmarks and debugging.
  dtNavMesh* DetourMesh() const;
  dtNavMeshQuery* DetourQuery() const { return query_; }
  dtCrowd* Crowd() const { return crowd_; }
  int AgentCount() const { return static_cast<int>(agents_.size()); }

  void OnStage(Stage stage) override;
  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;

  struct Built;  // a Detour mesh as built (cached per layout)
  struct RegionJob;  // a region build on its worker threads

 private:
  friend class NavAgent;
  void AddAgent(NavAgent* a);
  void RemoveAgent(NavAgent* a);
  void PlaceAgent(NavAgent* a);
  void UnplaceAgent(NavAgent* a);
  void ResetCrowd();
  // Takes the query and crowd to mesh_ and places the agents; false (and no mesh) on failure.
  bool StartOnMesh();
  void DropMesh();
  // The sources' and chosen colliders' triangles, as they are now.
  navbuild::Geometry CollectGeometry() const;
  // Applies the pending region if its frame has come (waiting for it when asked to).
  void ApplyRegionIfDue();
  bool ApplyRegion();
  void UpdateAgents(float dt);
  // The debug view: each moving agent's corners ahead and its destination.
  void DrawAgentPaths() const;
  bool FindNearest(Vector3 p, Vector3 extents, uint32_t* ref, Vector3* onMesh) const;

  std::unordered_map<uint64_t, std::shared_ptr<Built>> cache_;
  std::vector<uint64_t> cacheOrder_;
  std::shared_ptr<Built> mesh_;
  uint64_t layoutHash_ = 0;
  int buildCount_ = 0;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<NavAgent*> agents_;
  std::unique_ptr<RegionJob> region_;
  NavRegionStats regionStats_;
};

}  // namespace bl
