// The five stretches of city of "Game_Play": each level's road ring,
// buildings, props, fail volumes, stop zones, obstacles, traffic, police car
// and criminal cars, built under its own root.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/scenes/getaway_meshes.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace content {

struct ChaseLevelObjects {
  bl::GameObject* root = nullptr;          // Levels_[L]
  bl::GameObject* policeCar = nullptr;     // Players_Game[L]
  bl::GameObject* brakeLights = nullptr;   // Break_Lights22[L]
  bl::GameObject* traffic = nullptr;       // Traffic_Lev[L]
  bl::GameObject* criminal = nullptr;      // Eneny_Cars[L]
  bl::GameObject* enemyMarker = nullptr;   // Pos_EnMy_Car[L]
  bl::GameObject* doorSpot = nullptr;      // where the officer gets in
  bl::Vector3 officerStart;
  bl::Quaternion officerFacing;
  // Level 3's second criminal car (Others_[15]).
  bl::GameObject* secondCriminal = nullptr;
  // The level's getaway car (not a bike), its paint and where it sets off,
  // for the intro to show.
  bl::GameObject* getawayCar = nullptr;
  bl::Color getawayPaint;
  GetawayShape getawayShape = GetawayShape::WingedSaloon;
  bl::Vector3 getawayStart;
  // Level-specific entries of Others_, by index.
  std::vector<std::pair<int, bl::GameObject*>> others;
  // Corners of the road ring, for the intro shots.
  float halfW = 0, halfD = 0;
  // Centre lines of the level's streets (the ring and the dead end), and
  // their width, for the minimap.
  std::vector<std::pair<bl::Vector3, bl::Vector3>> streets;
  float streetWidth = 0;
};

// Builds level `level` (0..4). Criminal cars of levels 0 and 2..4 start
// inactive, as the level's scripts bring them out.
ChaseLevelObjects BuildChaseLevel(int level);

}  // namespace content
