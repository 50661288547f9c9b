#include "content/scenes/range_1_weapons.h"

#include <cmath>
#include <string>

#include "content/kit/scene_kit.h"
#include "content/kit/shooter_media.h"
#include "content/rigs/shooter_player.h"
#include "content/rigs/shooter_weapons.h"
#include "content/scenes/range_1_hud.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/player/player_autoshoot.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/radarable_object.h"

namespace content {

namespace {

using bl::GameObject;
using bl::Vector3;

// Where the pick-ups lie: a few steps ahead and to the left of the officer's start.
const Vector3 kSniperAt{22, 0, 8};
const Vector3 kShotgunAt{19, 0, 4};
// The boards stand across the yard ahead of him, the crates before them.
const Vector3 kStart{26, 0, 4};
constexpr float kBoardsZ = 12, kCratesZ = 9, kRowStartX = 8, kRowStep = 2.4f;

GameObject* Piece(GameObject* parent, const std::string& name, const Brassfire::Surface& s, Vector3 base, Vector3 size,
                  float yaw = 0) {
  GameObject* o = kit::Block(parent, name, base, size, bl::Color::White(), yaw);
  o->GetComponent<bl::MeshRenderer>()->SetMaterial({std::string(s.name), bl::Color::White(), std::string(s.texture)});
  o->GetComponent<bl::BoxCollider>()->material = Brassfire::PhysicMaterialOf(s);
  return o;
}

void Targets(GameObject* range) {
  GameObject* targets = GameObject::Create("Weapon_Targets", range);
  for (size_t i = 0; i < Brassfire::kSurfaces.size(); ++i) {
    const Brassfire::Surface& s = Brassfire::kSurfaces[i];
    float x = kRowStartX + kRowStep * static_cast<float>(i);
    // Each board faces the officer's start.
    float yaw = std::atan2(x - kStart.x, kBoardsZ - kStart.z) * bl::kRad2Deg;
    GameObject* board = Piece(targets, "Board_" + std::string(s.name), s, {x, 0, kBoardsZ}, {1.6f, 2.0f, 0.1f}, yaw);
    // On the radar as the enemies will be, to practise reading it.
    board->AddComponent<Brassfire::UI::RadarableObject>()->RadarableImageTemplate =
        RadarMarker(kit::picture::RadarEnemy);
    GameObject* crate = Piece(targets, "Crate_" + std::string(s.name), s, {x, 0, kCratesZ}, {0.8f, 0.8f, 0.8f});
    crate->AddComponent<bl::Rigidbody>()->mass = 20;
  }
}

}  // namespace

void Range1Weapons(const ShooterPlayer& officer, GameObject* range) {
  ArmShooterPlayer(officer, {WeaponKind::Pistol, WeaponKind::Rifle}, WeaponKind::Pistol);
  officer.player->gameObject->AddComponent<Brassfire::PlayerAutoshoot>();
  LyingWeapon(officer, WeaponKind::Sniper, kSniperAt, 30);
  LyingWeapon(officer, WeaponKind::Shotgun, kShotgunAt, -20);
  Targets(range);
}

}  // namespace content
