/*
 * Turns a finger's position on a round background into two axis values and a run flag that other
 * code can poll. Sizes are measured once in OnStart; until then the radius is 0 and drags are
 * ignored. Press and drag share one path, while lifting the finger and disabling share Release, so
 * both leave the same rest state.
 */
#include "game/shooter/ui/virtual_joystick.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace Brassfire {

void VirtualJoystick::OnStart() {
  if (_imgBackground && !_imgBackground->hitTest)
    bl::Log::Error("VirtualJoystick (ImgBackground): UI gameObject raycastTarger value has to be true.");
  bl::UiRect* rect = _imgBackground ? _imgBackground->Rect() : nullptr;
  _backgroundWidth = rect ? rect->Size().x : 0;
  _backgroundHalfWidth = _backgroundWidth * 0.5f;
  _minBackgroundRunWidth = _backgroundWidth / 3;
}

void VirtualJoystick::OnPointerDrag(const bl::PointerEvent& e) {
  bl::UiRect* rect = _imgBackground ? _imgBackground->Rect() : nullptr;
  bl::Vector2 local;
  if (!rect || !bl::Ui::ScreenPointToLocal(rect, e.position, e.camera, local)) return;
  // A stick of no size has no direction to give.
  float r = _backgroundHalfWidth;
  if (r <= 0) return;
  _fingerPositionX = local.x;
  _fingerPostionY = local.y;
  // Tested before clamping, since a clamped y never exceeds r. With width 200, r is 100 and the
  // band 66.7: finger (50, 120) runs, its length is 130, and clamping gives (38.5, 92.3), hence
  // values 0.385 and 0.923.
  isRun_ = local.y > r && std::abs(local.x) < _minBackgroundRunWidth;
  float length = std::sqrt(local.x * local.x + local.y * local.y);
  if (length > r) {
    _fingerPositionX *= r / length;
    _fingerPostionY *= r / length;
  }
  PlaceKnob(_fingerPositionX, _fingerPostionY);
  horizontalValue_ = _fingerPositionX / r;
  verticalValue_ = _fingerPostionY / r;
}

void VirtualJoystick::OnPointerUp(const bl::PointerEvent& /*e*/) { Release(); }

void VirtualJoystick::OnDisable() { Release(); }

void VirtualJoystick::Release() {
  isRun_ = false;
  horizontalValue_ = verticalValue_ = 0;
  _fingerPositionX = _fingerPostionY = 0;
  PlaceKnob(0, 0);
}

void VirtualJoystick::PlaceKnob(float x, float y) {
  if (_imgJoystick) _imgJoystick->transform->SetLocalPosition({x, y, 0});
}

}  // namespace Brassfire
