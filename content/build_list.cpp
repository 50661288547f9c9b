/*
 * Pairs each scene's name with the function that builds it, and keeps the debug switch and the
 * media registration that go with a run's start.
 */
#include "content/build_list.h"

#include "content/kit/shooter_media.h"
#include "content/kit/textures_kit.h"
#include "content/scenes/scenes.h"

namespace content {

namespace {
bool debugControls = false;
}  // namespace

void SetDebugControls(bool on) { debugControls = on; }
bool DebugControls() { return debugControls; }

// Makes a new list on each call; the entries only refer to the builders, so asking for it builds
// no scene.
std::vector<bl::SceneEntry> BuildList() {
  return {
      {"Init", BuildInit},
      {"SP0", BuildSP0},
      {"SP1", BuildSP1},
      {"PP", BuildPP},
      {"Main", BuildMain},
      {"Modes_Selection", BuildModesSelection},
      {"Game_Play", BuildGamePlay},
      {"Game_Play_P_Parking", BuildGamePlayParking},
      {"Range_1", BuildRange1},
      {"Shooter_Menu", BuildShooterMenu},
      {"Range_2", BuildRange2},
  };
}

void RegisterMedia() {
  kit::RegisterGameTextures();
  kit::RegisterShooterMedia();
}

}  // namespace content
