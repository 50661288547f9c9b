#include "content/scenes/game_play_level.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/kit/scene_kit.h"
#include "content/kit/sound_kit.h"
#include "content/kit/textures_kit.h"
#include "content/scenes/game_play_props.h"
#include "content/scenes/people_meshes.h"
#include "content/scenes/town_meshes.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/chase/chase.h"
#include "game/framework/store_keys.h"
#include "platform/vehicle/vehicle.h"
#include "platform/waypoints/waypoints.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::PrimitiveMesh;
using bl::Vector3;
using kit::Block;
using kit::Volume;

constexpr float kRoad = 14;            // road width
constexpr float kLane = 3.5f;          // lane centre from the road's middle
constexpr float kWalk = 5;             // sidewalk width
constexpr float kBuildingWidth = 14;   // every block is square
constexpr float kCarAt = 25;           // the police car's distance along the bottom street
constexpr float kWheelRadius = 0.35f;  // of the cars that ride a path

// Every load of a level looks the same: 16 bits of a fixed stream, 0 to 1.
struct Dice {
  bl::RandomStream stream;
  float Next() { return static_cast<float>((stream.Next() >> 8) & 0xffff) / 65535.0f; }
};

struct Plan;

// One level while it is being built.
struct LevelBuild {
  LevelBuild(int l, const Plan& p) : level(l), plan(p), dice{bl::RandomStream(static_cast<uint32_t>(1234 + 97 * l))} {}
  int level;
  const Plan& plan;
  Dice dice;
  GameObject* root = nullptr;
  std::vector<Vector3> corners;  // of the road ring
  bl::WaypointPath* inner = nullptr;
  bl::WaypointPath* outer = nullptr;
  ChaseLevelObjects out;
};

// The criminal's speed must leave the police car room to catch up: on the
// small Highway ring the straights are too short for its top speed, so the
// criminal there is held below the others.
struct Plan {
  const char* name;
  float halfW, halfD;
  Color ground, road, building;
  int traffic;
  float criminalSpeed;
  void (*criminals)(LevelBuild&);
};

std::vector<Vector3> Ring(float hw, float hd, float out) {
  return {{-hw - out, 0, -hd - out}, {hw + out, 0, -hd - out}, {hw + out, 0, hd + out}, {-hw - out, 0, hd + out}};
}

// One straight stretch of road with its kerbs and sidewalks, from a to b.
void Street(GameObject* parent, const std::string& name, Vector3 a, Vector3 b, const Plan& p) {
  Vector3 d = b - a;
  float len = d.Magnitude();
  bl::Quaternion rot = bl::Quaternion::LookRotation(d.Normalized());
  GameObject* s = GameObject::Create(name, parent);
  s->transform.SetLocalPosition((a + b) * 0.5f);
  s->transform.SetLocalRotation(rot);
  float full = len + kRoad;
  bl::MeshObject(s, "Asphalt", PrimitiveMesh::Cube, {0, 0.01f, 0}, {kRoad, 0.02f, full}, p.road);
  bl::MeshObject(s, "Centre_Line", PrimitiveMesh::Cube, {0, 0.025f, 0}, {0.25f, 0.01f, full}, Color::Hex(0xe8d36a));
  for (float side : {-1.0f, 1.0f}) {
    Block(s, side < 0 ? "Kerb_L" : "Kerb_R", {side * (kRoad / 2 + 0.2f), 0, 0}, {0.4f, 0.18f, full},
          Color::Hex(0xb9b9b4));
    bl::MeshObject(s, side < 0 ? "Walk_L" : "Walk_R", PrimitiveMesh::Cube,
                   {side * (kRoad / 2 + 0.4f + kWalk / 2), 0.09f, 0}, {kWalk, 0.18f, full}, Color::Hex(0x9c9a94));
  }
  // Zebra crossings short of each junction, lane arrows in the driving direction.
  if (len < 4 * kRoad) return;
  for (float end : {-1.0f, 1.0f})
    bl::MeshObject(s, "Crosswalk", CrosswalkMesh(kRoad - 1), {0, 0.03f, end * (len / 2 - kRoad / 2 - 2)});
  for (float along : {-0.25f, 0.25f})
    for (float lane : {-kLane, kLane}) bl::MeshObject(s, "Lane_Arrow", LaneArrowMesh(), {lane, 0.03f, along * len});
}

