// Region builds: a box of the level built in Detour tiles on worker threads
// while the game runs, and swapped in on the main thread at a fixed frame.
//
//   1. The request (main thread) copies the geometry as it is now and works
//      out the frame the mesh applies at.
//   2. A build thread starts workers that take tiles one by one (each tile
//      is Recast's pipeline over the triangles reaching into it, with a
//      border so neighbours meet edge to edge), then puts the tiles into
//      one Detour mesh.
//   3. At the apply frame the main thread takes the mesh (waiting for the
//      workers when the settings ask it to), starts the query and crowd on
//      it and places the agents, which then set off on the paths they were
//      given before.
#include <recastnavigation/DetourNavMesh.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/core/log.h"
#include "engine/nav/nav_build.h"
#include "engine/nav/navigation.h"

namespace bl {

namespace {

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int BitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

}  // namespace

void Navigation::RegionJob::Run() {
  double cpu0 = ThreadCpuMs();
  const float tileWidth = static_cast<float>(std::max(8, settings.tileCells)) * std::max(0.01f, settings.cellSize);
  const int tilesX = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / tileWidth)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / tileWidth)));
  const int count = tilesX * tilesZ;
  const int tileBits = BitsFor(count);
  if (tileBits > 14) {
    error = "the region has too many tiles for its size; use larger tiles";
    done = true;
    return;
  }
  // One core stays the main thread's, so the frame goes on at its pace.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  int threads = settings.regionThreads > 0 ? settings.regionThreads : std::clamp(cores - 1, 1, 4);
  threads = std::clamp(threads, 1, count);
  const int border = static_cast<int>(std::ceil(settings.agentRadius / std::max(0.01f, settings.cellSize))) + 3;

  std::vector<navbuild::TileData> tiles(static_cast<size_t>(count));
  std::vector<double> cpu(static_cast<size_t>(threads), 0);
  std::atomic<int> next{0};
  auto work = [&](int worker) {
    // Below the main thread: on a busy machine the frame comes first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
    double start = ThreadCpuMs();
    std::string why;
    for (int i = next++; i < count && !cancel; i = next++) {
      navbuild::TileBox box;
      box.tileX = i % tilesX;
      box.tileZ = i / tilesX;
      box.min = {min.x + static_cast<float>(box.tileX) * tileWidth, min.y, min.z + static_cast<float>(box.tileZ) * tileWidth};
      box.max = {box.min.x + tileWidth, max.y, box.min.z + tileWidth};
      box.borderCells = border;
      navbuild::BuildTile(geometry, settings, box, &tiles[static_cast<size_t>(i)], &why);  // empty tiles stay empty
    }
    cpu[static_cast<size_t>(worker)] = ThreadCpuMs() - start;
  };
  std::vector<std::thread> workers;
  for (int w = 1; w < threads; ++w) workers.emplace_back(work, w);
  work(0);
  for (std::thread& t : workers) t.join();

  auto mesh = std::make_shared<Built>();
  mesh->mesh = dtAllocNavMesh();
  dtNavMeshParams params{};
  params.orig[0] = min.x;
  params.orig[1] = min.y;
  params.orig[2] = min.z;
  params.tileWidth = params.tileHeight = tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  bool ok = mesh->mesh && dtStatusSucceed(mesh->mesh->init(&params)) && !cancel;
  int used = 0;
  for (navbuild::TileData& t : tiles) {
    if (!t.data) continue;
    if (ok && t.polygons <= params.maxPolys &&
        dtStatusSucceed(mesh->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      mesh->polygons += t.polygons;
      ++used;
      t = {};  // the mesh owns it now
    } else {
      navbuild::FreeTile(t);
    }
  }
  if (!ok)
    error = cancel ? "cancelled" : "starting the Detour mesh failed";
  else if (used == 0)
    error = "no walkable area in the region";
  else
    built = std::move(mesh);
  stats.threads = threads;
  stats.tiles = used;
  stats.polygons = built ? built->polygons : 0;
  for (double c : cpu) stats.cpuMs += c;
  stats.cpuMs += ThreadCpuMs() - cpu0 - cpu[0];  // the build thread's own share beside its tiles
  done = true;
}

int64_t Navigation::RequestRegionBuild(Vector3 center, Vector2 size) {
  region_.reset();  // a newer request wins
  const Runtime& rt = Runtime::Current();
  auto job = std::make_unique<RegionJob>();
  job->requested = std::chrono::steady_clock::now();
  job->settings = settings;
  job->geometry = CollectGeometry();
  job->applyFrame = rt.time.frameCount + std::max(0, settings.regionApplyFrames);
  Vector3 gmin, gmax;
  float hx = std::fabs(size.x) * 0.5f, hz = std::fabs(size.y) * 0.5f;
  if (!std::isfinite(hx) || !std::isfinite(hz) || hx <= 0 || hz <= 0) {
    job->error = "the region has no size";
    job->done = true;
  } else if (job->geometry.walkableTris == 0 || !job->geometry.Bounds(&gmin, &gmax)) {
    job->error = "no walkable sources";
    job->done = true;
  } else {
    job->min = {center.x - hx, gmin.y, center.z - hz};
    job->max = {center.x + hx, gmax.y, center.z + hz};
    job->thread = std::thread([j = job.get()] { j->Run(); });
  }
  region_ = std::move(job);
  return region_->applyFrame;
}

bool Navigation::FinishRegionBuild() {
  if (!region_) return false;
  region_->Wait();
  return ApplyRegion();
}

void Navigation::ApplyRegionIfDue() {
  if (!region_ || Runtime::Current().time.frameCount < region_->applyFrame) return;
  if (!region_->done && !settings.waitForRegions) return;  // the window takes it when it is ready
  region_->Wait();
  ApplyRegion();
}

bool Navigation::ApplyRegion() {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<RegionJob> job = std::move(region_);
  job->Wait();
  Clock::time_point start = Clock::now();
  regionStats_ = job->stats;
  if (!job->built) {
    Log::Error("Navigation region build failed: " + job->error);
    return false;
  }
  DropMesh();
  mesh_ = job->built;
  bool started = StartOnMesh();
  Clock::time_point end = Clock::now();
  regionStats_.applyMs = std::chrono::duration<double, std::milli>(end - start).count();
  regionStats_.wallMs = std::chrono::duration<double, std::milli>(end - job->requested).count();
  if (!started) return false;
  char line[160];
  std::snprintf(line, sizeof line, "Navigation region ready: %d polygons in %d tiles", mesh_->polygons,
                regionStats_.tiles);
  Log::Info(line);
  return true;
}

}  // namespace bl
