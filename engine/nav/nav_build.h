// The Recast pipeline shared by whole-level and tiled region builds
// (internal to engine/nav). Pure functions of their input: safe on worker
// threads, one tile per call.
#pragma once

#include <recastnavigation/DetourNavMesh.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/math/math.h"
#include "engine/nav/navigation.h"

namespace bl {

// A Detour mesh as built: one tile for a whole level, many for a region.
struct Navigation::Built {
  dtNavMesh* mesh = nullptr;
  int polygons = 0;
  ~Built() { dtFreeNavMesh(mesh); }
};

}  // namespace bl

namespace bl::navbuild {

constexpr unsigned short kWalkFlag = 1;

// World-space triangles: the walkable ones first, obstacles after.
struct Geometry {
  std::vector<float> verts;  // x, y, z
  std::vector<int> tris;
  int walkableTris = 0;
  int sources = 0;
  int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
  // Bounds of every vertex; false when there are none.
  bool Bounds(Vector3* min, Vector3* max) const;
};

// One Detour tile's data (owned by the caller until a mesh takes it).
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

// The cell box of one build: x and z from `min` to `max` (metres), y from
// the geometry. `border` cells round it are built and cut again, so
// neighbouring tiles meet edge to edge.
struct TileBox {
  Vector3 min, max;
  int tileX = 0, tileZ = 0;
  int borderCells = 0;
};

// Builds one tile from the triangles that reach into it. False with `error`
// when nothing walkable is left (data stays null) or a step fails.
bool BuildTile(const Geometry& g, const NavSettings& s, const TileBox& box, TileData* out, std::string* error);

// Frees data no mesh took.
void FreeTile(TileData& t);

}  // namespace bl::navbuild

namespace bl {

// A region build: what it was given on the main thread, its threads, and
// what they made (read once `done` is set).
struct Navigation::RegionJob {
  navbuild::Geometry geometry;
  NavSettings settings;
  Vector3 min, max;
  int64_t applyFrame = 0;
  std::chrono::steady_clock::time_point requested;
  std::atomic<bool> done{false}, cancel{false};
  std::shared_ptr<Built> built;
  std::string error;
  NavRegionStats stats;
  std::thread thread;

  ~RegionJob() {
    cancel = true;
    Wait();
  }
  void Wait() {
    if (thread.joinable()) thread.join();
  }
  // The build thread's work (nav_region.cpp).
  void Run();
};

}  // namespace bl
