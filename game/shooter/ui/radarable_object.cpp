/*
 * Ties a marker on the radar's disc to the life of its object. Starting makes the copy and
 * registers it, after which the radar asks for its half height and sets its position. The stored
 * radar pointer is compared with Radar::instance before use, because the radar may be destroyed
 * first.
 */
#include "game/shooter/ui/radarable_object.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "game/shooter/ui/radar.h"

namespace Brassfire::UI {

void RadarableObject::OnStart() { InitializeRadarableObject(); }

void RadarableObject::OnDestroy() { DestroyRadarableObject(); }

void RadarableObject::InitializeRadarableObject() {
  _radar = Radar::instance;
  if (!_radar || !_radar->GetRadarImage()) {
    _radar = nullptr;
    bl::Log::Error("No radar on the scene.");
    return;
  }
  // With no template there is no marker and no log; teardown then finds no copy to destroy and no
  // entry to remove.
  if (!RadarableImageTemplate) return;
  bl::GameObject* disc = _radar->GetRadarImage()->gameObject;
  bl::GameObject* copy = bl::GameObject::Spawn(RadarableImageTemplate, disc->transform.Position(),
                                               disc->transform.Rotation(), disc);
  // The template is a recipe, so its image can only be checked once made.
  auto* image = copy->GetComponentInChildren<bl::Image>(true);
  if (!image || !image->Rect()) {
    bl::Log::Error("RadarableObject: RadarableImagePrefab has to have Image Component.");
    bl::GameObject::Destroy(copy);
    // An emptied template makes a later initialization stop at the check above instead of spawning
    // and logging again.
    RadarableImageTemplate = {};
    _radar = nullptr;
    return;
  }
  copy->transform.SetLocalScale(bl::Vector3::One());
  _radarableImgObject = copy;
  _createdRectTransform = image->Rect();
  _imageHalfHeight = _createdRectTransform->Size().y * 0.5f;
  _radar->AddRadarableObject(this);
}

void RadarableObject::DestroyRadarableObject() {
  // A radar that went first took its disc, and the marker on it, along.
  if (_radar && _radar == Radar::instance) {
    if (_radarableImgObject) bl::GameObject::Destroy(_radarableImgObject);
    _radar->RemoveRadarableObject(this);
  }
  // Clearing the pointers lets this run twice: after an early call on a kill, the one from
  // OnDestroy does nothing.
  _radar = nullptr;
  _radarableImgObject = nullptr;
  _createdRectTransform = nullptr;
}

void RadarableObject::SetRectLocalPosition(bl::Vector3 position) {
  // Does nothing without a marker or once the radar it was made for is no longer the current one.
  if (_radarableImgObject && _radar == Radar::instance) _radarableImgObject->transform.SetLocalPosition(position);
}

}  // namespace Brassfire::UI
