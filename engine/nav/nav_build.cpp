#include "engine/nav/nav_build.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace bl::navbuild {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

}  // namespace

bool Geometry::Bounds(Vector3* min, Vector3* max) const {
  if (verts.size() < 3) return false;
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), &min->x, &max->x);
  return true;
}

void FreeTile(TileData& t) {
  dtFree(t.data);
  t = {};
}

// Recast's pipeline: voxelise, filter, erode by the agent radius, partition
// into regions, trace contours, build polygons and height detail, pack.
bool BuildTile(const Geometry& g, const NavSettings& s, const TileBox& box, TileData* out, std::string* error) {
  *out = {};
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = std::max(0.01f, s.cellSize);
  cfg.ch = std::max(0.01f, s.cellHeight);
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.borderSize = std::max(0, box.borderCells);
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = box.min.x - border;
  cfg.bmin[1] = box.min.y;
  cfg.bmin[2] = box.min.z - border;
  cfg.bmax[0] = box.max.x + border;
  cfg.bmax[1] = box.max.y;
  cfg.bmax[2] = box.max.z + border;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<int64_t>(cfg.width) * cfg.height > 16'000'000) {
    *error = "the level is too large for the cell size";
    return false;
  }

  // The triangles that reach into this box (all of them for a whole-level build).
  const int nv = static_cast<int>(g.verts.size() / 3);
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(g.tris.size());
  const float* v = g.verts.data();
  for (int t = 0; t < g.TriangleCount(); ++t) {
    const int* idx = &g.tris[static_cast<size_t>(t) * 3];
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* p = v + idx[k] * 3;
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), idx, idx + 3);
    unsigned char area = RC_NULL_AREA;
    if (t < g.walkableTris) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, v, nv, idx, 1, &area);
    areas.push_back(area);
  }
  const int nt = static_cast<int>(areas.size());
  if (nt == 0) {
    *error = "no geometry reaches here";
    return false;
  }

  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    *error = "out of memory for the height field";
    return false;
  }
  if (!rcRasterizeTriangles(&ctx, v, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
    *error = "rasterising the geometry failed";
    return false;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    *error = "building the compact height field failed";
    return false;
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    *error = "partitioning the walkable area failed";
    return false;
  }
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    *error = "tracing contours failed";
    return false;
  }
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    *error = "building polygons failed";
    return false;
  }
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    *error = "building the height detail failed";
    return false;
  }
  if (pmesh->npolys == 0) {
    *error = "no walkable area is left once the agent's size is taken off";
    return false;
  }
  if (pmesh->nverts >= 0xffff) {
    *error = "too many vertices for one tile";
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = box.tileX;
  params.tileY = box.tileZ;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out->data, &out->size)) {
    *error = "packing the Detour data failed";
    return false;
  }
  out->polygons = pmesh->npolys;
  return true;
}

}  // namespace bl::navbuild