GameObject* Figure(GameObject* parent, const std::string& name, Vector3 pos, Color body) {
  GameObject* f = GameObject::Create(name, parent);
  f->transform.SetLocalPosition(pos);
  bl::MeshObject(f, "Body", PrimitiveMesh::Capsule, {0, 0.9f, 0}, {0.55f, 0.75f, 0.4f}, body);
  bl::MeshObject(f, "Head", PrimitiveMesh::Sphere, {0, 1.75f, 0}, {0.3f, 0.3f, 0.3f}, Color::Hex(0xd8a27a));
  return f;
}

std::shared_ptr<bl::AnimatorController> TrafficController() {
  static const std::shared_ptr<bl::AnimatorController> shared = [] {
    std::string error;
    auto c = bl::AnimatorController::FromJson(R"({
      "name": "Traffic_Car",
      "parameters": [],
      "clips": [{"name": "drive", "length": 0.8, "loop": true,
                 "tracks": [{"bone": "Model", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.4, "v": [0.6, 0, 0.4]},
                                                      {"t": 0.8, "v": [0, 0, 0]}]}]}],
      "states": [{"name": "Drive", "clip": "drive"}],
      "transitions": []
    })", &error);
    if (!c) bl::Log::Error("Traffic car controller is broken: " + error);
    return c;
  }();
  return shared;
}

// The motorbike: painted fairing and tank, the rest in its own colours.
const bl::SharedMesh& BikeBody() {
  static const bl::SharedMesh mesh = [] {
    bl::MeshBuilder b;
    b.Extrude({{0.55f, 0.75f}, {0.95f, 0.8f}, {0.9f, 1.15f}, {0.55f, 1.25f}}, 0.42f, Color::White());  // fairing
    b.Box({0.4f, 0.26f, 0.6f}, 0.09f, Color::White(), {{0, 1.05f, 0.2f}});                             // tank
    b.Box({0.3f, 0.16f, 0.5f}, 0.05f, Color::White(), {{0, 0.98f, -0.75f}, bl::Quaternion::Euler(-12, 0, 0)});
    return b.Build("bike_body");
  }();
  return mesh;
}

const bl::SharedMesh& BikeTrim() {
  static const bl::SharedMesh mesh = [] {
    const Color dark = Color::Hex(0x222326), chrome = Color::Hex(0xb8bcc2);
    bl::MeshBuilder b;
    b.Extrude({{-0.75f, 0.45f}, {0.55f, 0.55f}, {0.5f, 0.95f}, {-0.2f, 0.85f}, {-0.75f, 0.85f}}, 0.2f, dark);  // frame
    b.Box({0.3f, 0.09f, 0.55f}, 0.04f, Color::Hex(0x151515), {{0, 1.02f, -0.3f}});                           // seat
    for (float x : {-0.09f, 0.09f})  // the forks down to the front axle
      b.Box({0.05f, 0.75f, 0.05f}, 0, chrome, {{x, 0.72f, 0.68f}, bl::Quaternion::Euler(-25, 0, 0)});
    b.Box({0.75f, 0.04f, 0.04f}, 0.01f, dark, {{0, 1.2f, 0.55f}});  // handlebar
    b.Box({0.16f, 0.12f, 0.06f}, 0.03f, Color::Hex(0xf4f0d8), {{0, 1.02f, 0.96f}});
    b.Lathe({{0, -0.35f}, {0.06f, -0.35f}, {0.06f, 0.35f}, {0, 0.35f}}, 10, chrome,
            {{0.2f, 0.5f, -0.5f}, bl::Quaternion::Euler(80, 0, 0)});  // exhaust
    return b.Build("bike_trim");
  }();
  return mesh;
}

// What a path vehicle looks like: a traffic shape, a getaway shape, or with
// two wheels the motorbike.
struct Look {
  bl::CarShape shape = bl::CarShape::Saloon;
  const GetawayShape* getaway = nullptr;
};

