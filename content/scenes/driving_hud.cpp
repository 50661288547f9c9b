/*
 * Keeps the driving screen in step with the car: speed and distance texts, a round map that turns
 * with the car, a guide arrow, a pair of toggle buttons and a rear camera. The two Build functions
 * create the objects and fill in the fields; from then on the components read their sources anew
 * each frame. Texts and visibility are written only when they differ from what is already there.
 * Distances, map and arrow work on the ground plane, and targets that are inactive or being
 * destroyed drop out by themselves.
 */
#include "content/scenes/driving_hud.h"

#include <algorithm>
#include <cmath>

#include "content/kit/ui_kit.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "platform/vehicle/vehicle.h"

namespace content {

namespace {

// Height is dropped, so a target 30 m away and 10 m up counts as 30 m.
float GroundDistance(bl::Vector3 a, bl::Vector3 b) {
  bl::Vector3 d = b - a;
  d.y = 0;
  return d.Magnitude();
}

// Degrees clockwise from world z: facing +z gives 0, facing +x gives 90. MapPoint relies on this
// direction of turning.
float Heading(const bl::Transform* t) {
  bl::Vector3 f = t->Forward();
  return std::atan2(f.x, f.z) * bl::kRad2Deg;
}

void Place(bl::Image* image, bl::Vector2 at) {
  if (auto* r = image ? image->Rect() : nullptr) r->SetAnchoredPosition(at);
}

// Compares with the object's own flag first, so calling it every frame does not switch anything
// needlessly. A null object is ignored.
void Show(bl::GameObject* o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

}  // namespace

void LiveText::OnFrame() {
  if (!text || !line) return;
  std::string now = line();
  if (text->text != now) text->text = std::move(now);
}

const char* SchemeName(bl::MobileController mode) {
  switch (mode) {
    case bl::MobileController::TouchScreen: return "Buttons";
    case bl::MobileController::Gyro: return "Tilt";
    case bl::MobileController::SteeringWheel: return "Wheel";
  }
  // Reached only by a value outside the three cases, which is then named like the touch buttons.
  return "Buttons";
}

void SpeedReadout::OnFrame() {
  if (!car || !text) return;
  std::string line = Format(car->DisplaySpeed());
  if (text->text != line) text->text = line;
}

// Returns null when no target is active. On equal distances the earlier target stays, as only a
// strictly smaller one replaces it; without `from` all distances are 0 and the first active target
// wins.
bl::Transform* NearestActive(const bl::Transform* from, const std::vector<bl::Ref<bl::GameObject>>& targets) {
  bl::Transform* best = nullptr;
  float bestDistance = 0;
  for (const auto& t : targets) {
    if (!t || t->IsDestroying() || !t->ActiveInHierarchy()) continue;
    float d = from ? GroundDistance(from->Position(), t->transform.Position()) : 0;
    if (!best || d < bestDistance) {
      best = &t->transform;
      bestDistance = d;
    }
  }
  return best;
}

void DistanceReadout::OnFrame() {
  if (!text) return;
  // A null `from` also leaves the target null, so the distance below is never taken from a missing
  // transform. The line then stays empty and clears the text.
  bl::Transform* target = from ? NearestActive(from, targets) : nullptr;
  std::string line;
  if (target)
    line = label + " " + std::to_string(std::lround(GroundDistance(from->Position(), target->Position()))) + " m";
  if (text->text != line) text->text = line;
}

// Turns the offset from the car into the car's own frame, with up on the map as straight ahead.
// With heading 90 and scale 2, a point 10 m along +x has dx 10 and dz 0 and lands at (0, 20).
bl::Vector2 Minimap::MapPoint(bl::Vector3 car, float headingDegrees, bl::Vector3 world, float scale) {
  float h = headingDegrees * bl::kDeg2Rad;
  float dx = world.x - car.x, dz = world.z - car.z;
  // Across the car (its right) and along it (its forward).
  return {(dx * std::cos(h) - dz * std::sin(h)) * scale, (dx * std::sin(h) + dz * std::cos(h)) * scale};
}

// Solves for the fractions t at which a + d * t crosses a circle around the origin, and moves a
// and b there. From (-20, 0) to (20, 0) with radius 10, t runs from 0.25 to 0.75 and the ends
// become (-10, 0) and (10, 0). When it returns false, both points are unchanged.
bool Minimap::ClipToCircle(bl::Vector2& a, bl::Vector2& b, float radius) {
  bl::Vector2 d{b.x - a.x, b.y - a.y};
  float A = d.x * d.x + d.y * d.y;
  float B = 2 * (a.x * d.x + a.y * d.y);
  float C = a.x * a.x + a.y * a.y - radius * radius;
  // A segment of almost no length would make the divisions by A blow up, so it is only tested for
  // lying inside.
  if (A < 1e-6f) return C < 0;
  float disc = B * B - 4 * A * C;
  // A line that misses the circle or merely touches it shows nothing.
  if (disc <= 0) return false;
  float root = std::sqrt(disc);
  // Limiting t to 0..1 keeps the result on the segment. If both crossings lie before a or beyond
  // b, t0 is no longer below t1 and the segment is outside.
  float t0 = std::max((-B - root) / (2 * A), 0.0f), t1 = std::min((-B + root) / (2 * A), 1.0f);
  if (t0 >= t1) return false;
  bl::Vector2 from{a.x + d.x * t0, a.y + d.y * t0}, to{a.x + d.x * t1, a.y + d.y * t1};
  a = from;
  b = to;
  return true;
}

void Minimap::OnFrame() {
  if (!car) return;
  bl::Vector3 at = car->Position();
  float heading = Heading(car);
  // Street and image belong together by index; the double bound guards against lists of different
  // length.
  for (size_t i = 0; i < streets.size() && i < streetImages.size(); ++i) {
    bl::Image* img = streetImages[i];
    if (!img) continue;
    bl::Vector2 a = MapPoint(at, heading, streets[i].a, scale), b = MapPoint(at, heading, streets[i].b, scale);
    bool shown = ClipToCircle(a, b, radius);
    Show(img->gameObject, shown);
    if (!shown) continue;
    bl::Vector2 d{b.x - a.x, b.y - a.y};
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // One picture is stretched to the street's width and clipped length, centred between the ends
    // and turned so that its y axis runs from a to b.
    img->Rect()->SetSizeDelta({streets[i].width * scale, length});
    Place(img, {(a.x + b.x) / 2, (a.y + b.y) / 2});
    // Dividing by a length near zero gives no usable direction, so such a stub keeps its last
    // rotation.
    if (length > 1e-3f)
      img->transform->SetLocalRotation(bl::Quaternion::FromToRotation({0, 1, 0}, {d.x / length, d.y / length, 0}));
  }
  for (const Marker& m : markers) {
    if (!m.image) continue;
    bool shown = m.target && !m.target->IsDestroying() && m.target->ActiveInHierarchy();
    Show(m.image->gameObject, shown);
    if (!shown) continue;
    bl::Vector2 p = MapPoint(at, heading, m.target->transform.Position(), scale);
    // A target beyond the rim is pulled in along its own direction, so the marker still shows
    // which way to drive. With radius 100 the rim is 92, and a point at (184, 0) is drawn at (92,
    // 0).
    float rim = radius - 8, len = std::sqrt(p.x * p.x + p.y * p.y);
    if (len > rim) p = {p.x * rim / len, p.y * rim / len};
    Place(m.image, p);
  }
}

// The buttons show the action, not the state: while the thing is on, the button that turns it off
// is visible.
void StateToggle::OnFrame() {
  if (!isOn) return;
  bool on = isOn();
  Show(offButton, on);
  Show(onButton, !on);
}

// The arrow follows the car even when no target is left; it then simply keeps its last direction.
void GuideArrow::OnAfterFrame() {
  if (!car) return;
  transform->SetPosition(car->Position() + bl::Vector3{0, height, 0});
  bl::Transform* target = NearestActive(car, targets);
  if (!target) return;
  bl::Vector3 d = target->Position() - car->Position();
  d.y = 0;
  // Almost on top of the target the direction is meaningless and would make the arrow spin.
  if (d.Magnitude() < 0.1f) return;
  bl::Quaternion want = bl::Quaternion::LookRotation(d);
  // The first aim is taken at once, later ones turn at a limited rate: with turnSpeed 180 and a
  // frame of 0.02 s, at most 3.6 degrees.
  transform->SetRotation(snapped_ ? bl::Quaternion::RotateTowards(transform->Rotation(), want,
                                                                  turnSpeed * bl::Time::DeltaTime())
                                  : want);
  snapped_ = true;
}

void RearView::OnFrame() {
  if (!car || car->IsDestroying() || !car->IsActiveAndEnabled()) return Turn(false);
  float v = car->ForwardSpeed();
  // Two thresholds keep the view from flickering. With onBelow -0.5 and offAbove 0.5, it comes on
  // when reversing faster than 0.5 and stays on until the car moves forward at 0.5. The gap exists
  // only while offAbove is the larger.
  Turn(on_ ? v < offAbove : v < onBelow);
}

void RearView::Turn(bool on) {
  // Remembered even without a camera or label, since the next frame picks its threshold by it.
  on_ = on;
  if (camera && !camera->IsDestroying() && camera->Enabled() != on) camera->SetEnabled(on);
  if (label && !label->IsDestroying()) Show(label.Get(), on);
}

// Controls that are null are skipped, as a layout need not have them all. The caption goes to the
// first child if that carries a Text; an empty caption clears it.
void DressCarControls(const bl::CarControlsUi& c) {
  auto dress = [](bl::Component* control, const char* sprite, bl::Color color, const char* caption) {
    if (!control) return;
    bl::GameObject* o = control->gameObject;
    if (auto* img = o->GetComponent<bl::Image>()) {
      img->SetSprite(sprite);
      img->color = color;
    }
    if (o->transform.ChildCount() > 0)
      if (auto* t = o->transform.Child(0)->gameObject->GetComponent<bl::Text>()) t->text = caption;
  };
  dress(c.gas, "pedal_gas", bl::Color::Hex(0xc9f2d2), "GAS");
  dress(c.brake, "pedal_brake", bl::Color::Hex(0xf6c9c9), "BRAKE");
  dress(c.left, "steer_left", bl::Color(1, 1, 1, 0.85f), "");
  dress(c.right, "steer_right", bl::Color(1, 1, 1, 0.85f), "");
  dress(c.wheel, "steer_wheel", bl::Color::White(), "");
}

bl::GameObject* BuildGuideArrow(const std::string& name, bl::Transform* car,
                                std::vector<bl::Ref<bl::GameObject>> targets) {
  const bl::Color yellow = bl::Color::Hex(0xffd21a);
  bl::GameObject* arrow = bl::GameObject::Create(name);
  // The arrow is modelled pointing along +z, the axis LookRotation aims at the target. The shaft
  // runs from z -1.2 to 0.3, where the arms of the head begin.
  bl::MeshObject(arrow, "Shaft", bl::PrimitiveMesh::Cube, {0, 0, -0.45f}, {0.38f, 0.22f, 1.5f}, yellow, "arrow");
  // The head: two arms from the tip back to either side, overlapping at the tip.
  const bl::Vector3 tip{0, 0, 1.05f};
  // Each arm goes 0.75 sideways and 0.75 back, about 1.06 long at 45 degrees; the extra 0.3 closes
  // the gap at the tip.
  for (float side : {-1.0f, 1.0f}) {
    bl::Vector3 back{side * 0.75f, 0, 0.3f};
    bl::Vector3 arm = tip - back;
    bl::GameObject* o = bl::MeshObject(arrow, side < 0 ? "Head_L" : "Head_R", bl::PrimitiveMesh::Cube,
                                       (tip + back) * 0.5f, {0.38f, 0.22f, arm.Magnitude() + 0.3f}, yellow, "arrow");
    o->transform.SetLocalRotation(bl::Quaternion::LookRotation(arm));
  }
  auto* guide = arrow->AddComponent<GuideArrow>();
  guide->car = car;
  guide->targets = std::move(targets);
  return arrow;
}

Minimap* BuildMinimap(bl::GameObject* parent, bl::Vector2 anchor, bl::Vector2 pos, float size, bl::Transform* car,
                      const std::vector<Minimap::Street>& streets, float metresAcross,
                      const std::vector<bl::Ref<bl::GameObject>>& targets, bl::Color markerColor) {
  bl::GameObject* root = kit::Rect(parent, "Minimap", anchor, pos, {size, size});
  auto* ground = root->AddComponent<bl::Image>();
  ground->SetSprite("circle");
  ground->color = bl::Color::Hex(0x0b1426, 0.8f);
  ground->hitTest = false;
  auto* map = root->AddComponent<Minimap>();
  map->car = car;
  // With size 200 and 100 m across, the scale is 2 per metre and the radius 96, so the map reaches
  // 48 m from the car.
  map->radius = size / 2 - 4;
  map->scale = size / metresAcross;
  map->streets = streets;
  // The starting size and place do not matter, because OnFrame lays out each street anew. The
  // order does: images must match the streets by index.
  for (size_t i = 0; i < streets.size(); ++i) {
    bl::Image* street = kit::Picture(root, "Street_" + std::to_string(i), "white", kit::kCentre, {0, 0}, {4, 4},
                                     bl::Color::Hex(0x8a93a6, 0.9f));
    street->hitTest = false;
    map->streetImages.push_back(street);
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    bl::Image* dot = kit::Picture(root, "Target_" + std::to_string(i), "circle", kit::kCentre, {0, 0}, {18, 18},
                                  markerColor);
    dot->hitTest = false;
    map->markers.push_back({targets[i], dot});
  }
  // Needs no component: it stays in the middle pointing up, and the map turns around it.
  kit::Picture(root, "Car", "arrow", kit::kCentre, {0, 0}, {22, 26}, bl::Color::Hex(0x5ab0ff))->hitTest = false;
  return map;
}

}  // namespace content
