#include "content/scenes/game_play_level.h"

#include <memory>

#include "content/kit/sound_kit.h"
#include "content/scenes/game_play_props.h"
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
using bl::Vector3;

constexpr float kRoad = 14;     // road width
constexpr float kLane = 3.5f;   // lane centre from the road's middle
constexpr float kWalk = 5;      // sidewalk width

// The criminal's speed must leave the police car room to catch up: on the
// small Highway ring the straights are too short for its top speed, so the
// criminal there is held below the others.
struct Plan {
  const char* name;
  float halfW, halfD;
  Color ground, road, building;
  int traffic;
  float criminalSpeed;
};

const Plan kPlans[5] = {
    {"Harbour", 120, 80, Color::Hex(0x4f7a3a), Color::Hex(0x34373d), Color::Hex(0x8a7f70), 8, 15},
    {"Downtown", 150, 100, Color::Hex(0x5d6b4a), Color::Hex(0x2f3136), Color::Hex(0x6f7f96), 10, 16},
    {"Old_Town", 100, 100, Color::Hex(0x6b7a3f), Color::Hex(0x3b3a38), Color::Hex(0xa0765a), 8, 13},
    {"Riverside", 160, 70, Color::Hex(0x3f7a55), Color::Hex(0x313439), Color::Hex(0x7d8c8a), 10, 15},
    {"Highway", 90, 60, Color::Hex(0x7a7a45), Color::Hex(0x2b2d31), Color::Hex(0x9a8f86), 6, 14},
};

// A small fixed generator so every load of a level looks the same.
struct Dice {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xffff) / 65535.0f;
  }
};

GameObject* Mesh(GameObject* parent, const std::string& name, bl::PrimitiveMesh mesh, Vector3 pos, Vector3 scale,
                 Color color) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(pos);
  o->transform.SetLocalScale(scale);
  auto* r = o->AddComponent<bl::MeshRenderer>();
  r->mesh = mesh;
  r->SetMaterial({name, color, ""});
  return o;
}

// A box standing on `pos` (its bottom centre), solid.
GameObject* Block(GameObject* parent, const std::string& name, Vector3 pos, Vector3 size, Color color) {
  GameObject* o = Mesh(parent, name, bl::PrimitiveMesh::Cube, pos + Vector3{0, size.y / 2, 0}, size, color);
  o->AddComponent<bl::BoxCollider>();
  return o;
}

GameObject* Volume(GameObject* parent, const std::string& name, Vector3 centre, Vector3 size, const std::string& tag) {
  GameObject* o = GameObject::Create(name, parent);
  o->tag = tag;
  o->transform.SetLocalPosition(centre);
  auto* c = o->AddComponent<bl::BoxCollider>();
  c->size = size;
  c->isTrigger = true;
  return o;
}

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
  Mesh(s, "Asphalt", bl::PrimitiveMesh::Cube, {0, 0.01f, 0}, {kRoad, 0.02f, full}, p.road);
  Mesh(s, "Centre_Line", bl::PrimitiveMesh::Cube, {0, 0.025f, 0}, {0.25f, 0.01f, full}, Color::Hex(0xe8d36a));
  for (float side : {-1.0f, 1.0f}) {
    GameObject* kerb = Block(s, side < 0 ? "Kerb_L" : "Kerb_R", {side * (kRoad / 2 + 0.2f), 0, 0}, {0.4f, 0.18f, full},
                             Color::Hex(0xb9b9b4));
    (void)kerb;
    Mesh(s, side < 0 ? "Walk_L" : "Walk_R", bl::PrimitiveMesh::Cube, {side * (kRoad / 2 + 0.4f + kWalk / 2), 0.09f, 0},
         {kWalk, 0.18f, full}, Color::Hex(0x9c9a94));
  }
}

