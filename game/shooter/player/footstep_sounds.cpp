/*
 * Turns a step event of the animation into one sound: a ray finds the surface, the surface gives a
 * texture, the texture gives a clip, and the clip goes to the audio source. An empty clip name
 * means silence, from PickClip to both of its callers. Steps share the canPlaySound flag and the
 * random generator, which is drawn first for the clip and then for the pitch.
 */
#include "game/shooter/player/footstep_sounds.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/textures.h"
#include "engine/terrain/terrain.h"

namespace Brassfire {

using bl::Vector3;

void FootstepSounds::OnCreate() {
  if (auto* animator = gameObject->GetComponentInChildren<bl::Animator>(true))
    animator->RegisterEvent("PlayFootstepSound", [this] { PlayFootstepSound(); }, this);
}

// The registered lambda holds this, so it must be taken off the animator before the component
// goes.
void FootstepSounds::OnDestroy() {
  if (auto* animator = gameObject->GetComponentInChildren<bl::Animator>(true)) animator->UnregisterEvents(this);
}

void FootstepSounds::PlayFootstepSound() {
  // 1., 2.
  if (!canPlaySound) return;
  // Starts before the ray is cast, so a step that finds no ground or no clip uses up the cool-down
  // too.
  StartRoutine(ElapseTime());
  // 3.
  bl::RaycastHit hit;
  if (!bl::Physics::Raycast(transform->Position() + transform->Up(), Vector3::Down(), &hit, kRayLength,
                            footstepLayers))
    return;
  // 4.
  if (auto* renderer = hit.gameObject->GetComponent<bl::MeshRenderer>())
    PlayMeshSound(*renderer);
  else if (auto* terrain = hit.gameObject->GetComponent<bl::Terrain>())
    PlayTerrainSound(*terrain, hit.point);
}

bl::Routine FootstepSounds::ElapseTime() {
  canPlaySound = false;
  float remaining = kCoolDown;
  // With frames of 0.1 s, remaining goes 0.15, 0.05, -0.05; the loop ends one frame after the
  // second subtraction.
  while (remaining >= 0) {
    remaining -= bl::Time::DeltaTime();
    co_await bl::NextFrame();
  }
  canPlaySound = true;
}

std::string FootstepSounds::PickClip(const bl::Texture* texture) {
  if (!footsetpData || !texture) return {};
  for (const TextureType& type : footsetpData->textureTypes) {
    if (type.footstepSounds.empty()) return {};
    // With three clips a draw of 0.5 gives 1.5, cut to index 1; a draw of exactly 1 would give 3,
    // so the index is capped at 2.
    for (const bl::Texture* t : type.textures)
      if (t == texture)
        return type.footstepSounds[std::min(static_cast<size_t>(random_.Value() * static_cast<float>(type.footstepSounds.size())),
                                            type.footstepSounds.size() - 1)];
  }
  return {};
}

void FootstepSounds::PlayMeshSound(const bl::MeshRenderer& meshRenderer) {
  std::string clip = PickClip(meshRenderer.MainTexture());
  if (clip.empty()) return;
  if (bl::Trace::Enabled()) bl::Trace::Emit("footstep", {{"clip", clip}, {"on", "mesh"}});
  PlaySound(audioSource, clip, true, 0.9f, 1.0f);
}

void FootstepSounds::PlayTerrainSound(const bl::Terrain& terrain, Vector3 hitPoint) {
  int layer = GetTerrainTexture(hitPoint);
  // The layer number comes from the active terrain but the texture list from the terrain that was
  // hit, so the number is checked against that list.
  if (layer >= static_cast<int>(terrain.layerTextures.size())) return;
  std::string clip = PickClip(bl::Textures::Find(terrain.layerTextures[static_cast<size_t>(layer)]));
  if (clip.empty()) return;
  if (bl::Trace::Enabled())
    bl::Trace::Emit("footstep", {{"clip", clip}, {"on", "terrain"}, {"layer", layer}});
  PlaySound(audioSource, clip, true, 0.9f, 1.1f);
}

std::vector<float> FootstepSounds::GetTextureMix(Vector3 worldPos) {
  const bl::Terrain* terrain = bl::Terrain::Active();
  return terrain ? terrain->WeightsAt(worldPos) : std::vector<float>{};
}

int FootstepSounds::GetTerrainTexture(Vector3 worldPos) {
  const bl::Terrain* terrain = bl::Terrain::Active();
  return terrain ? terrain->DominantLayerAt(worldPos) : 0;
}

void FootstepSounds::PlaySound(bl::AudioSource* audioS, const std::string& clip, bool randomizePitch,
                               float randomPitchMin, float randomPitchMax) {
  if (!audioS) return;
  audioS->SetClip(clip);
  if (randomizePitch) audioS->pitch = randomPitchMin + random_.Value() * (randomPitchMax - randomPitchMin);
  audioS->Play();
}

}  // namespace Brassfire
