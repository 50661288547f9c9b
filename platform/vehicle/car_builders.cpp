/*
 * Builds the player-facing driving objects in code: a car model, a complete police car, the
 * on-screen controls and the following camera. Each builder creates a small object tree, adds the
 * components and links them, then returns pointers into that tree. The car comes first, because
 * the controls attach themselves to its controller and the camera copies the controller's body
 * pointer. Both accept a null car and skip that link.
 */
#include "platform/vehicle/car_builders.h"

#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_controls.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/hold_button.h"
#include "platform/vehicle/light_bar.h"
#include "platform/vehicle/steering_wheel.h"

namespace bl {

namespace {

// Car proportions, metres, from the ground point.
constexpr float kWheelRadius = 0.35f;
// A wheel of radius 0.35 standing on the ground has its centre 0.29 below this mount.
constexpr float kMountHeight = 0.64f;
// This and kAxle are half spans: the wheels stand 1.6 apart across the car and 2.7 apart along it.
constexpr float kTrack = 0.8f;       // wheel x from the middle
constexpr float kAxle = 1.35f;       // wheel z from the middle
// With the size below, the box runs from 0.4 to 1.3 in height, which keeps its underside clear of
// flat ground.
constexpr Vector3 kBodyCentre{0, 0.85f, 0};
constexpr Vector3 kBodySize{1.8f, 0.9f, 4.3f};

GameObject* Empty(GameObject* parent, const std::string& name, Vector3 local) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(local);
  return o;
}

}  // namespace

// Paint colours the body mesh alone; the trim stays white whatever the car's colour. No physics is
// added, so the model can also stand by itself.
GameObject* BuildCarModel(GameObject* parent, const std::string& name, Color paint, CarShape shape) {
  GameObject* m = GameObject::Create(name, parent);
  const CarMeshes& meshes = CarMeshesOf(shape);
  MeshObject(m, "Body", meshes.body, {}, paint);
  MeshObject(m, "Trim", meshes.trim, {}, Color::White(), "car_trim");
  return m;
}

