/*
 * Draws a soldier's senses and state from the values his own detection left behind, so it casts no
 * sight line itself. The component looks up its EnemyBehaviour when the view is first on and keeps
 * the pointer. The label comes first and is all a dead soldier gets; a living one also gets the
 * cone, the sight line and the noise ring.
 */
#include "game/shooter/enemies/enemy_behaviour_debug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/debug_draw.h"
#include "game/shooter/enemies/enemy_behaviour.h"
#include "game/shooter/enemies/enemy_debug_draw.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Color;
using bl::DebugDraw;
using bl::Vector3;

namespace {

const Color kCone = Color::Hex(0xffe066);
const Color kNoise = Color::Hex(0x66c2ff);
const Color kState = Color::White();
const Color kAttacking = Color::Hex(0xff9f1a);

// The edges and the arc of the view cone, level with the eyes.
void Cone(const EnemyBehaviour& e, Vector3 eye) {
  const float reach = std::min(e.InnerAttackRadius, 15.0f);
  const float yaw = e.transform->EulerAngles().y;
  const float fov = e.VisionSettings.fov;
  std::vector<Vector3> arc;
  const int segments = 16;
  for (int i = 0; i <= segments; ++i) {
    // fov counts to either side: with yaw 90 and fov 60 the angles run from 30 (i = 0) through 90
    // (i = 8) to 150 (i = 16).
    float a = yaw - fov + 2 * fov * static_cast<float>(i) / segments;
    arc.push_back(eye + bl::Quaternion::Euler(0, a, 0) * Vector3{0, 0, reach});
  }
  DebugDraw::Line(eye, arc.front(), kCone);
  DebugDraw::Line(eye, arc.back(), kCone);
  DebugDraw::Path(arc, kCone);
}

}  // namespace

void EnemyBehaviourDebug::OnAfterFrame() {
  if (!DebugDraw::Enabled()) return;
  if (!enemy_) enemy_ = GetComponent<EnemyBehaviour>();
  if (!enemy_ || !enemy_->CurrentState()) return;
  EnemyBehaviour::EnemyBehaviourDebugFriend view(enemy_);
  const bool alive = enemy_->IsAlive();
  Vector3 head = enemy_->transform->Position() + Vector3{0, 2.6f, 0};
  char text[64];
  std::snprintf(text, sizeof text, "%s  %.0f", enemy_->CurrentState()->Name(), enemy_->GetHP());
  DebugDraw::Label(head, text, view.IsAttacking() ? kAttacking : kState);
  if (!alive) return;

  const Vector3 eye = view.GetVisionPos();
  // The eye point stays zero until a first sight line is worked out; a cone drawn then would stand
  // at the world's origin.
  if (eye != Vector3::Zero()) Cone(*enemy_, eye);
  DebugSightLine(eye, view.GetHitPos(), view.GetPlayerVisionPos());
  if (PlayerBehaviour* p = enemy_->Player(); p && enemy_->PlayerNoise() > 0)
    DebugRing(p->transform->Position() + Vector3{0, 0.05f, 0}, enemy_->PlayerNoise(), kNoise);
}

}  // namespace Brassfire
