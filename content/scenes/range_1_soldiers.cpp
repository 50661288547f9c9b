// Soldiers of "Range_1", placed so that the officer can try his controls
// at his start, fire included, and walk the range before any of them
// notices him: none hears a shot there (30 m) and none has it in view. They
// hold their posts (no search, no chase), so a car driven round the yard
// meets none of them on its lap.
//
//   Cover_Block   behind the second concrete block, looking over the yard;
//                 the start is 36 m off, beyond his reach
//   Cover_Crates  behind the stacked crates, looking at the front wall;
//                 steps sideways while he fires
//   Patrol        on the ledge: waits 20 s at its far end looking at the
//                 back wall, then walks to the slope's top and back, two
//                 seconds at each end; walking back to the yard he has the
//                 officer's start in plain view at 23 to 28 m
//   Sentry        31 m off to the left of the start, behind the middle
//                 blocks and out of the cars' way, his back to it; his head
//                 is on the line of the officer's shoulder turned 80 degrees
//                 to the left
// They fire the enemy bullets of the weapons kit.
#include "content/scenes/range_1_soldiers.h"

#include <string_view>

#include "content/rigs/shooter_weapons.h"
#include "content/rigs/soldier.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/physics/collider.h"

namespace content {

namespace {

using bl::Vector3;
using Brassfire::AttackMotion;

bool Walkable(std::string_view name) {
  return name.starts_with("Ground_") || name == "Ledge" || name == "Slope";
}

// Every static box of the yard is a source of the soldiers' mesh.
void NavSources(bl::GameObject* range) {
  for (bl::Transform* t : range->transform.Children()) {
    bl::GameObject* o = t->gameObject;
    auto* box = o->GetComponent<bl::BoxCollider>();
    if (!box) continue;
    bl::NavMeshSource::AddBox(*o, box->size,
                              Walkable(o->name) ? bl::NavMeshSource::Kind::Walkable : bl::NavMeshSource::Kind::Obstacle,
                              box->center);
  }
}

SoldierPlan Plan(const char* name, Vector3 feet, float yaw) {
  SoldierPlan p;
  p.name = name;
  p.feet = feet;
  p.yaw = yaw;
  p.search = Brassfire::SearchSettings::None;
  p.bullet = EnemyBulletTemplate();
  return p;
}

}  // namespace

void Range1Soldiers(bl::GameObject* range) {
  NavSources(range);
  BuildSoldier(Plan("Cover_Block", {-10, 0, 9.3f}, 165));
  SoldierPlan crates = Plan("Cover_Crates", {-11.4f, 0, 17.9f}, 200);
  crates.attack = AttackMotion::Strafe;
  BuildSoldier(crates);
  const float ledge = 1.5f;
  SoldierPlan patrol = Plan("Patrol", {18, ledge, 33.3f}, 0);
  patrol.route = {{{18, ledge, 33.3f}, 20}, {{21, ledge, 26}, 2}};
  BuildSoldier(patrol);
  BuildSoldier(Plan("Sentry", {-4.44f, 0, 9.93f}, 280));
}

}  // namespace content
