// Soldiers of "Range_1": two in cover across the yard, one on patrol along
// the back wall, one sentry at the foot of the slope looking up it.
//
//   Cover_Block   behind the second concrete block, facing the officer's
//                 side of the yard, standing while he fires
//   Cover_Crates  behind the stacked crates, stepping sideways while he fires
//   Patrol        walks the back wall from the far left to the middle and
//                 back, two seconds at each end; at the middle the officer's
//                 start is 29 m away and in plain view
//   Sentry        10 m up the yard from the officer's start, his back to it
// Their shots are the enemy bullets of the weapons kit; without one a gun
// only sounds.
#include "content/scenes/range_1_soldiers.h"

#include <string_view>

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
  return p;
}

}  // namespace

void Range1Soldiers(bl::GameObject* range) {
  NavSources(range);
  BuildSoldier(Plan("Cover_Block", {-10, 0, 9.3f}, 165));
  SoldierPlan crates = Plan("Cover_Crates", {-11.4f, 0, 17.9f}, 150);
  crates.attack = AttackMotion::Strafe;
  BuildSoldier(crates);
  SoldierPlan patrol = Plan("Patrol", {-22, 0, 27}, 90);
  patrol.route = {{{8, 0, 27}, 2}, {{-22, 0, 27}, 2}};
  BuildSoldier(patrol);
  BuildSoldier(Plan("Sentry", {20, 0, 14}, 0));
}

}  // namespace content
