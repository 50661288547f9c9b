/*
 * Builds one Detour tile from world-space triangles. BuildTile turns the settings into cell units,
 * picks the triangles that touch the box, runs them through Recast's stages and packs the result;
 * SnapToSurface then edits the packed bytes in place, using the same triangles. Each stage reads
 * what the one before it made, so their order is fixed. A failure sets the error text and returns
 * false, and the caller owns the data of a successful build.
 */
#include "engine/nav/nav_build.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bl::navbuild {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
// Frees Recast's objects with their own free functions on every early return in BuildTile.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

// Height of triangle a, b, c at (x, z), when (x, z) lies on it seen from above.
bool HeightOn(const float* a, const float* b, const float* c, float x, float z, float* y) {
  // Solves for the point as a + u * e0 + w * e1 in the xz plane. Dividing by d, the signed double
  // area, makes the winding irrelevant. For a = (0,0,0), b = (2,0,0), c = (0,2,2) and the point x
  // = 0.5, z = 1: d = 4, u = 0.25, w = 0.5, so y = 1.
  const float e0x = b[0] - a[0], e0z = b[2] - a[2], e1x = c[0] - a[0], e1z = c[2] - a[2];
  const float d = e0x * e1z - e0z * e1x;
  if (std::fabs(d) < 1e-8f) return false;  // a wall
  const float px = x - a[0], pz = z - a[2];
  const float u = (px * e1z - pz * e1x) / d, w = (e0x * pz - e0z * px) / d;
  // Slack for rounding, so a vertex on an edge shared by two triangles is not missed by both.
  constexpr float kEdge = 1e-4f;
  if (u < -kEdge || w < -kEdge || u + w > 1 + kEdge) return false;
  *y = a[1] + u * (b[1] - a[1]) + w * (c[1] - a[1]);
  return true;
}

// Recast's heights are voxel tops: the surface rounded up to the next cell,
// and the detail mesh a cell above that. Agents stand where the tile says, so
// a soldier would hover up to two cells over the floor. Put every tile and
// detail vertex back on the surface it was voxelised from (the highest one
// a little below it: a low obstacle's top counts too), and lower the
// bounding boxes to match.
void SnapToSurface(const float* v, const std::vector<int>& tris, const rcConfig& cfg, unsigned char* data) {
  // Triangles bucketed on a coarse grid over the tile, so each vertex tests a few.
  constexpr float kBucket = 2.0f;
  const int gw = std::max(1, static_cast<int>(std::ceil((cfg.bmax[0] - cfg.bmin[0]) / kBucket)));
  const int gh = std::max(1, static_cast<int>(std::ceil((cfg.bmax[2] - cfg.bmin[2]) / kBucket)));
  auto cellOf = [&](float x, float z, int* cx, int* cz) {
    *cx = std::clamp(static_cast<int>((x - cfg.bmin[0]) / kBucket), 0, gw - 1);
    *cz = std::clamp(static_cast<int>((z - cfg.bmin[2]) / kBucket), 0, gh - 1);
  };
  std::vector<std::vector<int>> buckets(static_cast<size_t>(gw) * gh);
  for (size_t t = 0; t * 3 < tris.size(); ++t) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* p = v + tris[t * 3 + k] * 3;
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    // A triangle goes into every bucket its xz rectangle overlaps. Parts outside the tile are
    // clamped into the edge buckets, just as lookups are, so a vertex needs to search only one
    // bucket.
    int x0, z0, x1, z1;
    cellOf(lo[0], lo[1], &x0, &z0);
    cellOf(hi[0], hi[1], &x1, &z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z) * gw + x].push_back(static_cast<int>(t));
  }
  // How far above its surface a vertex may sit: two cells, and what a walkable slope climbs across one.
  const float slope = std::tan(std::clamp(cfg.walkableSlopeAngle, 0.0f, 60.0f) * (3.14159265f / 180.0f));
  // With ch = 0.2, cs = 0.3 and a 45 degree slope this is 0.4 + 0.3 = 0.7, and `above` is 0.05: a
  // vertex at y = 1 accepts surfaces from 0.3 to 1.05. The limit keeps it from dropping to a floor
  // further down.
  const float below = 2 * cfg.ch + cfg.cs * slope;
  const float above = 0.25f * cfg.ch;
  auto snap = [&](float* p) {
    int cx, cz;
    cellOf(p[0], p[2], &cx, &cz);
    bool found = false;
    float best = 0;
    for (int t : buckets[static_cast<size_t>(cz) * gw + cx]) {
      float y;
      if (!HeightOn(v + tris[t * 3] * 3, v + tris[t * 3 + 1] * 3, v + tris[t * 3 + 2] * 3, p[0], p[2], &y)) continue;
      if (y > p[1] + above || y < p[1] - below || (found && y <= best)) continue;
      best = y;
      found = true;
    }
    // With no surface in range the vertex keeps Recast's height.
    if (found) p[1] = best;
  };

  // The tile's layout, as Detour reads it.
  auto* header = reinterpret_cast<dtMeshHeader*>(data);
  // Each block is skipped by its size rounded up to 4 bytes, in the order dtCreateNavMeshData
  // writes them. A wrong size or order here would make the writes below land in other data.
  unsigned char* at = data + dtAlign4(sizeof(dtMeshHeader));
  auto* verts = reinterpret_cast<float*>(at);
  at += dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->vertCount);
  at += dtAlign4(static_cast<int>(sizeof(dtPoly)) * header->polyCount);
  at += dtAlign4(static_cast<int>(sizeof(dtLink)) * header->maxLinkCount);
  at += dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * header->detailMeshCount);
  auto* detailVerts = reinterpret_cast<float*>(at);
  at += dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->detailVertCount);
  at += dtAlign4(4 * header->detailTriCount);
  auto* nodes = reinterpret_cast<dtBVNode*>(at);
  for (int i = 0; i < header->vertCount; ++i) snap(verts + i * 3);
  // Detail vertices are stored apart from the polygon corners, so both lists need snapping.
  for (int i = 0; i < header->detailVertCount; ++i) snap(detailVerts + i * 3);
  // Node bounds are quantised integers, so the largest drop is converted and rounded up: 0.7 m at
  // a factor of 1 / 0.3 gives 3 steps. The clamp at 0 below keeps the unsigned value from
  // wrapping.
  const int lower = static_cast<int>(std::ceil(below * header->bvQuantFactor));
  for (int i = 0; i < header->bvNodeCount; ++i)
    nodes[i].bmin[1] = static_cast<unsigned short>(std::max(0, static_cast<int>(nodes[i].bmin[1]) - lower));
}

}  // namespace

