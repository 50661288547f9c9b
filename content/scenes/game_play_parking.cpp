// "Game_Play_P_Parking": five parking levels on one lot, one shown at a time.
//
//   0 open lot        drive up the lot into a bay straight ahead
//   1 tight row       turn in between two parked cars
//   2 reverse         back down a walled lane into the middle of three bays
//   3 barrier gate    the arm lifts as the car comes near, the bay is behind
//   4 ramp            up a ramp past a barrier to a bay on the upper deck
//
// The car comes forward (+z) from its start marker. A bay's "Finish" volume
// is a short post at the back of the bay: the car reaches it only when it is
// in the bay along its whole length, and the lines on either side keep it
// straight. Walls, kerbs, parked cars and barrier arms are solid.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/kit/ads_kit.h"
#include "content/kit/icons_kit.h"
#include "content/kit/scene_kit.h"
#include "content/kit/sound_kit.h"
#include "content/kit/textures_kit.h"
#include "content/kit/ui_kit.h"
#include "content/rigs/car_alarm.h"
#include "content/rigs/prop_controllers.h"
#include "content/scenes/driving_hud.h"
#include "content/scenes/game_play_props.h"
#include "content/scenes/menu_state.h"
#include "content/scenes/scenes.h"
#include "content/scenes/town_meshes.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/ads/ads.h"
#include "game/app/app.h"
#include "game/framework/store_keys.h"
#include "game/parking/parking.h"
#include "platform/vehicle/vehicle.h"