// A car (or, with two wheels, a motorbike) that rides a path: its drawn
// model is child 0, its driver child 1, then the wheels.
GameObject* PathVehicle(GameObject* parent, const std::string& name, bl::WaypointPath* path, float speed, float offset,
                        Color paint, int wheels, Look look = {}, std::vector<GameObject*>* wheelList = nullptr) {
  GameObject* car = GameObject::Create(name, parent);
  if (wheels == 4 && look.getaway) {
    BuildGetawayModel(car, "Model", paint, *look.getaway);
  } else if (wheels == 4) {
    bl::BuildCarModel(car, "Model", paint, look.shape);
  } else {
    GameObject* m = GameObject::Create("Model", car);
    bl::MeshObject(m, "Body", BikeBody(), {}, paint);
    bl::MeshObject(m, "Trim", BikeTrim(), {}, Color::White(), "bike_trim");
  }
  Figure(car, "Driver", {0, wheels == 4 ? 0.2f : 0.5f, -0.2f}, Color::Hex(0x2b2b2b))
      ->transform.SetLocalScale({0.8f, 0.8f, 0.8f});
  float x = wheels == 4 ? 0.8f : 0;
  float z = wheels == 4 ? 1.35f : 0.75f;
  for (int i = 0; i < wheels; ++i) {
    Vector3 at =
        wheels == 4 ? Vector3{i % 2 ? x : -x, kWheelRadius, i < 2 ? z : -z} : Vector3{0, kWheelRadius, i == 0 ? z : -z};
    GameObject* pivot = GameObject::Create("Wheeels_" + std::to_string(i), car);
    pivot->transform.SetLocalPosition(at);
    bl::MeshObject(pivot, "Tyre", wheels == 4 ? bl::CarWheelMesh() : bl::BikeWheelMesh(), {});
    if (wheelList) wheelList->push_back(pivot);
  }
  auto* box = car->AddComponent<bl::BoxCollider>();
  box->size = wheels == 4 ? Vector3{1.8f, 1.4f, 4.3f} : Vector3{0.7f, 1.3f, 2.0f};
  box->center = {0, 0.8f, 0};
  bl::AddWaypointFollower(car, path, speed, 0, true, offset);
  return car;
}

// Ground: one solid slab, its top at y = 0; and the ring of streets.
void Ground(LevelBuild& b) {
  const Plan& p = b.plan;
  GameObject* ground = bl::MeshObject(b.root, "Ground", PrimitiveMesh::Cube, {0, -0.5f, 0},
                                      {2 * p.halfW + 260, 1, 2 * p.halfD + 260}, p.ground);
  ground->AddComponent<bl::BoxCollider>();
  for (int i = 0; i < 4; ++i) {
    Street(b.root, "Street_" + std::to_string(i), b.corners[i], b.corners[(i + 1) % 4], p);
    b.out.streets.push_back({b.corners[i], b.corners[(i + 1) % 4]});
  }
  b.out.streetWidth = kRoad;
}

// A block of `storeys` on the ground at `at`: its walls in its style's
// picture and its colour, what stands out of them, and one solid box.
void Building(GameObject* parent, const std::string& name, Vector3 at, int storeys, FacadeStyle style, int variant,
              Color color) {
  constexpr float kWidth = kBuildingWidth;
  const float height = BuildingHeight(storeys);
  GameObject* house = GameObject::Create(name, parent);
  house->transform.SetLocalPosition(at);
  auto* solid = house->AddComponent<bl::BoxCollider>();
  solid->size = {kWidth, height, kWidth};
  solid->center = {0, height / 2, 0};
  GameObject* walls = bl::MeshObject(house, "Facade", FacadeMesh(kWidth, storeys, variant), {}, color);
  auto* r = walls->GetComponent<bl::MeshRenderer>();
  r->SetMaterial({"facade", color, kit::FacadeTexture(static_cast<int>(style))});
  bl::MeshObject(house, "Dressing", DressingMesh(kWidth, storeys, style, variant), {});
}

// Buildings outside the ring (the left side is the river bank) and inside.
void Town(LevelBuild& b) {
  GameObject* town = GameObject::Create("Buildings", b.root);
  const float setback = kRoad / 2 + kWalk + 6;
  int n = 0;
  // Inside the ring a row runs between two side streets: a block whose
  // half-width reaches a side street's road or pavement is left out (its
  // dice are still drawn, so the rest of the town stays as it was).
  const float clear = kRoad / 2 + kWalk + kBuildingWidth / 2;
  auto row = [&](Vector3 from, Vector3 to, Vector3 outward, bool inner) {
    Vector3 d = to - from;
    float len = d.Magnitude();
    Vector3 dir = d.Normalized();
    for (float s = 10; s < len - 10; s += 22 + b.dice.Next() * 8) {
      float h = 8 + b.dice.Next() * (inner ? 14 : 30);
      Vector3 at = from + dir * s + outward * (setback + 7);
      Color c = Color::Lerp(b.plan.building, Color::Hex(0xd0c8b8), b.dice.Next() * 0.5f);
      int storeys = std::max(2, static_cast<int>((h - 0.8f) / kStorey));
      if (inner && (s < clear || s > len - clear)) continue;
      Building(town, "Building_" + std::to_string(n), at, storeys, static_cast<FacadeStyle>(n % 3), n / 3 % 3, c);
      ++n;
    }
  };
  const auto& c = b.corners;
  row(c[0], c[1], {0, 0, -1}, false);
  row(c[1], c[2], {1, 0, 0}, false);
  row(c[2], c[3], {0, 0, 1}, false);
  row(c[0], c[1], {0, 0, 1}, true);
  row(c[2], c[3], {0, 0, -1}, true);
}