// Leaves min and max untouched when it returns false.
bool Geometry::Bounds(Vector3* min, Vector3* max) const {
  if (verts.size() < 3) return false;
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), &min->x, &max->x);
  return true;
}

void FreeTile(TileData& t) {
  dtFree(t.data);
  // Clearing the pointer keeps a second call from freeing the same block again.
  t = {};
}

// Recast's pipeline: voxelise, filter, erode by the agent radius, partition
// into regions, trace contours, build polygons and height detail, pack.
bool BuildTile(const Geometry& g, const NavSettings& s, const TileBox& box, TileData* out, std::string* error) {
  *out = {};
  rcContext ctx(false);
  rcConfig cfg{};
  // The lower limit keeps the divisions by cs and ch below finite.
  cfg.cs = std::max(0.01f, s.cellSize);
  cfg.ch = std::max(0.01f, s.cellHeight);
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the grid never grants the agent more than
  // its settings. A height of 1.9 at ch = 0.2 needs 10 cells; a climb of 0.5 allows 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Counted in cells: 12 m at cs = 0.25 is 48.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells too: isolated regions under 64 are dropped, and those under 400 are merged
  // into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.borderSize = std::max(0, box.borderCells);
  // Only x and z grow. Five border cells of 0.3 m widen the box by 1.5 m on each side.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = box.min.x - border;
  cfg.bmin[1] = box.min.y;
  cfg.bmin[2] = box.min.z - border;
  cfg.bmax[0] = box.max.x + border;
  cfg.bmax[1] = box.max.y;
  cfg.bmax[2] = box.max.z + border;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits, since two large int sides could overflow before the
  // comparison. A grid of 4000 by 4000 still passes.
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
    // Compares bounding rectangles in xz, so a triangle that only touches the box is kept, border
    // included.
    if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
    tris.insert(tris.end(), idx, idx + 3);
    unsigned char area = RC_NULL_AREA;
    // Relies on walkable triangles coming first in the list. Obstacles and slopes that are too
    // steep keep RC_NULL_AREA: they are still rasterised and block the way, but cannot be stood
    // on.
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
  // Runs first because it can make spans walkable again, such as a kerb within climbing height;
  // the next two then take away ledges and places too low to stand in.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    *error = "building the compact height field failed";
    return false;
  }
  // The compact field replaces it, so its memory is released before the later stages allocate
  // theirs.
  solid.reset();
  // Eroding first keeps the agent's centre a radius away from walls. The distance field must exist
  // before regions are built from it.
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
  // Detour's polygons index vertices with 16 bits.
  if (pmesh->nverts >= 0xffff) {
    *error = "too many vertices for one tile";
    return false;
  }
  // Recast leaves the flags at zero, and a Detour query filter rejects a polygon that shares no
  // flag with it.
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
  // These three are in metres, unlike their namesakes in cfg, which count cells.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = box.tileX;
  // Detour's tile y is the second grid axis, which runs along world z.
  params.tileY = box.tileZ;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds, so they are the tile's own box.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out->data, &out->size)) {
    *error = "packing the Detour data failed";
    return false;
  }
  // Gets the filtered triangles, obstacles included, and must run while the tile is still a plain
  // block that no mesh has taken.
  SnapToSurface(v, tris, cfg, out->data);
  out->polygons = pmesh->npolys;
  return true;
}

}  // namespace bl::navbuild