// Positions below are local to the root, with negative x on the car's left and positive z at its
// front, as the wheel names and mounts show.
PoliceCar BuildPoliceCar(GameObject* parent, const std::string& name, Vector3 position, Quaternion rotation,
                         const PoliceCarOptions& options) {
  PoliceCar car;
  GameObject* root = car.root = GameObject::Create(name, parent);
  root->tag = options.tag;
  root->transform.SetPositionAndRotation(position, rotation);

  car.seat = Empty(root, "Seat", {-0.45f, 0.9f, -0.2f});
  // The beams' centres end up at z 2.18, just past the collision box, which ends at 2.15.
  car.headLights = Empty(root, "Head_Lights", {0, 0.9f, 2.2f});
  // Over the lamps of the model, a little proud of them.
  MeshObject(car.headLights, "Beam_L", PrimitiveMesh::Sphere, {-0.62f, -0.14f, -0.02f}, {0.4f, 0.16f, 0.08f},
             Color::Hex(0xfffbe0));
  MeshObject(car.headLights, "Beam_R", PrimitiveMesh::Sphere, {0.62f, -0.14f, -0.02f}, {0.4f, 0.16f, 0.08f},
             Color::Hex(0xfffbe0));
  // Lights start off. The lamps are children of this object, so switching it switches both; the
  // siren lights work the same way.
  car.headLights->SetActive(false);
  car.sirenLights = Empty(root, "Siren_Lights", {0, 1.95f, -0.2f});
  // Over the light bar's dark lenses on the roof, flashing in turn.
  auto* bar = car.sirenLights->AddComponent<LightBar>();
  // The flashes are centred at -0.3 and 0.3 and are 0.52 wide, which leaves a gap of 0.08 between
  // them.
  bar->red = MeshObject(car.sirenLights, "Flash_Red", PrimitiveMesh::Cube, {-0.3f, -0.32f, 0}, {0.52f, 0.11f, 0.28f},
                        Color::Hex(0xff2a2a));
  bar->blue = MeshObject(car.sirenLights, "Flash_Blue", PrimitiveMesh::Cube, {0.3f, -0.32f, 0}, {0.52f, 0.11f, 0.28f},
                         Color::Hex(0x2a6bff));
  car.sirenLights->SetActive(false);
  car.sirenAudio = Empty(root, "Siren_Audio", {0, 1.5f, 0});
  car.siren = car.sirenAudio->AddComponent<AudioSource>();
  car.siren->SetClip("siren");
  car.siren->loop = true;
  car.siren->volume = 0.4f;
  BuildCarModel(root, "Model", options.paint, CarShape::Police);

  car.body = root->AddComponent<Rigidbody>();
  car.body->mass = options.mass;
  car.body->drag = 0.01f;
  car.body->angularDrag = 0.5f;
  car.collider = root->AddComponent<BoxCollider>();
  car.collider->center = kBodyCentre;
  car.collider->size = kBodySize;

  // The order front left, front right, rear left, rear right is shared by the names, the mounts,
  // the returned wheels and the controller's two arrays, so a change must be made in both tables.
  const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  const Vector3 mounts[4] = {{-kTrack, kMountHeight, kAxle}, {kTrack, kMountHeight, kAxle},
                             {-kTrack, kMountHeight, -kAxle}, {kTrack, kMountHeight, -kAxle}};
  car.controller = root->AddComponent<CarController>();
  car.controller->tuning = options.tuning;
  car.controller->body = car.body;
  car.controller->headLights = car.headLights;
  car.controller->sirenLights = car.sirenLights;
  car.controller->sirenSound = car.siren;
  car.engine = root->AddComponent<AudioSource>();
  car.engine->SetClip("engine");
  car.engine->loop = true;
  // Inside a creation batch the source wakes later and this flag starts it. Outside one it woke in
  // AddComponent, before the flag and clip were set, hence the explicit Play below.
  car.engine->playOnEnable = true;
  car.engine->volume = 0.3f;
  car.engine->spatialBlend = 1;
  if (car.engine->IsActiveAndEnabled()) car.engine->Play();  // already awake outside a creation batch
  car.controller->engineSound = car.engine;
  for (int i = 0; i < 4; ++i) {
    GameObject* w = Empty(root, names[i], mounts[i]);
    car.wheels[i] = w->AddComponent<WheelCollider>();
    car.wheels[i]->radius = kWheelRadius;
    // The visible tyre is a child of its own, so the controller can move and turn it without
    // moving the wheel collider's mount.
    GameObject* tyre = GameObject::Create("Tyre", w);
    MeshObject(tyre, "Rubber", CarWheelMesh(), {});
    car.controller->wheels[i] = car.wheels[i];
    car.controller->wheelModels[i] = &tyre->transform;
  }
  // Has to come after the last child is made: an earlier call would leave the wheels and model on
  // their old layer.
  root->SetLayerRecursive(options.layer);
  return car;
}

namespace {

// Both anchors are the same point, so the size delta is the full size and pos is the offset of the
// box's centre from that point. Gas, at -140, 130 from the bottom-right corner and 140 by 200
// large, covers 70 to 210 from the right edge and 30 to 230 from the bottom.
GameObject* UiBox(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Color color) {
  GameObject* o = GameObject::Create(name, parent);
  o->layer = Layers::kUI;
  auto* r = o->AddComponent<UiRect>();
  r->SetAnchors(anchor, anchor);
  r->SetPivot({0.5f, 0.5f});
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  o->AddComponent<Image>()->color = color;
  return o;
}

// A full-size child rectangle (a group of controls).
void Stretch(GameObject* o) {
  // Anchors on opposite corners with no size delta make the group follow its parent's size, so
  // controls inside can anchor to the parent's corners.
  auto* r = o->AddComponent<UiRect>();
  r->SetAnchors({0, 0}, {1, 1});
  r->SetSizeDelta({0, 0});
}

// A label over a control; it takes no pointers, so the control under it does.
void Caption(GameObject* parent, const std::string& text, Vector2 size) {
  GameObject* o = GameObject::Create("Caption", parent);
  o->layer = Layers::kUI;
  auto* r = o->AddComponent<UiRect>();
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetSizeDelta(size);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = 28;
  t->color = Color::Hex(0x1b2a44);
}

HoldButton* Pedal(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Color c,
                  const std::string& caption) {
  GameObject* o = UiBox(parent, name, anchor, pos, size, c);
  Caption(o, caption, size);
  // The button sits on the box that carries the Image, not on the caption.
  return o->AddComponent<HoldButton>();
}

}  // namespace