// Where the chase is lost: the river beyond the left street, a dead end off
// the top street closed by a works fence, and the fall off the town's edge.
void FailZones(LevelBuild& b) {
  const float hw = b.plan.halfW, hd = b.plan.halfD;
  const std::string fail(Tags::Fail);
  bl::MeshObject(b.root, "River", PrimitiveMesh::Cube, {-hw - 40, -0.3f, 0}, {50, 0.4f, 2 * hd + 120},
                 Color::Hex(0x2a5d8f, 0.9f));
  auto why = [](GameObject* zone, const char* reason) { zone->AddComponent<FailZone>()->reason = reason; };
  why(Volume(b.root, "Fail_Water", {-hw - 40, 1, 0}, {50, 4, 2 * hd + 120}, fail), "You drove into the river");
  Street(b.root, "Dead_End_Road", {0, 0, hd}, {0, 0, hd + 55}, b.plan);
  b.out.streets.push_back({{0, 0, hd}, {0, 0, hd + 55}});
  Block(b.root, "Works_Fence", {0, 0, hd + 60}, {kRoad + 2, 1.4f, 0.5f}, Color::Hex(0xff7a1a));
  why(Volume(b.root, "Fail_DeadEnd", {0, 1.5f, hd + 52}, {kRoad, 3, 6}, fail), "You drove into the roadworks");
  why(Volume(b.root, "Fail_Fall", {0, -25, 0}, {2 * hw + 800, 6, 2 * hd + 800}, fail),
      "You drove off the edge of town");
}

// Beside a lamp on the sidewalk: a bench facing the road, a bin, and every
// other time a hydrant at the kerb. Drawn only: nothing here stops a car.
void StreetFurniture(GameObject* parent, Vector3 at, Vector3 along, Vector3 toRoad, int n) {
  bl::Quaternion facing = bl::Quaternion::LookRotation(toRoad);
  bl::MeshObject(parent, "Bench", BenchMesh(), at + along * 2.5f)->transform.SetLocalRotation(facing);
  bl::MeshObject(parent, "Bin", BinMesh(), at - along * 2.0f);
  if (n % 2 == 0) bl::MeshObject(parent, "Hydrant", HydrantMesh(), at + toRoad * 1.2f - along * 4.5f);
}

// Street lamps with their benches, bins and hydrants, and park trees.
void Props(LevelBuild& b) {
  GameObject* props = GameObject::Create("Props", b.root);
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    Vector3 from = b.corners[i], to = b.corners[(i + 1) % 4];
    for (float t = 0.1f; t < 0.95f; t += 0.2f) {
      Vector3 at = Vector3::Lerp(from, to, t);
      Vector3 in = (Vector3{0, 0, 0} - at).Normalized() * (kRoad / 2 + 1.5f);
      GameObject* lamp = bl::MeshObject(props, "Lamp", PrimitiveMesh::Cylinder, at + in + Vector3{0, 3, 0},
                                        {0.2f, 3, 0.2f}, Color::Hex(0x444a52));
      bl::MeshObject(lamp, "Light", PrimitiveMesh::Sphere, {0, 1.05f, 0}, {2.5f, 0.12f, 2.5f}, Color::Hex(0xfff1b0));
      StreetFurniture(props, at + in * 1.25f + Vector3{0, 0.18f, 0}, (to - from).Normalized(), -in.Normalized(), n++);
    }
  }
  for (int i = 0; i < 10; ++i) {
    Vector3 at{(b.dice.Next() - 0.5f) * (b.plan.halfW - 30), 0, (b.dice.Next() - 0.5f) * (b.plan.halfD - 40)};
    GameObject* tree = Block(props, "Tree", at, {0.6f, 3, 0.6f}, Color::Hex(0x6b4a2b));
    bl::MeshObject(tree, "Crown", PrimitiveMesh::Sphere, {0, 0.9f, 0}, {6, 1.2f, 6}, Color::Hex(0x2f6b2f));
  }
}

