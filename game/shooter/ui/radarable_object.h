// RadarableObject: gives its object a marker on the radar.
//
// Before its first frame it makes a copy of RadarableImageTemplate (which
// must carry a UI image) under the radar's disc and registers with the
// radar, which places the marker each frame. DestroyRadarableObject()
// takes the marker away; so does the object's own end, so the radar never
// keeps an object that is gone. With no radar in the scene it logs "No
// radar on the scene." and has no marker.
//
// The enemy kinds attach here: a soldier's or zombie's variant
// (EnemyRadarableObject, ZombieRadarableObject) derives from this and calls
// DestroyRadarableObject() when the kill event names its own enemy.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace bl {
class UiRect;
}

namespace Brassfire::UI {

class Radar;

class RadarableObject : public bl::Component {
 public:
  bl::ObjectTemplate RadarableImageTemplate;

  float ImageHalfHeight() const { return _imageHalfHeight; }
  bl::GameObject* Marker() const { return _radarableImgObject; }

  void OnStart() override;
  void OnDestroy() override;

  void InitializeRadarableObject();
  void DestroyRadarableObject();
  void SetRectLocalPosition(bl::Vector3 position);

 private:
  Radar* _radar = nullptr;
  bl::GameObject* _radarableImgObject = nullptr;
  bl::UiRect* _createdRectTransform = nullptr;
  float _imageHalfHeight = 0;
};

}  // namespace Brassfire::UI