namespace content {

namespace {

using bl::MeshObject;
using kit::Block;
using kit::kConcrete;
using kit::Kerb;
using kit::kGreen;
using kit::kKerb;
using kit::kPanel;
using kit::kRed;
using kit::Wall;

const bl::Color kAsphalt = bl::Color::Hex(0x3a3d42);
const bl::Color kLine = bl::Color::Hex(0xf2f2f2);

constexpr float kBayWidth = 2.8f;
constexpr float kBayLength = 5.6f;

bl::Quaternion Yaw(float degrees) { return bl::Quaternion::Euler(0, degrees, 0); }

// Painted lines of a bay whose entrance faces -z in the bay's frame.
void Lines(bl::GameObject* bay, float width, float length, bl::Color color) {
  for (float side : {-1.0f, 1.0f})
    MeshObject(bay, side < 0 ? "Line_L" : "Line_R", bl::PrimitiveMesh::Cube, {side * width / 2, 0.01f, 0},
               {0.12f, 0.02f, length}, color);
  MeshObject(bay, "Line_Back", bl::PrimitiveMesh::Cube, {0, 0.01f, length / 2}, {width, 0.02f, 0.12f}, color);
}

// A bay centred at `centre`, its entrance towards `yaw`'s back.
bl::GameObject* EmptyBay(bl::GameObject* parent, const std::string& name, bl::Vector3 centre, float yaw) {
  bl::GameObject* bay = bl::GameObject::Create(name, parent);
  bay->transform.SetLocalPosition(centre);
  bay->transform.SetLocalRotation(Yaw(yaw));
  Lines(bay, kBayWidth, kBayLength, kLine);
  return bay;
}

// The target bay: yellow lines, a marked patch and the "Finish" post at the
// back; a low wheel stop behind it keeps the car from running through.
bl::GameObject* TargetBay(bl::GameObject* parent, bl::Vector3 centre, float yaw) {
  bl::GameObject* bay = bl::GameObject::Create("Target_Bay", parent);
  bay->transform.SetLocalPosition(centre);
  bay->transform.SetLocalRotation(Yaw(yaw));
  Lines(bay, kBayWidth + 0.2f, kBayLength, kit::kGold);
  bl::GameObject* finish = bl::GameObject::Create("Finish", bay);
  finish->tag = std::string(Tags::Finish);
  finish->transform.SetLocalPosition({0, 0, kBayLength / 2 - 1.1f});
  auto* post = finish->AddComponent<bl::BoxCollider>();
  post->isTrigger = true;
  post->center = {0, 1.0f, 0};
  post->size = {0.4f, 2.0f, 0.4f};
  MeshObject(finish, "Mark", bl::PrimitiveMesh::Cube, {0, 0.015f, -kBayLength / 2 + 1.1f},
             {kBayWidth - 0.4f, 0.02f, kBayLength - 0.4f}, bl::Color::Hex(0xffd34d, 0.35f));
  // Beside the bay, not over it, so it never stands between the camera and
  // the car; solid, so the camera does not pass through it either.
  bl::GameObject* sign = MeshObject(finish, "P_Sign", bl::PrimitiveMesh::Cube, {kBayWidth / 2 + 0.2f, 2.3f, 1.3f},
                                    {0.8f, 0.8f, 0.08f}, bl::Color::Hex(0x2d6cdf));
  sign->AddComponent<bl::BoxCollider>();
  Block(bay, "Wheel_Stop", {0, 0, kBayLength / 2 + 0.3f}, {kBayWidth - 0.6f, 0.5f, 0.3f}, kKerb);
  return bay;
}

// A parked car: its alarm volume (tag "Car") and animator on the root, the
// solid body on a child, the drawn car on the swaying "Rock" bone.
bl::GameObject* ParkedCar(bl::GameObject* parent, const std::string& name, bl::Vector3 at, float yaw,
                          bl::Color paint) {
  bl::GameObject* car = bl::GameObject::Create(name, parent);
  car->tag = std::string(Tags::Car);
  car->transform.SetLocalPosition(at);
  car->transform.SetLocalRotation(Yaw(yaw));
  auto* zone = car->AddComponent<bl::BoxCollider>();
  zone->isTrigger = true;
  zone->center = {0, 1.0f, 0};
  zone->size = {2.6f, 2.0f, 5.2f};
  auto* solid = bl::GameObject::Create("Solid", car)->AddComponent<bl::BoxCollider>();
  solid->center = {0, 0.9f, 0};
  solid->size = {1.8f, 1.4f, 4.3f};
  bl::GameObject* rock = bl::GameObject::Create("Rock", car);
  // The town's parked car, wheels and all, so it stands on the lot on its tyres.
  bl::GameObject* model = bl::GameObject::Create("Model", rock);
  MeshObject(model, "Body", bl::CarMeshesOf(bl::CarShape::Saloon).body, {}, paint);
  MeshObject(model, "Trim", ParkedCarMesh(bl::CarShape::Saloon), {}, bl::Color::White(), "car_trim");
  bl::GameObject* lights = bl::GameObject::Create("Hazard_Lights", rock);
  for (float x : {-0.8f, 0.8f})
    for (float z : {-2.1f, 2.1f})
      MeshObject(lights, "Hazard", bl::PrimitiveMesh::Sphere, {x, 0.9f, z}, bl::Vector3::One() * 0.28f,
                 bl::Color::Hex(0xff9a1a));
  auto* animator = car->AddComponent<bl::Animator>();
  animator->SetController(ParkedCarController());
  animator->SetEnabled(false);
  auto* alarm = car->AddComponent<CarAlarm>();
  alarm->lights = lights;
  alarm->rock = &rock->transform;
  return car;
}

// A barrier across a gap of `width`: its volume (tag "stoper") reaches
// `reach` metres either side of the arm. First child "Gate" has the
// animator; its bone "Arm" carries the solid bar, which lifts 80 degrees.
bl::GameObject* Barrier(bl::GameObject* parent, const std::string& name, bl::Vector3 at, float width,
                        float reach = 9.0f) {
  bl::GameObject* barrier = bl::GameObject::Create(name, parent);
  barrier->tag = std::string(Tags::Stoper);
  barrier->transform.SetLocalPosition(at);
  auto* zone = barrier->AddComponent<bl::BoxCollider>();
  zone->isTrigger = true;
  zone->center = {0, 1.5f, 0};
  zone->size = {width, 3.0f, 2 * reach};
  bl::GameObject* gate = bl::GameObject::Create("Gate", barrier);
  gate->transform.SetLocalPosition({-width / 2, 0, 0});
  bl::GameObject* arm = bl::GameObject::Create("Arm", gate);
  arm->transform.SetLocalPosition({0, 1.0f, 0});
  bl::GameObject* bar = MeshObject(arm, "Bar", bl::PrimitiveMesh::Cube, {width / 2, 0, 0}, {width, 0.15f, 0.15f},
                                   bl::Color::Hex(0xe03030));
  // A bar tall enough below to stop the car's body, drawn thin.
  auto* stop = arm->AddComponent<bl::BoxCollider>();
  stop->center = {width / 2, -0.2f, 0};
  stop->size = {width, 0.6f, 0.2f};
  MeshObject(bar, "Stripe", bl::PrimitiveMesh::Cube, {0, 0, 0}, {0.3f, 1.05f, 1.05f}, bl::Color::White());
  gate->AddComponent<bl::Animator>()->SetController(BarrierController());
  Block(barrier, "Post", {-width / 2 - 0.3f, 0, 0}, {0.4f, 1.2f, 0.4f}, kit::kGold);
  return barrier;
}

bl::GameObject* StartMarker(bl::GameObject* parent, int level, bl::Vector3 at, float yaw) {
  bl::GameObject* marker = bl::GameObject::Create("Pos_start_" + std::to_string(level), parent);
  marker->transform.SetLocalPosition(at);
  marker->transform.SetLocalRotation(Yaw(yaw));
  return marker;
}

const bl::Color kPaints[] = {bl::Color::Hex(0xb83a3a), bl::Color::Hex(0x2e9e5b), bl::Color::Hex(0xd0d0d0),
                             bl::Color::Hex(0x303030), bl::Color::Hex(0xc7a02a), bl::Color::Hex(0x6a3fb5)};
bl::Color Paint(int i) { return kPaints[i % 6]; }

// Level 0: a wide open lot, bay 22 m ahead.
void OpenLot(bl::GameObject* root) {
  TargetBay(root, {0, 0, 22}, 0);
  EmptyBay(root, "Bay_L", {-kBayWidth, 0, 22}, 0);
  EmptyBay(root, "Bay_R", {kBayWidth, 0, 22}, 0);
  ParkedCar(root, "Parked_Car_0", {-2 * kBayWidth, 0, 22}, 0, Paint(0));
  ParkedCar(root, "Parked_Car_1", {3 * kBayWidth, 0, 22}, 180, Paint(1));
  Wall(root, "Wall_Back", {-20, 0, 26}, {20, 0, 26});
  Wall(root, "Wall_L", {-20, 0, -8}, {-20, 0, 26});
  Wall(root, "Wall_R", {20, 0, -8}, {20, 0, 26});
  Kerb(root, "Kerb_Island", {-12, 0, 8}, {-12, 0, 16});
}

// Level 1: a full row with one gap; the car comes along the aisle and turns in.
void TightRow(bl::GameObject* root) {
  const float rowZ = 21;
  TargetBay(root, {0, 0, rowZ}, 0);
  int i = 0;
  for (int slot : {-4, -3, -2, -1, 1, 2, 3}) {
    float x = slot * kBayWidth;
    EmptyBay(root, "Bay_" + std::to_string(i), {x, 0, rowZ}, 0);
    ParkedCar(root, "Parked_Car_" + std::to_string(i), {x, 0, rowZ + 0.2f}, slot % 2 ? 0.0f : 180.0f, Paint(i));
    ++i;
  }
  Wall(root, "Wall_Back", {-14, 0, rowZ + 3.4f}, {14, 0, rowZ + 3.4f});
  Kerb(root, "Kerb_Aisle", {-14, 0, 9.5f}, {14, 0, 9.5f});
  Wall(root, "Wall_L", {-14, 0, 9.5f}, {-14, 0, rowZ + 3.4f});
  Wall(root, "Wall_R", {14, 0, 9.5f}, {14, 0, rowZ + 3.4f});
}

// Level 2: a dead-end lane; the car starts facing away from the bays and
// backs into the middle one between two parked cars.
void ReverseBay(bl::GameObject* root) {
  TargetBay(root, {0, 0, -3}, 180);
  EmptyBay(root, "Bay_L", {-kBayWidth, 0, -3}, 180);
  EmptyBay(root, "Bay_R", {kBayWidth, 0, -3}, 180);
  ParkedCar(root, "Parked_Car_0", {-kBayWidth, 0, -3.2f}, 180, Paint(2));
  ParkedCar(root, "Parked_Car_1", {kBayWidth, 0, -3.2f}, 0, Paint(3));
  Wall(root, "Wall_Back", {-4.6f, 0, -6.4f}, {4.6f, 0, -6.4f});
  Wall(root, "Wall_L", {-4.4f, 0, -6.4f}, {-4.4f, 0, 26});
  Wall(root, "Wall_R", {4.4f, 0, -6.4f}, {4.4f, 0, 26});
  Wall(root, "Wall_End", {-4.6f, 0, 26}, {4.6f, 0, 26});
}

// Level 3: a fence across the lot with a barrier in its gap; the bay is
// behind it, a little to the right.
void BarrierGate(bl::GameObject* root) {
  const float fenceZ = 14;
  Wall(root, "Fence_L", {-20, 0, fenceZ}, {-2.6f, 0, fenceZ});
  Wall(root, "Fence_R", {2.6f, 0, fenceZ}, {20, 0, fenceZ});
  Barrier(root, "Barrier_0", {0, 0, fenceZ}, 4.4f);
  TargetBay(root, {4, 0, 30}, 0);
  EmptyBay(root, "Bay_L", {4 - kBayWidth, 0, 30}, 0);
  ParkedCar(root, "Parked_Car_0", {4 + kBayWidth, 0, 30}, 0, Paint(4));
  ParkedCar(root, "Parked_Car_1", {4 - 2 * kBayWidth, 0, 30}, 180, Paint(5));
  Wall(root, "Wall_Back", {-20, 0, 34}, {20, 0, 34});
  Wall(root, "Wall_L", {-20, 0, -8}, {-20, 0, 34});
  Wall(root, "Wall_R", {20, 0, -8}, {20, 0, 34});
}

// Level 4: a barrier at the foot of a ramp up to a deck 3 m high, walled
// round; the bay is on the deck, to the right at the far end.
void Ramp(bl::GameObject* root) {
  const float h = 3.0f, rampStart = 10, rampEnd = 28, width = 6;
  Barrier(root, "Barrier_0", {0, 0, 6}, width, 5);
  Wall(root, "Fence_L", {-20, 0, 6}, {-width / 2 - 0.6f, 0, 6});
  Wall(root, "Fence_R", {width / 2 + 0.2f, 0, 6}, {20, 0, 6});
  // The ramp's top face runs from the ground at rampStart to the deck.
  float run = rampEnd - rampStart;
  float length = std::sqrt(run * run + h * h);
  float pitch = -std::atan2(h, run) * bl::kRad2Deg;
  bl::GameObject* ramp = MeshObject(root, "Ramp", bl::PrimitiveMesh::Cube, {}, {width, 0.4f, length}, kConcrete);
  bl::Quaternion tilt = bl::Quaternion::Euler(pitch, 0, 0);
  ramp->transform.SetLocalRotation(tilt);
  ramp->transform.SetLocalPosition(bl::Vector3{0, h / 2, (rampStart + rampEnd) / 2} + tilt * bl::Vector3{0, -0.2f, 0});
  ramp->AddComponent<bl::BoxCollider>();
  for (float side : {-1.0f, 1.0f}) {
    bl::GameObject* rail = MeshObject(root, side < 0 ? "Ramp_Rail_L" : "Ramp_Rail_R", bl::PrimitiveMesh::Cube, {},
                                      {0.3f, 1.0f, length}, kKerb);
    rail->transform.SetLocalRotation(tilt);
    rail->transform.SetLocalPosition(bl::Vector3{side * (width / 2 + 0.15f), h / 2, (rampStart + rampEnd) / 2} +
                                     tilt * bl::Vector3{0, 0.5f, 0});
    rail->AddComponent<bl::BoxCollider>();
  }
  // The deck: from the ramp's top to z = 50, x -12..12.
  const float deckEnd = 50, deckHalf = 12;
  Block(root, "Deck", {0, 0, (rampEnd + deckEnd) / 2}, {2 * deckHalf, h, deckEnd - rampEnd}, kConcrete);
  bl::GameObject* top = bl::GameObject::Create("Deck_Top", root);
  top->transform.SetLocalPosition({0, h, 0});
  Wall(top, "Deck_Wall_Back", {-deckHalf, 0, deckEnd}, {deckHalf, 0, deckEnd}, 1.2f);
  Wall(top, "Deck_Wall_L", {-deckHalf, 0, rampEnd}, {-deckHalf, 0, deckEnd}, 1.2f);
  Wall(top, "Deck_Wall_R", {deckHalf, 0, rampEnd}, {deckHalf, 0, deckEnd}, 1.2f);
  Wall(top, "Deck_Edge_L", {-deckHalf, 0, rampEnd}, {-width / 2 - 0.3f, 0, rampEnd}, 1.2f);
  Wall(top, "Deck_Edge_R", {width / 2 + 0.3f, 0, rampEnd}, {deckHalf, 0, rampEnd}, 1.2f);
  TargetBay(top, {8, 0, 40}, 90);
  EmptyBay(top, "Bay_0", {8, 0, 40 - kBayWidth}, 90);
  ParkedCar(top, "Parked_Car_0", {8, 0, 40 + kBayWidth}, 90, Paint(0));
  ParkedCar(top, "Parked_Car_1", {8, 0, 40 - 2 * kBayWidth}, -90, Paint(3));
  ParkedCar(top, "Parked_Car_2", {-8, 0, 44}, -90, Paint(1));
  Kerb(top, "Kerb_Island", {-6, 0, 33}, {-6, 0, 39});
}

struct Level {
  void (*build)(bl::GameObject*);
  bl::Vector3 start;
  float yaw;
  const char* goal;  // the line the driving display shows
};
const Level kLevels[] = {
    {OpenLot, {0, 0, 0}, 0, "Park in the marked bay ahead"},
    {TightRow, {-10, 0, 13.5f}, 90, "Turn into the gap between the parked cars"},
    {ReverseBay, {0, 0, 12}, 0, "Reverse into the bay behind you"},
    {BarrierGate, {0, 0, 0}, 0, "Through the barrier, then into the bay"},
    {Ramp, {0, 0, -2}, 0, "Up the ramp: the bay is on the upper deck"},
};

// The "Finish" post of a level, wherever its bay sits.
bl::GameObject* FinishOf(bl::GameObject* o) {
  if (o->CompareTag(Tags::Finish)) return o;
  for (bl::Transform* k : o->transform.Children())
    if (bl::GameObject* f = FinishOf(k->gameObject)) return f;
  return nullptr;
}

// What guides the player to the bay: the level's goal, the distance to the
// bay, an arrow over the car pointing at it, and the rear view while backing up.
void Guidance(bl::GameObject* ui, GamePlay_PC* gm, const bl::PoliceCar& car, int level) {
  std::vector<bl::Ref<bl::GameObject>> bays;
  for (bl::GameObject* l : gm->Levels_)
    if (bl::GameObject* f = FinishOf(l)) bays.emplace_back(f);
  kit::Label(ui, "Goal", kLevels[level].goal, kit::kTop, {0, -80}, {560, 44}, 30);
  auto* speed = ui->AddComponent<SpeedReadout>();
  speed->car = car.controller;
  speed->text = kit::Label(ui, "Speed", SpeedReadout::Format(0), kit::kTop, {0, -170}, {240, 40}, 30);
  auto* distance = ui->AddComponent<DistanceReadout>();
  distance->from = &car.root->transform;
  distance->targets = bays;
  distance->label = "Bay";
  distance->text = kit::Label(ui, "Distance", "", kit::kTop, {0, -125}, {240, 40}, 30, kit::kGold);
  bl::GameObject* arrow = BuildGuideArrow("Bay_Arrow", &car.root->transform, bays);
  arrow->GetComponent<GuideArrow>()->height = 2.3f;
  ui->AddComponent<EnableWhileActive>()->show = arrow;

  bl::GameObject* rear = bl::GameObject::Create("Rear_View", car.root);
  rear->transform.SetLocalPosition({0, 2.2f, -1.6f});
  rear->transform.SetLocalRotation(bl::Quaternion::Euler(18, 180, 0));
  auto* rearCam = rear->AddComponent<bl::Camera>();
  rearCam->depth = 5;
  rearCam->SetEnabled(false);
  auto* view = ui->AddComponent<RearView>();
  view->car = car.controller;
  view->camera = rearCam;
  bl::Text* label = kit::Label(ui, "Rear_View_Label", "REAR VIEW", kit::kCentre, {0, 150}, {300, 44}, 32,
                               bl::Color::Hex(0xffa31a));
  view->label = label->gameObject;
  view->label->SetActive(false);
}

// The "Parked!" board over the car, its word on a canvas in the world.
void ParkedBoard(bl::GameObject* sign) {
  MeshObject(sign, "Board", bl::PrimitiveMesh::Cube, {}, {2.4f, 0.8f, 0.1f}, kGreen);
  bl::GameObject* face = kit::Canvas("Board_Text", 0, sign);
  face->GetComponent<bl::Canvas>()->mode = bl::Canvas::Mode::World;
  face->transform.SetLocalPosition({0, 0, -0.07f});
  face->transform.SetLocalScale(bl::Vector3::One() * 0.01f);
  bl::UiRect::Of(face)->SetSize({240, 80});
  kit::Label(face, "Text", "PARKED!", kit::kCentre, {0, 0}, {230, 76}, 56);
}

bl::Button* Op(bl::GameObject* parent, const std::string& name, const std::string& caption, bl::Vector2 anchor,
               bl::Vector2 pos, std::function<void()> fn, bl::Color color = bl::Color::Hex(0x2d6cdf)) {
  return kit::MakeButton(parent, name, caption, anchor, pos, {240, 76}, std::move(fn), color);
}

}  // namespace

void BuildGamePlayParking(bl::Scene& /*scene*/) {
  // Started straight into this scene (a test, QA), the ad service comes along.
  if (!AdManager::instance) kit::AdService(false);
  kit::RegisterGameTextures();
  bl::GameObject* ground = MeshObject(nullptr, "Ground", bl::PrimitiveMesh::Plane, {0, 0, 10}, {120, 1, 120}, kAsphalt);
  auto* floor = ground->AddComponent<bl::BoxCollider>();
  floor->center = {0, -0.5f, 0};
  floor->size = {1, 1, 1};

  auto* gm = bl::GameObject::Create("GamePlay_PC")->AddComponent<GamePlay_PC>();
  gm->Music_bgGamePlay = kit::Sound(gm->gameObject, "Music_bgGamePlay", "engine", true, 0.35f, true);
  gm->Music_Finish = kit::Sound(gm->gameObject, "Music_Finish", "coin", false, 0.8f, false);

  bl::GameObject* starts = bl::GameObject::Create("Pos_start");
  bl::GameObject* levels = bl::GameObject::Create("Levels_");
  for (int i = 0; i < static_cast<int>(std::size(kLevels)); ++i) {
    gm->Pos_start.push_back(StartMarker(starts, i, kLevels[i].start, kLevels[i].yaw));
    bl::GameObject* level = bl::GameObject::Create("Levels__" + std::to_string(i), levels);
    kLevels[i].build(level);
    level->SetActive(false);
    gm->Levels_.push_back(level);
  }

  // The police car; its child 0 is the "Parked!" sign shown at the finish.
  bl::PoliceCar car = bl::BuildPoliceCar(nullptr, "Player_", kLevels[0].start, Yaw(kLevels[0].yaw));
  bl::GameObject* sign = bl::GameObject::Create("Parked_Sign", car.root);
  sign->transform.SetSiblingIndex(0);
  sign->transform.SetLocalPosition({0, 3.0f, 0});
  ParkedBoard(sign);
  for (int i = 0; i < 8; ++i) {
    float a = i * 45.0f * bl::kDeg2Rad;
    MeshObject(sign, "Confetti_" + std::to_string(i), bl::PrimitiveMesh::Cube,
               {std::cos(a) * 1.6f, 0.6f + 0.3f * static_cast<float>(i % 3), std::sin(a) * 1.0f},
               bl::Vector3::One() * 0.15f, Paint(i));
  }
  sign->SetActive(false);
  car.root->AddComponent<Player_police_Car>()->GM_PC = gm;
  car.root->SetActive(false);
  gm->Player_ = car.root;

  gm->car_Cam_my = bl::BuildCarCamera(nullptr, "car_Cam_my", car.controller);

  // Driving controls with the pause and scheme buttons, under the top banners.
  bl::GameObject* ui = kit::Canvas("Ui_Game");
  bl::CarControlsUi controls = bl::BuildCarControls(ui, car.controller);
  Op(ui, "Puase_Game", "Pause", kit::kTopRight, {-140, -120}, [gm] { gm->Puase_Game(); });
  // The control schemes down the left, the one in use lit.
  auto* schemes = ui->AddComponent<ChoiceHighlight>();
  const struct {
    const char* op;
    bl::MobileController mode;
    void (GamePlay_PC::*fn)();
  } choices[] = {{"Steering", bl::MobileController::SteeringWheel, &GamePlay_PC::Steering},
                 {"Touch", bl::MobileController::TouchScreen, &GamePlay_PC::Touch},
                 {"tilt", bl::MobileController::Gyro, &GamePlay_PC::tilt}};
  float y = -110;
  for (const auto& c : choices) {
    auto fn = c.fn;
    bl::Button* b = kit::MakeButton(ui, c.op, SchemeName(c.mode), kit::kTopLeft, {120, y}, {200, 62},
                                    [gm, fn] { (gm->*fn)(); });
    schemes->Add(b->gameObject, [mode = c.mode] { return bl::CarSettings::Mobile() == mode; });
    y -= 74;
  }
  gm->Ui_Game = ui;
  DressCarControls(controls);
  int level = LevelSelection_Police_CarParking::LevelNo;
  Guidance(ui, gm, car, level >= 0 && level < static_cast<int>(std::size(kLevels)) ? level : 0);

  // Panels: 0 completion, 1 pause, 2 ad wait overlay; the first two keep
  // above the bottom-left rectangle banner that shows with them.
  bl::GameObject* canvas = kit::Canvas("Canvas", 10);
  bl::GameObject* done = kit::Panel(canvas, "Panels__0", kPanel);
  kit::Label(done, "Title", "PARKED!", kit::kTop, {0, -140}, {900, 110}, 84, kit::kGold);
  kit::RewardLine(done, {{"coin_cash", "+1000 " + std::string(kit::kCashName)}}, {0, 100});
  Op(done, "NExt", "Next", kit::kCentre, {0, 10}, [gm] { gm->NExt(); }, kGreen);
  Op(done, "Replay", "Replay", kit::kCentre, {-280, 10}, [gm] { gm->Replay(); });
  Op(done, "Home", "Home", kit::kCentre, {280, 10}, [gm] { gm->Home(); }, kRed);
  bl::GameObject* pause = kit::Panel(canvas, "Panels__1", kPanel);
  kit::Label(pause, "Title", "PAUSED", kit::kTop, {0, -140}, {900, 110}, 84);
  Op(pause, "Resumme", "Resume", kit::kCentre, {0, 10}, [gm] { gm->Resumme(); }, kGreen);
  Op(pause, "Replay", "Replay", kit::kCentre, {-280, 10}, [gm] { gm->Replay(); });
  Op(pause, "Home", "Home", kit::kCentre, {280, 10}, [gm] { gm->Home(); }, kRed);
  bl::GameObject* wait = kit::Panel(canvas, "Panels__2", bl::Color(0, 0, 0, 0.8f));
  kit::Label(wait, "Text", "Loading...", kit::kCentre, {0, 0}, {700, 60}, 40);
  for (bl::GameObject* p : {done, pause, wait}) {
    p->SetActive(false);
    gm->Panels_.push_back(p);
  }
  // Escape and P pause; Escape leaves a panel through its Resume or Home,
  // Return takes the panel's first choice.
  kit::DesktopKeys({
      {{"Escape"}, {"Canvas/Panels__1/Resumme", "Canvas/Panels__0/Home", "Ui_Game/Puase_Game"}},
      {{"P"}, {"Ui_Game/Puase_Game"}},
      {{"Return"}, {"Canvas/Panels__1/Resumme", "Canvas/Panels__0/NExt"}},
  });
}

}  // namespace content