// Whether a car may be parked `s` metres along ring street `street`: clear
// of the junctions and their crossings, of the police car's start, the
// traffic lights, the dead end and level 2's onlookers.
bool KerbClear(const LevelBuild& b, int street, float s, float len) {
  const float hw = b.plan.halfW, hd = b.plan.halfD;
  if (s < kRoad + 16 || s > len - kRoad - 16) return false;
  auto near = [s](float at, float room) { return std::abs(s - at) < room; };
  switch (street) {
    case 0: return s > kCarAt + 50;
    case 1: return !near(hd, 16) && !near(hd - 14, 10);
    case 2: return !near(hw, 16);
    default: return true;
  }
}

// Cars parked nose to tail along the ring's outer kerbs, in runs with gaps.
// They stand on the pavement, off the road, so nothing that drives the
// road meets them; each is a solid box for a car that mounts the kerb,
// drawn in two shared meshes (its painted body, its trim with the wheels).
// The inner pavement has the lamps and benches.
void KerbsideCars(LevelBuild& b) {
  GameObject* parked = GameObject::Create("Parked_Cars", b.root);
  // Their own dice: where cars are parked changes nothing else of the level.
  Dice dice{bl::RandomStream(static_cast<uint32_t>(4321 + 31 * b.level))};
  const Color paints[7] = {Color::Hex(0xc9c9c4), Color::Hex(0x4a5a6e), Color::Hex(0x6e2a2a), Color::Hex(0x2f4f3f),
                           Color::Hex(0x8c8f94), Color::Hex(0x2a3550), Color::Hex(0xa88a5a)};
  const bl::CarShape shapes[4] = {bl::CarShape::Saloon, bl::CarShape::Hatchback, bl::CarShape::Saloon,
                                  bl::CarShape::Van};
  constexpr float kBay = 6.5f, kFromMiddle = kRoad / 2 + 0.4f + 1.0f, kPavement = 0.18f;
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    Vector3 a = b.corners[i], c = b.corners[(i + 1) % 4];
    Vector3 along = (c - a).Normalized();
    Vector3 outward = ((a + c) * 0.5f).Normalized();
    float len = (c - a).Magnitude();
    for (float s = 0; s < len; s += kBay) {
      if (!KerbClear(b, i, s, len) || dice.Next() > 0.5f) continue;
      Vector3 at = a + along * s + outward * kFromMiddle + Vector3{0, kPavement, 0};
      bl::CarShape shape = shapes[n % 4];
      GameObject* car = GameObject::Create("Parked_Car_" + std::to_string(n), parked);
      car->transform.SetLocalPosition(at);
      car->transform.SetLocalRotation(bl::Quaternion::LookRotation(along));
      auto* box = car->AddComponent<bl::BoxCollider>();
      box->size = {1.8f, 1.4f, 4.3f};
      box->center = {0, 0.8f, 0};
      bl::MeshObject(car, "Body", bl::CarMeshesOf(shape).body, {}, paints[n % 7]);
      bl::MeshObject(car, "Trim", ParkedCarMesh(shape), {}, Color::White(), "car_trim");
      ++n;
    }
  }
}

// Paths: the criminals take the inner lane, traffic both.
void Paths(LevelBuild& b) {
  b.inner = bl::BuildWaypointPath(b.root, "Path_Inner", Ring(b.plan.halfW, b.plan.halfD, -kLane), 10);
  b.outer = bl::BuildWaypointPath(b.root, "Path_Outer", Ring(b.plan.halfW, b.plan.halfD, kLane), 10);
}

