/*
 * Turns a sight line's result and a radius into debug lines, keeping nothing between calls.
 */
#include "game/shooter/enemies/enemy_debug_draw.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "game/shooter/player/player_behaviour.h"

namespace Brassfire {

using bl::Color;
using bl::DebugDraw;
using bl::Vector3;

void DebugSightLine(Vector3 eye, const bl::RaycastHit& hit, Vector3 playerPoint) {
  const Color seen = Color::Hex(0x3ddc84), blocked = Color::Hex(0xff4d4d), beyond = Color(0.6f, 0.6f, 0.6f, 1);
  if (hit.collider) {
    // The collider struck may sit on a child of the player's object, so the parents are searched
    // too.
    bool onPlayer = hit.gameObject && hit.gameObject->GetComponentInParent<PlayerBehaviour>();
    DebugDraw::Line(eye, hit.point, onPlayer ? seen : blocked);
    if (!onPlayer) DebugDraw::Line(hit.point, playerPoint, beyond);
  } else if (eye != Vector3::Zero()) {
    // Nothing was hit, so the whole line is grey; a zero eye means there is no line yet.
    DebugDraw::Line(eye, playerPoint, beyond);
  }
}

void DebugRing(Vector3 centre, float radius, Color colour) {
  std::vector<Vector3> points;
  const int segments = 32;
  // 33 points make 32 segments: the last, at a full turn, meets the first and closes the ring.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * bl::kPi * static_cast<float>(i) / segments;
    points.push_back(centre + Vector3{std::cos(a) * radius, 0, std::sin(a) * radius});
  }
  DebugDraw::Path(points, colour);
}

}  // namespace Brassfire