GameObject* Figure(GameObject* parent, const std::string& name, Vector3 pos, Color body) {
  GameObject* f = GameObject::Create(name, parent);
  f->transform.SetLocalPosition(pos);
  Mesh(f, "Body", bl::PrimitiveMesh::Capsule, {0, 0.9f, 0}, {0.55f, 0.75f, 0.4f}, body);
  Mesh(f, "Head", bl::PrimitiveMesh::Sphere, {0, 1.75f, 0}, {0.3f, 0.3f, 0.3f}, Color::Hex(0xd8a27a));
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

// A car (or, with two wheels, a motorbike) that rides a path: its drawn
// model is child 0, its driver child 1, then the wheels.
GameObject* PathVehicle(GameObject* parent, const std::string& name, bl::WaypointPath* path, float speed, float offset,
                        Color paint, int wheels, std::vector<GameObject*>& wheelList) {
  GameObject* car = GameObject::Create(name, parent);
  if (wheels == 4) {
    bl::BuildCarModel(car, "Model", paint);
  } else {
    GameObject* m = GameObject::Create("Model", car);
    Mesh(m, "Frame", bl::PrimitiveMesh::Cube, {0, 0.7f, 0}, {0.4f, 0.5f, 1.8f}, paint);
    Mesh(m, "Tank", bl::PrimitiveMesh::Cube, {0, 1.0f, 0.2f}, {0.45f, 0.3f, 0.6f}, Color::Hex(0x222222));
  }
  Figure(car, "Driver", {0, wheels == 4 ? 0.2f : 0.5f, wheels == 4 ? -0.2f : -0.2f}, Color::Hex(0x2b2b2b))
      ->transform.SetLocalScale({0.8f, 0.8f, 0.8f});
  float x = wheels == 4 ? 0.8f : 0;
  float z = wheels == 4 ? 1.35f : 0.75f;
  for (int i = 0; i < wheels; ++i) {
    Vector3 at = wheels == 4 ? Vector3{i % 2 ? x : -x, 0.35f, i < 2 ? z : -z} : Vector3{0, 0.35f, i == 0 ? z : -z};
    GameObject* pivot = GameObject::Create("Wheeels_" + std::to_string(i), car);
    pivot->transform.SetLocalPosition(at);
    Mesh(pivot, "Tyre", bl::PrimitiveMesh::Cylinder, {}, {0.7f, 0.12f, 0.7f}, Color::Hex(0x151515))
        ->transform.SetLocalRotation(bl::Quaternion::Euler(0, 0, 90));
    Mesh(pivot, "Hub", bl::PrimitiveMesh::Cube, {}, {0.14f, 0.5f, 0.1f}, Color::Hex(0xaaaaaa));
    wheelList.push_back(pivot);
  }
  auto* box = car->AddComponent<bl::BoxCollider>();
  box->size = wheels == 4 ? Vector3{1.8f, 1.4f, 4.3f} : Vector3{0.7f, 1.3f, 2.0f};
  box->center = {0, 0.8f, 0};
  bl::AddWaypointFollower(car, path, speed, 0, true, offset);
  return car;
}

}  // namespace