// Traffic lights with stop zones on the right and top streets.
void TrafficLights(LevelBuild& b) {
  for (int i = 0; i < 2; ++i) {
    Vector3 at = i == 0 ? Vector3{b.plan.halfW, 0, 0} : Vector3{0, 0, b.plan.halfD};
    GameObject* light = GameObject::Create("Traffic_Light_" + std::to_string(i), b.root);
    light->transform.SetLocalPosition(at);
    Vector3 poleAt = (i == 0 ? Vector3{kRoad / 2 + 1, 0, 0} : Vector3{0, 0, -kRoad / 2 - 1}) + Vector3{0, 2.5f, 0};
    GameObject* pole =
        bl::MeshObject(light, "Pole", PrimitiveMesh::Cylinder, poleAt, {0.25f, 2.5f, 0.25f}, Color::Hex(0x333333));
    GameObject* lamp = bl::MeshObject(pole, "Lamp", PrimitiveMesh::Sphere, {0, 1.1f, 0}, {3, 0.3f, 3}, Color::Red());
    bl::MeshObject(light, "Stop_Line", PrimitiveMesh::Cube, i == 0 ? Vector3{0, 0.035f, -2.5f} : Vector3{2.5f, 0.035f, 0},
                   i == 0 ? Vector3{kRoad, 0.02f, 0.5f} : Vector3{0.5f, 0.02f, kRoad}, Color::Hex(0xeeeeea));
    GameObject* zone =
        Volume(light, "Stop_Zone", {0, 1, 0}, i == 0 ? Vector3{kRoad, 2, 4} : Vector3{4, 2, kRoad}, "Untagged");
    zone->AddComponent<traffic_stop>();
    auto* cycle = light->AddComponent<TrafficLight>();
    cycle->zone = zone;
    cycle->lamp = lamp;
    cycle->phase = 4.0f * i;
  }
}

// Obstacles at the road's edges: they blink when the police car hits them.
void Obstacles(LevelBuild& b) {
  const float hw = b.plan.halfW, hd = b.plan.halfD;
  for (int i = 0; i < 3; ++i) {
    float t = 0.3f + 0.25f * i;
    Vector3 at =
        i == 1 ? Vector3{hw + kLane * 1.6f, 0, -hd + t * 2 * hd} : Vector3{-hw + t * 2 * hw, 0, -hd + kLane * 1.6f};
    GameObject* cone = bl::MeshObject(b.root, "Hurdel_" + std::to_string(i), PrimitiveMesh::Cube,
                                      at + Vector3{0, 0.5f, 0}, {1.2f, 1, 1.2f}, Color::Hex(0xff8c1a));
    cone->AddComponent<bl::BoxCollider>();
    auto* rb = cone->AddComponent<bl::Rigidbody>();
    rb->mass = 25;
    auto* h = cone->AddComponent<Hurdel_Script>();
    h->Mat_Default = {"obstacle", Color::Hex(0xff8c1a), ""};
    h->Mat_Cahng = {"obstacle_alert", Color::Hex(0xff2020), ""};
    h->Alert_Sound = kit::Sound(cone, "Alert_Sound", "alarm", false, 0.6f, false);
  }
}

// The police car, beside the officer's start on the bottom street.
void PoliceCar(LevelBuild& b) {
  ChaseLevelObjects& out = b.out;
  bl::PoliceCar police =
      bl::BuildPoliceCar(nullptr, "Players_Game_" + std::to_string(b.level),
                         {-b.plan.halfW + kCarAt, 0, -b.plan.halfD - kLane}, bl::Quaternion::Euler(0, 90, 0));
  GameObject* car = out.policeCar = police.root;
  car->SetActive(false);
  police.controller->SetEnabled(false);  // until the engine is started
  car->AddComponent<Player_my>();
  GameObject* sensor = Volume(car, "Player_Trigger", {0, 1.1f, 2.5f}, {4.2f, 2.2f, 10}, "Untagged");
  sensor->AddComponent<bl::Rigidbody>()->isKinematic = true;  // its own body: the car's is the car alone
  sensor->AddComponent<Player_my_Sensor>();
  GameObject* brakes = out.brakeLights = GameObject::Create("Break_Lights22_" + std::to_string(b.level), car);
  for (float x : {-0.62f, 0.62f})
    bl::MeshObject(brakes, "Lamp", PrimitiveMesh::Cube, {x * 1.05f, 0.85f, -2.17f}, {0.38f, 0.15f, 0.06f},
                   Color::Hex(0xff2020));
  brakes->SetActive(false);
  out.doorSpot = GameObject::Create("Door_Spot", car);
  out.doorSpot->transform.SetLocalPosition({-2.4f, 0.1f, 0.3f});
  out.officerStart = car->transform.TransformPoint({-9, 0.1f, -5});
  // Facing the driver's door, so the car is in view from the first step.
  Vector3 toDoor = out.doorSpot->transform.Position() - out.officerStart;
  toDoor.y = 0;
  out.officerFacing = bl::Quaternion::LookRotation(toDoor.Normalized());
}

