/*
 * Places a marker on the disc for each registered object, from its world position relative to the
 * player. Objects find the radar through the static instance set in OnCreate, so it must exist
 * before they start. The list holds plain pointers it does not own; each object has to remove
 * itself before it goes.
 */
#include "game/shooter/ui/radar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/hud_wiring.h"
#include "game/shooter/ui/radarable_object.h"

namespace Brassfire::UI {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void Radar::Subscribe() { Wire(true); }
void Radar::Unsubscribe() { Wire(false); }

void Radar::Wire(bool on) {
  Hook(on, Events::SceneLoaded, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::GamePaused, Bind<&CanvasElement::Hide>(this));
  Hook(on, Events::GameResumed, Bind<&CanvasElement::Show>(this));
  Hook(on, Events::PlayerDied, Bind<&CanvasElement::Hide>(this));
}

void Radar::OnCreate() {
  instance = this;
  // Measured once here, so a later change of the disc's size is not followed.
  const bl::UiRect* rect = radarImg ? radarImg->Rect() : nullptr;
  _radarImageHalfHeight = rect ? rect->Size().y * 0.5f : 0;
}

void Radar::OnStart() {
  if (PlayerBehaviour::instance) player = PlayerBehaviour::instance->gameObject;
}

void Radar::OnDestroy() {
  // If a newer radar has taken over the pointer, it must stay.
  if (instance == this) instance = nullptr;
  CanvasElement::OnDestroy();
}

void Radar::AddRadarableObject(RadarableObject* o) { _radarableObjects.push_back(o); }

void Radar::RemoveRadarableObject(RadarableObject* o) {
  auto it = std::find(_radarableObjects.begin(), _radarableObjects.end(), o);
  // Erasing keeps the order of the rest, and an object that was never added is ignored.
  if (it != _radarableObjects.end()) _radarableObjects.erase(it);
}

void Radar::OnFrame() { UpdateRadarableObjectsPositions(); }

void Radar::UpdateRadarableObjectsPositions() {
  // The player may come after the radar: wait for him.
  if (!player && PlayerBehaviour::instance) player = PlayerBehaviour::instance->gameObject;
  if (!player) return;
  const bl::Vector3 q = player->transform.Position();
  const float yaw = player->transform.EulerAngles().y;
  for (RadarableObject* o : _radarableObjects) {
    const bl::Vector3 p = o->transform->Position();
    const float dx = p.x - q.x, dz = p.z - q.z;
    const float d = bl::Vector3::Distance(p, q);
    const float room = _radarImageHalfHeight - o->ImageHalfHeight();
    // With half heights 100 and 10 and a radius of 50, room is 90: an object 25 away sits at 45,
    // one 80 away at 90, so the marker's edge just meets the rim.
    const float r = d > radarRadius ? room : d * room / radarRadius;
    // Taking off 270 degrees turns -cos into the sine of the bearing and sin into its cosine. For
    // an object due right at yaw 0, atan2 gives 90 and theta is -180 degrees, so x is +r and y is
    // 0.
    const float theta = (std::atan2(dx, dz) * 57.29578f - 270 - yaw) * 0.017453292f;
    o->SetRectLocalPosition({-r * std::cos(theta), r * std::sin(theta), 0});
  }
}

}  // namespace Brassfire::UI
