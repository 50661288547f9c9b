/*
 * Draws a zombie's senses and blow over the scene once the frame is done, reading the public state
 * of the behaviour on its own object and the rest through a friend view. It stores nothing but the
 * pointer to that behaviour.
 */
#include "game/shooter/enemies/zombie_behaviour_debug.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/render/debug_draw.h"
#include "game/shooter/enemies/enemy_debug_draw.h"
#include "game/shooter/enemies/zombie_behaviour.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Color;
using bl::DebugDraw;
using bl::Vector3;

void ZombieBehaviourDebug::OnAfterFrame() {
  if (!DebugDraw::Enabled()) return;
  // Looked up again each frame until one is found, then kept.
  if (!zombie_) zombie_ = GetComponent<ZombieBehaviour>();
  if (!zombie_ || !zombie_->CurrentState()) return;
  ZombieBehaviour::ZombieBehaviourDebugFriend view(zombie_);
  const Color attacking = Color::Hex(0xff9f1a);
  char text[64];
  // snprintf cuts a long state name so that text and terminator fit in 64 bytes. The hp is
  // rounded, so 0.4 reads as 0.
  std::snprintf(text, sizeof text, "%s  %.0f", zombie_->CurrentState()->Name(), zombie_->GetHP());
  DebugDraw::Label(zombie_->transform->Position() + Vector3{0, 2.6f, 0}, text,
                   view.IsAttacking() ? attacking : Color::White());
  // The label is already drawn, so a dead zombie keeps it and loses the sphere, sight line and
  // ring.
  if (!zombie_->IsAlive()) return;
  DebugDraw::Sphere(zombie_->AttackSphereCentre(), zombie_->AttackSphereRadius,
                    view.IsAttacking() ? attacking : Color::Hex(0xffe066));
  DebugSightLine(view.GetVisionPos(), view.GetHitPos(), view.GetPlayerVisionPos());
  if (PlayerBehaviour* p = zombie_->Player(); p && zombie_->PlayerNoise() > 0)
    DebugRing(p->transform->Position() + Vector3{0, 0.05f, 0}, zombie_->PlayerNoise(), Color::Hex(0x66c2ff));
}

}  // namespace Brassfire
