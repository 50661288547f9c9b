/*
 * Turns the car into a wreck at most once: a flag guards the sequence, and each effect is skipped
 * when its pointer is not set.
 */
#include "game/shooter/vehicles/vehicle_hp.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/fx/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "game/shooter/vehicles/wheel_drive.h"

namespace Brassfire {

void VehicleHP::Explode() {
  if (WasExplode) return;
  WasExplode = true;
  if (auto* drive = GetComponent<WheelDrive>()) drive->Brake();
  if (explosionParticle) explosionParticle->Play();
  if (explosionSound) explosionSound->Play();
  if (burntLook) burntLook->SetActive(true);
  for (bl::MeshRenderer* part : burntParts) {
    if (!part) continue;
    // Recolours a local copy and hands it back, so the part's other material settings are kept.
    bl::Material burnt = part->GetMaterial();
    burnt.color = burntColor;
    part->SetMaterial(burnt);
  }
  bl::Trace::Emit("vehicle", {{"on", "explode"}, {"name", gameObject->name}});
}

}  // namespace Brassfire
