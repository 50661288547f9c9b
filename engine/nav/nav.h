// engine/nav: navigation meshes and agents on Recast/Detour.
//
//   NavMeshSource  input geometry on a scene object: a box or a triangle
//                  list, walkable (floors, ramps) or an obstacle (walls,
//                  crates). Static colliders on the layers the settings
//                  choose (walkableLayers, obstacleLayers) count as sources
//                  too, so a builder need not add both.
//   Navigation     the module: builds one mesh from the active sources when
//                  a scene has loaded (agent radius, height, climb, slope as
//                  settings), logs the build time, keeps built meshes per
//                  layout (hash of geometry + settings) so a reload reuses
//                  them; RequestRegionBuild builds a box of a level that
//                  appears later in Detour tiles on worker threads and swaps
//                  it in at a fixed frame; SamplePosition and CalculatePath
//                  queries; runs the Detour crowd that moves every agent and,
//                  with the debug view on, draws their paths.
//   NavAgent       a component that walks its object along a path on the
//                  mesh: destination (off the mesh: the nearest reachable
//                  point), speed, acceleration, angular speed, stopping
//                  distance, auto-braking, stopped flag, velocity, steering
//                  target, remaining distance, path pending.
//
// Agents move after the frame's scripts and routines (the navigation stage), so
// a destination set in OnFrame is followed in the same frame and animators
// see the new velocity. Add the module with rt.AddModule<bl::Navigation>().
#pragma once

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation.h"