// Traffic, off until the officer reaches the car; kept clear of it.
void Traffic(LevelBuild& b) {
  GameObject* traffic = b.out.traffic = GameObject::Create("Traffic_Lev_" + std::to_string(b.level), b.root);
  traffic->SetActive(false);
  const Color paints[5] = {Color::Hex(0xd9d9d9), Color::Hex(0x3a7bd5), Color::Hex(0x8a2be2), Color::Hex(0x2e8b57),
                           Color::Hex(0x8b5a2b)};
  const bl::CarShape shapes[4] = {bl::CarShape::Saloon, bl::CarShape::Hatchback, bl::CarShape::Van,
                                  bl::CarShape::Taxi};
  const float perimeter = 4 * (b.plan.halfW + b.plan.halfD);
  const int count = b.plan.traffic;
  for (int i = 0; i < count; ++i) {
    bool innerLane = i % 2 == 0;
    float at = kCarAt + 70 + (perimeter - 120) * (static_cast<float>(i) / count);
    bl::CarShape shape = shapes[i % 4];
    Color paint = shape == bl::CarShape::Taxi ? Color::Hex(0xf2c230) : paints[i % 5];
    GameObject* t = PathVehicle(traffic, "Traffic_Car_" + std::to_string(i), innerLane ? b.inner : b.outer,
                                7 + b.dice.Next() * 3, at, paint, 4, {shape});
    t->tag = std::string(Tags::TrafficCar);
    auto* anim = t->AddComponent<bl::Animator>();
    anim->SetController(TrafficController());
    auto* horn = t->AddComponent<bl::AudioSource>();
    horn->SetClip("beep");
    horn->spatialBlend = 1;
  }
}

// ---- the criminals, one function per level: ahead of the police car on
// the inner lane, with the catch script the level's hand-over needs ----

const Color kGetawayRed = Color::Hex(0xb3202a);
const Color kGetawayBlack = Color::Hex(0x1b1b1f);
const Color kGetawayGreen = Color::Hex(0x34452f);
const Color kGetawayYellow = Color::Hex(0xf0b400);

template <class Spinner>
void SpinWheels(GameObject* car, std::vector<GameObject*> wheels, float speed) {
  auto* spin = car->AddComponent<Spinner>();
  spin->Wheeels = std::move(wheels);
  spin->speed = speed / kWheelRadius * bl::kRad2Deg;
}

// A criminal on the inner lane `ahead` of the police car: a car of the
// level's getaway shape, or with two wheels the motorbike.
template <class Catch>
GameObject* Criminal(LevelBuild& b, GameObject* parent, const std::string& name, int wheels, float ahead, Color paint,
                     GetawayShape shape = GetawayShape::WingedSaloon) {
  std::vector<GameObject*> w;
  float speed = b.plan.criminalSpeed;
  GameObject* c = PathVehicle(parent, name, b.inner, speed, kCarAt + ahead, paint, wheels, Look{bl::CarShape::Saloon, &shape}, &w);
  if (wheels == 4)
    SpinWheels<Wheel_roater>(c, std::move(w), speed);
  else
    SpinWheels<Wheel_roaterL3>(c, std::move(w), speed);
  c->AddComponent<Catch>();
  if (wheels == 4) {
    b.out.getawayCar = c;
    b.out.getawayPaint = paint;
    b.out.getawayShape = shape;
    // Its path starts on the police car's street, `ahead` of it in the inner lane.
    b.out.getawayStart = b.out.policeCar->transform.TransformPoint({-2 * kLane, 0, ahead});
  }
  return c;
}

// Level 0: the saloon rides inside Others_[8], brought out when the officer
// reaches the car.
void HarbourCriminals(LevelBuild& b) {
  GameObject* side = GameObject::Create("Others_8", b.root);
  side->SetActive(false);
  b.out.others.push_back({8, side});
  b.out.criminal = Criminal<enemy_Chase_Scritp>(b, side, "Eneny_Cars_0", 4, 60, kGetawayRed);
}

void DowntownCriminals(LevelBuild& b) {
  b.out.criminal = Criminal<enemy_Chase_Scritp>(b, b.root, "Eneny_Cars_1", 4, 60, kGetawayBlack, GetawayShape::Pickup);
}