// Builds the three steering groups side by side under one root, with the pedals outside them so
// that they serve every steering mode. Nothing here hides a group; CarControls receives all three.
CarControlsUi BuildCarControls(GameObject* canvas, CarController* car) {
  CarControlsUi ui;
  GameObject* root = ui.root = GameObject::Create("Car_Controls", canvas);
  root->layer = Layers::kUI;
  Stretch(root);
  ui.controls = root->AddComponent<CarControls>();
  const Color pedal = Color(1, 1, 1, 0.8f);
  ui.brake = Pedal(root, "Brake", {1, 0}, {-330, 110}, {140, 160}, pedal, "BRAKE");
  ui.gas = Pedal(root, "Gas", {1, 0}, {-140, 130}, {140, 200}, pedal, "GAS");

  GameObject* touch = GameObject::Create("Touch_Steer", root);
  touch->layer = Layers::kUI;
  Stretch(touch);
  ui.left = Pedal(touch, "Left", {0, 0}, {120, 120}, {160, 160}, pedal, "LEFT");
  ui.right = Pedal(touch, "Right", {0, 0}, {320, 120}, {160, 160}, pedal, "RIGHT");

  GameObject* gyro = GameObject::Create("Gyro_Steer", root);
  gyro->layer = Layers::kUI;
  Stretch(gyro);
  GameObject* hint = UiBox(gyro, "Tilt_Hint", {0.5f, 0}, {0, 60}, {320, 44}, Color(1, 1, 1, 0.5f));
  // The hint is just a picture, so it must not take touches.
  hint->GetComponent<Image>()->hitTest = false;
  Caption(hint, "Tilt to steer", {320, 44});

  GameObject* wheelGroup = GameObject::Create("Wheel_Steer", root);
  wheelGroup->layer = Layers::kUI;
  Stretch(wheelGroup);
  // The wheel covers 50 to 350 both ways, and Left and Right cover 40 to 400 across in the same
  // corner, so the two groups overlap if shown together.
  GameObject* wheel = UiBox(wheelGroup, "Steering_Wheel", {0, 0}, {200, 200}, {300, 300}, pedal);
  wheel->GetComponent<Image>()->SetSprite("ring");
  Caption(wheel, "WHEEL", {300, 60});
  ui.wheel = wheel->AddComponent<SteeringWheel>();

  ui.controls->gas = ui.gas;
  ui.controls->brake = ui.brake;
  ui.controls->left = ui.left;
  ui.controls->right = ui.right;
  ui.controls->wheel = ui.wheel;
  ui.controls->touchGroup = touch;
  ui.controls->gyroGroup = gyro;
  ui.controls->wheelGroup = wheelGroup;
  // Without a car the controls are still complete; the caller then has to set this link on the
  // controller.
  if (car) car->controls = ui.controls;
  return ui;
}

// With a null car the camera is returned without a target or body, for the caller to set.
CarCamera* BuildCarCamera(GameObject* parent, const std::string& name, CarController* car, const std::string& tag) {
  GameObject* o = GameObject::Create(name, parent);
  o->tag = tag;
  auto* lens = o->AddComponent<Camera>();
  lens->fieldOfView = 60;
  lens->clearFlags = CameraClear::Sky;
  auto* cam = o->AddComponent<CarCamera>();
  if (car) {
    cam->target = car->transform;
    // Copies the pointer as it is now, so the controller's body must already be set, as
    // BuildPoliceCar does.
    cam->targetBody = car->body;
  }
  return cam;
}

}  // namespace bl
