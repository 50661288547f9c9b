// FootstepSounds: one step clip for the surface under the feet.
//
// PlayFootstepSound is called by the walk and run clips' "PlayFootstepSound"
// events (the component registers itself with the animator on or below its
// object). Each call:
//   1. does nothing while the cool-down runs (canPlaySound false);
//   2. starts the cool-down: canPlaySound false until 0.15 s of scaled time
//      have run out, so steps are at least 0.15 s apart;
//   3. casts a ray from one unit above the object (its own up) straight down,
//      1.3 long, against footstepLayers; no hit, no step;
//   4. a hit object with a renderer sounds by its material's main texture
//      (pitch 0.9..1.0); one without a renderer but with a terrain sounds by
//      the dominant layer of the active terrain's alpha map at the hit point
//      (pitch 0.9..1.1).
// Matching walks the table's groups in order and, within each, its textures
// in order; the first group holding the texture picks one of its clips at
// random. An empty table, or a group met with no clips, ends the search
// silently, as does no match.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/shooter/player/footsetp_data.h"

namespace bl {
class AudioSource;
class MeshRenderer;
class Terrain;
struct Texture;
}  // namespace bl

namespace Brassfire {

class FootstepSounds : public bl::Component {
 public:
  static constexpr float kCoolDown = 0.15f;
  static constexpr float kRayLength = 1.3f;

  uint32_t footstepLayers = 1;  // the first layer only
  bl::AudioSource* audioSource = nullptr;
  std::shared_ptr<const FootsetpData> footsetpData;
  bool canPlaySound = true;

  void OnCreate() override;
  void OnDestroy() override;

  void PlayFootstepSound();

  // The active terrain's layer weights at a point, and the heaviest layer
  // (ties and all-zero weights keep the lower index); no terrain: none, 0.
  static std::vector<float> GetTextureMix(bl::Vector3 worldPos);
  static int GetTerrainTexture(bl::Vector3 worldPos);

 private:
  bl::Routine ElapseTime();
  void PlayMeshSound(const bl::MeshRenderer& meshRenderer);
  void PlayTerrainSound(const bl::Terrain& terrain, bl::Vector3 hitPoint);
  // The clip of the first group holding `texture`; "" for none.
  std::string PickClip(const bl::Texture* texture);
  void PlaySound(bl::AudioSource* audioS, const std::string& clip, bool randomizePitch, float randomPitchMin,
                 float randomPitchMax);

  // Steps draw from a generator of their own: how a man walks never moves
  // the run's numbers that the fight draws from.
  bl::RandomStream random_{0x5f3759dfu};
};

}  // namespace Brassfire
