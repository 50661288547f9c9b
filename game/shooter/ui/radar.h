// Radar: the disc of enemy markers round the player.
//
// The player is the centre, his facing is up. Each frame, for every
// registered object (in order of registration):
//   1. d = the full 3D distance to the player; the bearing from the world
//      +z towards +x, less the player's yaw, is the angle a;
//   2. r = d x (disc half height - marker half height) / radarRadius,
//      or the rim (disc half height - marker half height) beyond range;
//   3. the marker sits at (r sin a, r cos a) from the disc's centre.
// So ahead is up, right is right, and what is out of range waits on the
// rim in its true direction; height changes the distance only. Shown with
// the scene and on resume, hidden on pause and on the player's death.
#pragma once

#include <vector>

#include "game/framework/canvas_element.h"

namespace bl {
class GameObject;
class Image;
}  // namespace bl

namespace Brassfire::UI {

class RadarableObject;

class Radar : public Korvel::UI::CanvasElement {
 public:
  static inline Radar* instance = nullptr;
  static Radar* GetInstance() { return instance; }

  bl::Image* radarImg = nullptr;
  float radarRadius = 50;
  bl::GameObject* player = nullptr;

  bl::Image* GetRadarImage() const { return radarImg; }
  void AddRadarableObject(RadarableObject* o);
  void RemoveRadarableObject(RadarableObject* o);
  const std::vector<RadarableObject*>& RadarableObjects() const { return _radarableObjects; }

  void Subscribe() override;
  void Unsubscribe() override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void UpdateRadarableObjectsPositions();

 private:
  void Wire(bool on);
  std::vector<RadarableObject*> _radarableObjects;
  float _radarImageHalfHeight = 0;
};

}  // namespace Brassfire::UI
