// The driving display of both modes: speed with its unit, the distance to
// what the player is after, a minimap that turns with the car, icon toggles
// that show the state of what they switch, and the arrow over the car.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "platform/vehicle/car_settings.h"

namespace bl {
class Camera;
struct CarControlsUi;
class CarController;
class Image;
class Text;
}  // namespace bl

namespace content {

// A text that says what `line` gives, from the moment it shows and every frame.
class LiveText : public bl::Component {
 public:
  bl::Text* text = nullptr;
  std::function<std::string()> line;
  void OnEnable() override { OnFrame(); }
  void OnFrame() override;
};

// A control scheme as the menus' buttons name it.
const char* SchemeName(bl::MobileController mode);

// "42 km/h" from the car's whole-number speed.
class SpeedReadout : public bl::Component {
 public:
  bl::CarController* car = nullptr;
  bl::Text* text = nullptr;
  void OnFrame() override;
  static std::string Format(int kmh) { return std::to_string(kmh) + " km/h"; }
};

// The nearest active target of a list, for the readout, the minimap and the
// arrow (level 3 has two criminal cars; a bay is always there).
bl::Transform* NearestActive(const bl::Transform* from, const std::vector<bl::Ref<bl::GameObject>>& targets);

// "Suspect 120 m": whole metres on the ground from the car to the nearest
// active target; empty while none is out.
class DistanceReadout : public bl::Component {
 public:
  bl::Transform* from = nullptr;
  std::vector<bl::Ref<bl::GameObject>> targets;
  bl::Text* text = nullptr;
  std::string label = "Suspect";
  void OnFrame() override;
};

// The streets round the car from above, the car at the centre heading up.
//
// Each frame:
//   1. world points become map points relative to the car, turned by the
//      car's heading (MapPoint), `scale` UI units a metre;
//   2. each street's centre line is cut to the map's circle and drawn as one
//      turned rectangle (a street wholly outside is hidden);
//   3. each target's marker goes to its map point, held on the rim when it
//      is farther than the map reaches, so its bearing always shows.
class Minimap : public bl::Component {
 public:
  struct Street {
    bl::Vector3 a, b;
    float width;
  };
  struct Marker {
    bl::Ref<bl::GameObject> target;
    bl::Image* image = nullptr;
  };
  bl::Transform* car = nullptr;
  std::vector<Street> streets;
  std::vector<bl::Image*> streetImages;  // one per street, children of the map
  std::vector<Marker> markers;
  float radius = 90;   // UI units from the centre to the rim
  float scale = 0.6f;  // UI units a metre

  void OnFrame() override;

  // The maths apart. Heading: the car's yaw in degrees (0 along +z).
  static bl::Vector2 MapPoint(bl::Vector3 car, float headingDegrees, bl::Vector3 world, float scale);
  // Cuts a..b to the circle of `radius` round the origin; false when nothing is left.
  static bool ClipToCircle(bl::Vector2& a, bl::Vector2& b, float radius);
};

// One driving switch shown as one icon: of its two buttons, the one that
// switches it off shows while it is on (lit), the other while it is off
// (dimmed, struck through), so the icon always says the state.
class StateToggle : public bl::Component {
 public:
  std::function<bool()> isOn;
  bl::GameObject* onButton = nullptr;   // shown while off; turns it on
  bl::GameObject* offButton = nullptr;  // shown while on; turns it off
  void OnEnable() override { OnFrame(); }
  void OnFrame() override;
};

// Floats over the car and turns smoothly towards the nearest active target.
class GuideArrow : public bl::Component {
 public:
  bl::Transform* car = nullptr;
  std::vector<bl::Ref<bl::GameObject>> targets;
  float height = 3.2f;
  float turnSpeed = 270;  // degrees a second
  void OnEnable() override { snapped_ = false; }
  void OnAfterFrame() override;

 private:
  bool snapped_ = false;
};

// While the car backs up, a camera on its tail looking back takes the screen
// (over the driving camera) and the display says so; forward again, or the
// display hidden, and it gives the screen back.
class RearView : public bl::Component {
 public:
  // Held weakly: at a scene unload the car and its camera may go first.
  bl::Ref<bl::CarController> car;
  bl::Ref<bl::Camera> camera;
  bl::Ref<bl::GameObject> label;
  float onBelow = -0.8f;   // metres a second along the car: backing up
  float offAbove = -0.2f;  // and no longer
  void OnFrame() override;
  void OnDisable() override { Turn(false); }

 private:
  void Turn(bool on);
  bool on_ = false;
};

// The car package's pedals, arrows and wheel drawn as what they are.
void DressCarControls(const bl::CarControlsUi& controls);

// Builds the arrow over a car: a shaft and a two-sided head, one piece.
bl::GameObject* BuildGuideArrow(const std::string& name, bl::Transform* car,
                                std::vector<bl::Ref<bl::GameObject>> targets);

// The minimap under `parent`, `size` across, its centre at `pos` from `anchor`.
Minimap* BuildMinimap(bl::GameObject* parent, bl::Vector2 anchor, bl::Vector2 pos, float size, bl::Transform* car,
                      const std::vector<Minimap::Street>& streets, float metresAcross,
                      const std::vector<bl::Ref<bl::GameObject>>& targets, bl::Color markerColor);

}  // namespace content
