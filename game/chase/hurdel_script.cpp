/*
 * Starts a timed routine for each contact with a Player-tagged object, which plays a sound and
 * swaps the mesh's material back and forth.
 */
#include "game/chase/hurdel_script.h"

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/app/switches.h"
#include "game/chase/game_play.h"
#include "game/framework/store_keys.h"

void Hurdel_Script::OnContactEnter(const bl::Contact& contact) {
  if (contact.gameObject && contact.gameObject->CompareTag(Tags::Player)) StartRoutine(Blink());
}

bl::Routine Hurdel_Script::Blink() {
  app_flow::Play(Alert_Sound);
  auto* mesh = GetComponent<bl::MeshRenderer>();
  // Without a mesh the swaps do nothing, but the sound and the waits still run.
  auto set = [mesh](const bl::Material& m) {
    if (mesh) mesh->SetMaterial(m);
  };
  for (int i = 0; i < 5; ++i) {
    set(i % 2 == 0 ? Mat_Cahng : Mat_Default);
    co_await bl::Seconds(0.3);
  }
  set(Mat_Default);
}
