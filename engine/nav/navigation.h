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

 private:
  friend class NavAgent;
  void AddAgent(NavAgent* a);
  void RemoveAgent(NavAgent* a);
  void PlaceAgent(NavAgent* a);
  void UnplaceAgent(NavAgent* a);
  void ResetCrowd();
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
};

}  // namespace bl