ChaseLevelObjects BuildChaseLevel(int level) {
  const Plan& p = kPlans[level];
  Dice dice{static_cast<uint32_t>(1234 + 97 * level)};
  ChaseLevelObjects out;
  out.halfW = p.halfW;
  out.halfD = p.halfD;
  GameObject* root = out.root = GameObject::Create("Levels_" + std::to_string(level));
  root->SetActive(false);
  const float hw = p.halfW, hd = p.halfD;

  // Ground: one solid slab, its top at y = 0.
  GameObject* ground = Mesh(root, "Ground", bl::PrimitiveMesh::Cube, {0, -0.5f, 0}, {2 * hw + 260, 1, 2 * hd + 260},
                            p.ground);
  ground->AddComponent<bl::BoxCollider>();

  // The ring of streets.
  std::vector<Vector3> corners = Ring(hw, hd, 0);
  for (int i = 0; i < 4; ++i) Street(root, "Street_" + std::to_string(i), corners[i], corners[(i + 1) % 4], p);

  // Buildings outside the ring (the left side is the river bank) and inside.
  GameObject* town = GameObject::Create("Buildings", root);
  const float setback = kRoad / 2 + kWalk + 6;
  int n = 0;
  auto row = [&](Vector3 a, Vector3 b, Vector3 outward, bool inner) {
    Vector3 d = b - a;
    float len = d.Magnitude();
    Vector3 dir = d.Normalized();
    for (float s = 10; s < len - 10; s += 22 + dice.Next() * 8) {
      float h = 8 + dice.Next() * (inner ? 14 : 30);
      Vector3 size{14, h, 14};
      bool alongX = std::abs(dir.x) > 0.5f;
      if (!alongX) size = {14, h, 14};
      Vector3 at = a + dir * s + outward * (setback + 7);
      Color c = Color::Lerp(p.building, Color::Hex(0xd0c8b8), dice.Next() * 0.5f);
      GameObject* b2 = Block(town, "Building_" + std::to_string(n++), at, size, c);
      Mesh(b2, "Windows", bl::PrimitiveMesh::Cube, {0, 0.1f, 0}, {1.02f, 0.6f, 1.02f}, Color::Hex(0x30445e, 0.9f));
    }
  };
  row(corners[0], corners[1], {0, 0, -1}, false);
  row(corners[1], corners[2], {1, 0, 0}, false);
  row(corners[2], corners[3], {0, 0, 1}, false);
  row(corners[0], corners[1], {0, 0, 1}, true);
  row(corners[2], corners[3], {0, 0, -1}, true);

  // The river beyond the left street: drive into it and the chase is lost.
  GameObject* river = Mesh(root, "River", bl::PrimitiveMesh::Cube, {-hw - 40, -0.3f, 0}, {50, 0.4f, 2 * hd + 120},
                           Color::Hex(0x2a5d8f, 0.9f));
  (void)river;
  Volume(root, "Fail_Water", {-hw - 40, 1, 0}, {50, 4, 2 * hd + 120}, std::string(Tags::Fail));
  // A dead end off the top street, closed by a works fence.
  Street(root, "Dead_End_Road", {0, 0, hd}, {0, 0, hd + 55}, p);
  Block(root, "Works_Fence", {0, 0, hd + 60}, {kRoad + 2, 1.4f, 0.5f}, Color::Hex(0xff7a1a));
  Volume(root, "Fail_DeadEnd", {0, 1.5f, hd + 52}, {kRoad, 3, 6}, std::string(Tags::Fail));
  // Off the edge of the town: the car falls into this and the chase is lost.
  Volume(root, "Fail_Fall", {0, -25, 0}, {2 * hw + 800, 6, 2 * hd + 800}, std::string(Tags::Fail));

  // Street lamps and park trees.
  GameObject* props = GameObject::Create("Props", root);
  for (int i = 0; i < 4; ++i) {
    Vector3 a = corners[i], b = corners[(i + 1) % 4];
    for (float t = 0.1f; t < 0.95f; t += 0.2f) {
      Vector3 at = Vector3::Lerp(a, b, t);
      Vector3 in = (Vector3{0, 0, 0} - at).Normalized() * (kRoad / 2 + 1.5f);
      GameObject* lamp = Mesh(props, "Lamp", bl::PrimitiveMesh::Cylinder, at + in + Vector3{0, 3, 0}, {0.2f, 3, 0.2f},
                              Color::Hex(0x444a52));
      Mesh(lamp, "Light", bl::PrimitiveMesh::Sphere, {0, 1.05f, 0}, {2.5f, 0.12f, 2.5f}, Color::Hex(0xfff1b0));
    }
  }
  for (int i = 0; i < 10; ++i) {
    Vector3 at{(dice.Next() - 0.5f) * (hw - 30), 0, (dice.Next() - 0.5f) * (hd - 40)};
    GameObject* tree = Block(props, "Tree", at, {0.6f, 3, 0.6f}, Color::Hex(0x6b4a2b));
    Mesh(tree, "Crown", bl::PrimitiveMesh::Sphere, {0, 0.9f, 0}, {6, 1.2f, 6}, Color::Hex(0x2f6b2f));
  }

  // Paths: the criminals take the inner lane, traffic both.
  bl::WaypointPath* inner = bl::BuildWaypointPath(root, "Path_Inner", Ring(hw, hd, -kLane), 10);
  bl::WaypointPath* outer = bl::BuildWaypointPath(root, "Path_Outer", Ring(hw, hd, kLane), 10);
  const float perimeter = 4 * (hw + hd);
  const float carAt = 25;  // the police car's distance along the bottom street

  // Traffic lights with stop zones on the right and top streets.
  for (int i = 0; i < 2; ++i) {
    Vector3 at = i == 0 ? Vector3{hw, 0, 0} : Vector3{0, 0, hd};
    GameObject* light = GameObject::Create("Traffic_Light_" + std::to_string(i), root);
    light->transform.SetLocalPosition(at);
    GameObject* pole = Mesh(light, "Pole", bl::PrimitiveMesh::Cylinder,
                            (i == 0 ? Vector3{kRoad / 2 + 1, 0, 0} : Vector3{0, 0, -kRoad / 2 - 1}) + Vector3{0, 2.5f, 0},
                            {0.25f, 2.5f, 0.25f}, Color::Hex(0x333333));
    GameObject* lamp = Mesh(pole, "Lamp", bl::PrimitiveMesh::Sphere, {0, 1.1f, 0}, {3, 0.3f, 3}, Color::Red());
    GameObject* zone = Volume(light, "Stop_Zone", {0, 1, 0}, i == 0 ? Vector3{kRoad, 2, 4} : Vector3{4, 2, kRoad},
                              "Untagged");
    zone->AddComponent<traffic_stop>();
    auto* cycle = light->AddComponent<TrafficLight>();
    cycle->zone = zone;
    cycle->lamp = lamp;
    cycle->phase = 4.0f * i;
  }

  // Obstacles at the road's edges: they blink when the police car hits them.
  for (int i = 0; i < 3; ++i) {
    float t = 0.3f + 0.25f * i;
    Vector3 at = i == 1 ? Vector3{hw + kLane * 1.6f, 0, -hd + t * 2 * hd} : Vector3{-hw + t * 2 * hw, 0, -hd + kLane * 1.6f};
    GameObject* cone = Mesh(root, "Hurdel_" + std::to_string(i), bl::PrimitiveMesh::Cube, at + Vector3{0, 0.5f, 0},
                            {1.2f, 1, 1.2f}, Color::Hex(0xff8c1a));
    cone->AddComponent<bl::BoxCollider>();
    auto* rb = cone->AddComponent<bl::Rigidbody>();
    rb->mass = 25;
    auto* h = cone->AddComponent<Hurdel_Script>();
    h->Mat_Default = {"obstacle", Color::Hex(0xff8c1a), ""};
    h->Mat_Cahng = {"obstacle_alert", Color::Hex(0xff2020), ""};
    h->Alert_Sound = kit::Sound(cone, "Alert_Sound", "alarm", false, 0.6f, false);
  }

  // The police car, beside the officer's start on the bottom street.
  bl::PoliceCar police = bl::BuildPoliceCar(nullptr, "Players_Game_" + std::to_string(level),
                                            {-hw + carAt, 0, -hd - kLane}, bl::Quaternion::Euler(0, 90, 0));
  GameObject* car = out.policeCar = police.root;
  car->SetActive(false);
  police.controller->SetEnabled(false);  // until the engine is started
  car->AddComponent<Player_my>();
  GameObject* sensor = Volume(car, "Player_Trigger", {0, 1.1f, 2.5f}, {4.2f, 2.2f, 10}, "Untagged");
  sensor->AddComponent<bl::Rigidbody>()->isKinematic = true;  // its own body: the car's is the car alone
  sensor->AddComponent<Player_my_Sensor>();
  GameObject* brakes = out.brakeLights = GameObject::Create("Break_Lights22_" + std::to_string(level), car);
  for (float x : {-0.65f, 0.65f})
    Mesh(brakes, "Lamp", bl::PrimitiveMesh::Cube, {x, 0.95f, -2.17f}, {0.35f, 0.15f, 0.05f}, Color::Red());
  brakes->SetActive(false);
  out.doorSpot = GameObject::Create("Door_Spot", car);
  out.doorSpot->transform.SetLocalPosition({-2.4f, 0.1f, 0.3f});
  out.officerStart = car->transform.TransformPoint({-9, 0.1f, -5});
  // Facing the driver's door, so the car is in view from the first step.
  bl::Vector3 toDoor = out.doorSpot->transform.Position() - out.officerStart;
  toDoor.y = 0;
  out.officerFacing = bl::Quaternion::LookRotation(toDoor.Normalized());

  // Traffic, off until the officer reaches the car; kept clear of it.
  GameObject* traffic = out.traffic = GameObject::Create("Traffic_Lev_" + std::to_string(level), root);
  traffic->SetActive(false);
  const Color paints[5] = {Color::Hex(0xd9d9d9), Color::Hex(0x3a7bd5), Color::Hex(0xe0b000), Color::Hex(0x2e8b57),
                           Color::Hex(0x8b5a2b)};
  for (int i = 0; i < p.traffic; ++i) {
    bool innerLane = i % 2 == 0;
    float at = carAt + 70 + (perimeter - 120) * (static_cast<float>(i) / p.traffic);
    std::vector<GameObject*> unused;
    GameObject* t = PathVehicle(traffic, "Traffic_Car_" + std::to_string(i), innerLane ? inner : outer,
                                7 + dice.Next() * 3, at, paints[i % 5], 4, unused);
    t->tag = std::string(Tags::TrafficCar);
    auto* anim = t->AddComponent<bl::Animator>();
    anim->SetController(TrafficController());
    auto* horn = t->AddComponent<bl::AudioSource>();
    horn->SetClip("beep");
    horn->spatialBlend = 1;
  }

  // The criminals: ahead of the police car on the inner lane.
  auto criminal = [&](const std::string& name, int wheels, float ahead, float speed, Color paint, GameObject* parent,
                      bool l3) {
    std::vector<GameObject*> w;
    GameObject* c = PathVehicle(parent, name, inner, speed, carAt + ahead, paint, wheels, w);
    if (wheels == 4) {
      auto* spin = c->AddComponent<Wheel_roater>();
      spin->Wheeels = w;
      spin->speed = speed / 0.35f * 57.3f;
    } else {
      auto* spin = c->AddComponent<Wheel_roaterL3>();
      spin->Wheeels = w;
      spin->speed = speed / 0.35f * 57.3f;
    }
    if (l3)
      c->AddComponent<enemy_Chase_ScritpL3>();
    else
      c->AddComponent<enemy_Chase_Scritp>();
    return c;
  };
  const Color red = Color::Hex(0xb3202a), black = Color::Hex(0x1b1b1f);
  auto marker = [&](GameObject* c) {
    GameObject* m = GameObject::Create("Pos_EnMy_Car_" + std::to_string(level), c);
    // On the road ahead of the criminal car, where its people get out.
    m->transform.SetLocalPosition({0, 0, 9});
    return m;
  };
  switch (level) {
    case 0: {
      GameObject* side = GameObject::Create("Others_8", root);
      side->SetActive(false);
      out.others.push_back({8, side});
      out.criminal = criminal("Eneny_Cars_0", 4, 60, p.criminalSpeed, red, side, false);
      break;
    }
    case 1:
      out.criminal = criminal("Eneny_Cars_1", 4, 60, p.criminalSpeed, black, root, false);
      break;
    case 2: {
      out.criminal = criminal("Eneny_Cars_2", 2, 60, p.criminalSpeed, red, root, true);
      out.criminal->SetActive(false);
      GameObject* crowd = GameObject::Create("Others_12", root);  // onlookers, gone when the bike is caught
      for (int i = 0; i < 4; ++i)
        Figure(crowd, "Onlooker", {hw + kRoad / 2 + 2, 0.18f, -20.0f + 4 * i}, Color::Hex(0x7a5fa0));
      GameObject* arrest = GameObject::Create("Others_13", out.criminal);  // the arrest: officers round the rider
      arrest->SetActive(false);
      out.others.push_back({12, crowd});
      out.others.push_back({13, arrest});
      for (int i = 0; i < 3; ++i) Figure(arrest, "Officer", {-2.0f + 2.0f * i, 0, 3}, Color::Hex(0x1f3a93));
      break;
    }
    case 3: {
      GameObject* bike = criminal("Others_14", 2, 70, p.criminalSpeed, red, root, true);
      GameObject* getaway = criminal("Others_15", 4, 55, p.criminalSpeed, black, root, true);
      bike->SetActive(false);
      getaway->SetActive(false);
      out.others.push_back({14, bike});
      out.others.push_back({15, getaway});
      out.criminal = bike;
      out.secondCriminal = getaway;
      break;
    }
    default:
      out.criminal = criminal("Eneny_Cars_4", 4, 60, p.criminalSpeed, red, root, false);
      out.criminal->SetActive(false);
      break;
  }
  out.enemyMarker = marker(out.criminal);
  return out;
}

}  // namespace content
