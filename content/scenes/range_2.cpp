// "Range_2": the second shooting range, a street block.
//
// An asphalt street 90 x 70 m fenced by a concrete barrier. Along the north
// side three buildings (shops, flats, offices) stand behind a pavement; in
// the south-east corner a car park of marked bays holds parked cars for
// cover; benches, bins and hydrants line the pavement, and a grass verge
// with crates lies to the west. The range has its GameManager (Home leads
// to the shooter's menu), both control schemes, the in-game panels, and the
// officer at the south end of the street, facing the buildings, carrying
// all four weapons with the one chosen in the menu in hand (the pistol when
// none was); a spare rifle and shotgun lie about the street to pick up,
// and a sedan stands at the kerb to drive round the block.
#include <cmath>
#include <string>

#include "content/kit/range_kit.h"
#include "content/kit/scene_kit.h"
#include "content/kit/surface_kit.h"
#include "content/kit/textures_kit.h"
#include "content/rigs/drivable_cars.h"
#include "content/rigs/shooter_player.h"
#include "content/rigs/shooter_weapons.h"
#include "content/scenes/range_parts.h"
#include "content/scenes/scenes.h"
#include "content/scenes/town_meshes.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/framework/framework.h"
#include "game/shooter/shooter.h"

namespace content {

namespace {

using Brassfire::SurfaceId;
using bl::Color;
using bl::GameObject;
using bl::Vector3;

constexpr float kHalfX = 45, kHalfZ = 35;
const Vector3 kPlayerStart{0, 0, -26};

void Street(GameObject* root) {
  kit::SurfaceBlock(root, "Street", SurfaceId::Asphalt, {0, -0.5f, 0}, {2 * kHalfX, 0.5f, 2 * kHalfZ});
  // The pavement in front of the buildings, a kerb's height up.
  kit::SurfaceBlock(root, "Pavement", SurfaceId::Concrete, {-5, 0, 19}, {80, 0.15f, 6});
  kit::SurfaceBlock(root, "Verge", SurfaceId::Grass, {-37, 0, -10}, {14, 0.05f, 30});
  for (int i = 0; i < 9; ++i)  // the centre line
    kit::Block(root, "Line_" + std::to_string(i), {-40.0f + 10.0f * static_cast<float>(i), 0, 4}, {4, 0.02f, 0.25f},
               Color::Hex(0xe8e0c0));
}

// A concrete barrier round the block: the street ends here.
void Barrier(GameObject* root) {
  const float h = 1.4f;
  kit::SurfaceBlock(root, "Barrier_North", SurfaceId::Concrete, {0, 0, kHalfZ}, {2 * kHalfX, h, 0.5f});
  kit::SurfaceBlock(root, "Barrier_South", SurfaceId::Concrete, {0, 0, -kHalfZ}, {2 * kHalfX, h, 0.5f});
  kit::SurfaceBlock(root, "Barrier_West", SurfaceId::Concrete, {-kHalfX, 0, 0}, {0.5f, h, 2 * kHalfZ});
  kit::SurfaceBlock(root, "Barrier_East", SurfaceId::Concrete, {kHalfX, 0, 0}, {0.5f, h, 2 * kHalfZ});
}

// Three 14 m blocks with their façades and roofs, the pavement before them.
void Buildings(GameObject* root) {
  struct House {
    float x, height;
    FacadeStyle style;
  } const houses[] = {{-30, 9.6f, FacadeStyle::Shops}, {-10, 16, FacadeStyle::Flats}, {10, 12.8f, FacadeStyle::Offices}};
  int n = 0;
  for (const House& h : houses) {
    GameObject* house = kit::SurfaceBlock(root, "Building_" + std::to_string(n++), SurfaceId::Concrete,
                                          {h.x, 0, 28}, {14, h.height, 14});
    // The block is scaled to its size and stays solid for bullets; the
    // town's walls, in its colour, and their dressing draw it, built to size.
    const Vector3 unscale{1 / 14.0f, 1 / h.height, 1 / 14.0f};
    int storeys = static_cast<int>(std::lround(h.height / kStorey));
    auto* block = house->GetComponent<bl::MeshRenderer>();
    block->SetEnabled(false);
    GameObject* walls = bl::MeshObject(house, "Facade", FacadeMesh(14, storeys), {0, -0.5f, 0});
    walls->transform.SetLocalScale(unscale);
    walls->GetComponent<bl::MeshRenderer>()->SetMaterial(
        {"facade", block->GetMaterial().color, kit::FacadeTexture(static_cast<int>(h.style))});
    bl::MeshObject(house, "Dressing", DressingMesh(14, storeys, h.style), {0, -0.5f, 0})->transform.SetLocalScale(unscale);
  }
  for (int i = 0; i < 3; ++i) {
    float x = -30.0f + 20.0f * static_cast<float>(i);
    bl::MeshObject(root, "Bench_" + std::to_string(i), BenchMesh(), {x + 8, 0.15f, 18});
    bl::MeshObject(root, "Bin_" + std::to_string(i), BinMesh(), {x + 5, 0.15f, 17.5f});
    bl::MeshObject(root, "Hydrant_" + std::to_string(i), HydrantMesh(), {x - 4, 0.15f, 16.6f});
  }
}

// Bays 3 m wide in two rows, cars parked in some of them: metal cover.
void CarPark(GameObject* root) {
  GameObject* park = GameObject::Create("Car_Park", root);
  const Color paint = Color::White();
  const Color bodies[] = {Color::Hex(0xb83a3a), Color::Hex(0x2d6cdf), Color::Hex(0xd0d0c8), Color::Hex(0x2e9e5b)};
  int car = 0;
  for (int row = 0; row < 2; ++row) {
    float z = row == 0 ? -28.0f : -14.0f;
    for (int bay = 0; bay <= 8; ++bay) {
      float x = 14.0f + 3.0f * static_cast<float>(bay);
      kit::Block(park, "Bay_Line_" + std::to_string(row) + "_" + std::to_string(bay), {x, 0, z}, {0.15f, 0.02f, 5},
                 paint);
      if (bay == 8 || (bay + row) % 3 == 1) continue;  // an empty bay
      GameObject* body = kit::SurfaceBlock(park, "Parked_Car_" + std::to_string(car), SurfaceId::Metal,
                                           {x + 1.5f, 0, z}, {1.8f, 1.4f, 4.2f});
      body->GetComponent<bl::MeshRenderer>()->SetMaterial({"Metal", bodies[car++ % 4], ""});
    }
  }
}

// Crates on the verge and a skip by the buildings, to crouch behind.
void Cover(GameObject* root) {
  kit::SurfaceBlock(root, "Crate_0", SurfaceId::Wood, {-36, 0, -4}, {1.2f, 1.2f, 1.2f}, 20);
  kit::SurfaceBlock(root, "Crate_1", SurfaceId::Wood, {-34.6f, 0, -3.4f}, {1.2f, 1.2f, 1.2f}, -5);
  kit::SurfaceBlock(root, "Crate_2", SurfaceId::Wood, {-38, 0, -18}, {1.2f, 1.2f, 1.2f}, 40);
  kit::SurfaceBlock(root, "Skip", SurfaceId::Metal, {24, 0, 16}, {4, 1.5f, 2}, 0);
  kit::SurfaceBlock(root, "Road_Block_0", SurfaceId::Concrete, {-12, 0, -6}, {3, 0.9f, 0.8f}, 10);
  kit::SurfaceBlock(root, "Road_Block_1", SurfaceId::Concrete, {-2, 0, 10}, {3, 0.9f, 0.8f}, -15);
}

// A sedan at the south kerb facing east, a few steps right of the officer;
// the street round the car park is its lap.
void Vehicles() {
  GameObject* cars = GameObject::Create("Vehicles");
  BuildDrivableCar(cars, "Sedan", DrivableCarKind::Sedan, {-8, 0, -30}, 90, Color::Hex(0x2d4f8a));
}

void Weapons(const ShooterPlayer& officer) {
  ArmShooterPlayer(officer, {WeaponKind::Pistol, WeaponKind::Rifle, WeaponKind::Shotgun, WeaponKind::Sniper},
                   WeaponKind::Pistol);
  officer.player->gameObject->AddComponent<Brassfire::PlayerMenuWeapon>();
  LyingWeapon(officer, WeaponKind::Rifle, {3, 0, -22}, 30);
  LyingWeapon(officer, WeaponKind::Shotgun, {-30, 0, -8}, -20);
}

}  // namespace

void BuildRange2(bl::Scene& /*scene*/) {
  Brassfire::ShooterLayers::Install();
  kit::RegisterSurfaceAssets();
  GameObject* range = GameObject::Create("Range");
  Street(range);
  Barrier(range);
  Buildings(range);
  CarPark(range);
  Cover(range);
  Vehicles();

  GameObject::Create("GameManager")->AddComponent<Brassfire::GameManager>()->homeScene = SceneNames::ShooterMenu;
  GameObject::Create("DesktopInput")->AddComponent<Brassfire::DesktopInput>();
  GameObject::Create("ControlScheme")->AddComponent<Brassfire::ControlScheme>()->touchCanvas = RangeTouchControls();
  BuildShooterPanels();
  RegisterPlayerSounds();
  Weapons(BuildShooterPlayer(kPlayerStart, 0));
}

}  // namespace content