// Level 2: the bag snatcher's bike, onlookers that go when it is caught, and
// the arrest scene round the rider.
void OldTownCriminals(LevelBuild& b) {
  GameObject* bike = b.out.criminal = Criminal<enemy_Chase_ScritpL3>(b, b.root, "Eneny_Cars_2", 2, 60, kGetawayRed);
  bike->SetActive(false);
  GameObject* crowd = GameObject::Create("Others_12", b.root);
  for (int i = 0; i < 4; ++i)
    Figure(crowd, "Onlooker", {b.plan.halfW + kRoad / 2 + 2, 0.18f, -20.0f + 4 * i}, Color::Hex(0x7a5fa0));
  GameObject* arrest = GameObject::Create("Others_13", bike);
  arrest->SetActive(false);
  b.out.others.push_back({12, crowd});
  b.out.others.push_back({13, arrest});
  for (int i = 0; i < 3; ++i) {
    GameObject* officer = GameObject::Create("Officer", arrest);
    officer->transform.SetLocalPosition({-2.0f + 2.0f * i, 0, 3});
    officer->transform.SetLocalRotation(bl::Quaternion::Euler(0, 180, 0));  // facing the rider
    bl::MeshObject(officer, "Uniform", OfficerMesh(), {});
  }
  // The arrest is seen through its own camera: the driving camera is off
  // until the level completes.
  GameObject* view = GameObject::Create("Arrest_Cam", arrest);
  const Vector3 eye{7, 4.5f, -5}, look{0, 1, 1.5f};
  view->transform.SetLocalPosition(eye);
  view->transform.SetLocalRotation(bl::Quaternion::LookRotation(look - eye));
  auto* viewCam = view->AddComponent<bl::Camera>();
  viewCam->depth = 0;
  viewCam->clearFlags = bl::CameraClear::Sky;
}

// Level 3: a biker (Others_[14]) and a getaway car (Others_[15]).
void RiversideCriminals(LevelBuild& b) {
  GameObject* bike = Criminal<enemy_Chase_ScritpL3>(b, b.root, "Others_14", 2, 70, kGetawayRed);
  GameObject* getaway = Criminal<enemy_Chase_ScritpL3>(b, b.root, "Others_15", 4, 55, kGetawayGreen, GetawayShape::FourByFour);
  bike->SetActive(false);
  getaway->SetActive(false);
  b.out.others.push_back({14, bike});
  b.out.others.push_back({15, getaway});
  b.out.criminal = bike;
  b.out.secondCriminal = getaway;
}

void HighwayCriminals(LevelBuild& b) {
  b.out.criminal = Criminal<enemy_Chase_Scritp>(b, b.root, "Eneny_Cars_4", 4, 60, kGetawayYellow, GetawayShape::Coupe);
  b.out.criminal->SetActive(false);
}

// On the road ahead of the criminal car, where its people get out.
void EnemyMarker(LevelBuild& b) {
  GameObject* m = GameObject::Create("Pos_EnMy_Car_" + std::to_string(b.level), b.out.criminal);
  m->transform.SetLocalPosition({0, 0, 9});
  b.out.enemyMarker = m;
}

const Plan kPlans[5] = {
    {"Harbour", 120, 80, Color::Hex(0x4f7a3a), Color::Hex(0x34373d), Color::Hex(0x8a7f70), 8, 15, HarbourCriminals},
    {"Downtown", 150, 100, Color::Hex(0x5d6b4a), Color::Hex(0x2f3136), Color::Hex(0x6f7f96), 10, 16, DowntownCriminals},
    {"Old_Town", 100, 100, Color::Hex(0x6b7a3f), Color::Hex(0x3b3a38), Color::Hex(0xa0765a), 8, 13, OldTownCriminals},
    {"Riverside", 160, 70, Color::Hex(0x3f7a55), Color::Hex(0x313439), Color::Hex(0x7d8c8a), 10, 15,
     RiversideCriminals},
    {"Highway", 90, 60, Color::Hex(0x7a7a45), Color::Hex(0x2b2d31), Color::Hex(0x9a8f86), 6, 14, HighwayCriminals},
};

}  // namespace

ChaseLevelObjects BuildChaseLevel(int level) {
  const Plan& p = kPlans[level];
  LevelBuild b(level, p);
  b.out.halfW = p.halfW;
  b.out.halfD = p.halfD;
  b.root = b.out.root = GameObject::Create("Levels_" + std::to_string(level));
  b.root->SetActive(false);
  b.corners = Ring(p.halfW, p.halfD, 0);
  Ground(b);
  Town(b);
  FailZones(b);
  Props(b);
  KerbsideCars(b);
  Paths(b);
  TrafficLights(b);
  Obstacles(b);
  PoliceCar(b);
  Traffic(b);
  p.criminals(b);
  EnemyMarker(b);
  return b.out;
}

}  // namespace content
