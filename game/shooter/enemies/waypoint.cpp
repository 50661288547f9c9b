/*
 * Draws a patrol stop's marker each frame while debug drawing is on.
 */
#include "game/shooter/enemies/waypoint.h"

#include <cstdio>

#include "engine/core/transform.h"
#include "engine/render/debug_draw.h"

namespace Brassfire {

void Waypoint::OnAfterFrame() {
  if (!bl::DebugDraw::Enabled()) return;
  const bl::Color colour = bl::Color::Hex(0x3fa7ff);
  bl::Vector3 at = transform->Position();
  bl::DebugDraw::Sphere(at + bl::Vector3{0, 0.1f, 0}, 0.4f, colour);
  if (WaitTime > 0) {
    char text[32];
    // The buffer size limits the text to 31 characters and the terminator, however long the wait.
    std::snprintf(text, sizeof text, "wait %.1f s", WaitTime);
    bl::DebugDraw::Label(at + bl::Vector3{0, 0.8f, 0}, text, colour);
  }
}

}  // namespace Brassfire
