// The shooter's physics plan: its layers, what every query hits, which
// layers collide, and the surfaces its scenes are built of.
//
// Layers
//   0  "Default"         ground, walls, cover, props: all scenery
//   2  "Ignore Raycast"  grenades, in the hand and in flight
//   5  "UI"              on-screen controls (no colliders)
//   8  "Player"          the officer's capsule
//   9  "Enemy"           soldiers' and zombies' movement capsules
//  10  "HitZone"         enemies' body-part colliders (head, torso, limbs)
//  11  "Vehicle"         drivable cars and the helicopter
//  12  "FirstPerson"     a scoped weapon and the hands holding it (no
//                        colliders), drawn over the world by its own camera
//
// What each query hits (none hits the capsule of the one asking):
//   aim ray, player bullets, grenade arc   scenery, hit zones, vehicles
//   enemy bullets, enemy vision            scenery, player, vehicles
//   footstep ray                           scenery
//   player ground check                    scenery, vehicles
//   camera wall cast                       scenery, vehicles; scenery only
//                                          while driving (not the own car)
//   grenade blast                          all but "Ignore Raycast"
//
// Collision matrix: every pair collides except hit zones with the player,
// enemies and each other (the capsules do the pushing), and grenades with
// the player (they leave the hand freely).
//
// Surfaces: every walkable surface of a shooter scene is one of the six
// below. Its physics material name is what bullet decals match (the hit
// material's name contains it), its texture what footsteps match; each
// names its decal picture and three step clips.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/physics/types.h"

namespace Brassfire {

constexpr uint32_t LayerBit(int layer) { return 1u << layer; }

struct ShooterLayers {
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int UI = 5;
  static constexpr int Player = 8;
  static constexpr int Enemy = 9;
  static constexpr int HitZone = 10;
  static constexpr int Vehicle = 11;
  static constexpr int FirstPerson = 12;

  static constexpr uint32_t AimRay = LayerBit(Default) | LayerBit(HitZone) | LayerBit(Vehicle);
  static constexpr uint32_t PlayerBullet = AimRay;
  static constexpr uint32_t GrenadeArc = AimRay;
  static constexpr uint32_t EnemyBullet = LayerBit(Default) | LayerBit(Player) | LayerBit(Vehicle);
  static constexpr uint32_t EnemyVision = EnemyBullet;
  static constexpr uint32_t Footsteps = LayerBit(Default);
  static constexpr uint32_t GroundCheck = LayerBit(Default) | LayerBit(Vehicle);
  static constexpr uint32_t CameraWalls = LayerBit(Default) | LayerBit(Vehicle);
  static constexpr uint32_t CameraWallsDriving = LayerBit(Default);
  static constexpr uint32_t GrenadeBlast = ~LayerBit(IgnoreRaycast);

  // Names the layers and sets the collision matrix of the running world.
  // Every shooter scene calls it when it is built; calling it again is harmless.
  static void Install();
};

struct Surface {
  std::string_view name;
  std::string_view physicMaterial;
  std::string_view texture;
  std::string_view decal;
  std::array<std::string_view, 3> stepClips;
  float friction;
  uint32_t colour;  // 0xRRGGBB of the generated texture and of unlit drawing
};

inline constexpr std::array<Surface, 6> kSurfaces = {{
    {"Asphalt", "Asphalt", "surface_asphalt", "decal_asphalt",
     {"step_asphalt_0", "step_asphalt_1", "step_asphalt_2"}, 0.8f, 0x3a3d42},
    {"Concrete", "Concrete", "surface_concrete", "decal_concrete",
     {"step_concrete_0", "step_concrete_1", "step_concrete_2"}, 0.7f, 0x9a9a94},
    {"Dirt", "Dirt", "surface_dirt", "decal_dirt", {"step_dirt_0", "step_dirt_1", "step_dirt_2"}, 0.6f, 0x7a5a3a},
    {"Grass", "Grass", "surface_grass", "decal_grass", {"step_grass_0", "step_grass_1", "step_grass_2"}, 0.5f,
     0x4f8a3a},
    {"Metal", "Metal", "surface_metal", "decal_metal", {"step_metal_0", "step_metal_1", "step_metal_2"}, 0.4f,
     0x8c98a4},
    {"Wood", "Wood", "surface_wood", "decal_wood", {"step_wood_0", "step_wood_1", "step_wood_2"}, 0.6f, 0x9a6b3f},
}};

enum class SurfaceId { Asphalt, Concrete, Dirt, Grass, Metal, Wood };

constexpr const Surface& SurfaceOf(SurfaceId id) { return kSurfaces[static_cast<size_t>(id)]; }

// The surface whose material name the given material name contains, the way
// decals match ("Metal (Instance)" is Metal); null for none.
const Surface* SurfaceByMaterial(std::string_view materialName);
// The surface drawn with this texture, the way footsteps match; null for none.
const Surface* SurfaceByTexture(std::string_view textureName);
// The physics material a collider of this surface carries.
bl::PhysicMaterial PhysicMaterialOf(const Surface& surface);

}  // namespace Brassfire
