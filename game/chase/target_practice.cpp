/*
 * Turns a press into a ray from the camera, finds which listed target it struck and records the
 * kill on the level controller. `down_` remembers fallen targets, so each counts once, whether it
 * comes through ShootAt or straight through Hit.
 */
#include "game/chase/target_practice.h"

#include <algorithm>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/app/level_selection.h"
#include "game/chase/game_play.h"

void TargetPractice::OnPointerDown(const bl::PointerEvent& e) { ShootAt(e.position); }

// Climbs from the struck object through its parents, so a hit on a child part finds the listed
// target.
bl::GameObject* TargetPractice::TargetOf(bl::GameObject* o) const {
  for (bl::Transform* t = o ? &o->transform : nullptr; t; t = t->Parent())
    for (const auto& target : targets)
      if (target.Get() == t->gameObject) return t->gameObject;
  return nullptr;
}

bool TargetPractice::ShootAt(bl::Vector2 screen) {
  if (!camera || !camera->IsActiveAndEnabled()) return false;
  bl::Ray ray = camera->ScreenPointToRay(screen);
  bl::RaycastHit hit;
  // One hit is examined, so an object in front shields the target behind it.
  if (!bl::Physics::Raycast(ray.origin, ray.direction, &hit, camera->farClip)) return false;
  bl::GameObject* target = TargetOf(hit.gameObject);
  if (!target || std::find(down_.begin(), down_.end(), target) != down_.end()) return false;
  Hit(target);
  return true;
}

void TargetPractice::Hit(bl::GameObject* target) {
  if (!target || std::find(down_.begin(), down_.end(), target) != down_.end()) return;
  down_.push_back(target);
  // Down on its back, out of the line of fire.
  target->transform.SetLocalRotation(target->transform.LocalRotation() * bl::Quaternion::Euler(-85, 0, 0));
  if (auto* c = target->GetComponent<bl::Collider>()) c->SetEnabled(false);

  // The kill counts as a soldier's bullet death does.
  Game_PLay* gm = Game_PLay::instanceGM;
  if (!gm) return;
  int level = LevelSelection::LevelNo;
  // `count` is tested before it rises: 4 here means this is the fifth kill, and 1 below means the
  // second. Level 2 has no test, so kills here do not complete it.
  if (level == 1 && gm->count == 4) gm->Complete_Game();
  if ((level == 0 || level == 3 || level == 4) && gm->count == 1) gm->Complete_Game();
  bl::Log::Info(std::to_string(gm->count));
  ++gm->count;
  if (hits) hits->text = "Hits: " + std::to_string(gm->count);
}
