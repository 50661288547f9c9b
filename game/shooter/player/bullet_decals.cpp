#include "game/shooter/player/bullet_decals.h"

#include <cmath>

#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"

namespace Brassfire {

namespace {

// Scenery boxes are stretched unit cubes: a mark under one would stretch
// with it. Each of the mark's axes lies along one of the box's (a face
// normal is a box axis), so dividing by that axis' scale keeps its size.
void KeepOwnSize(bl::Transform& mark) {
  bl::Transform* parent = mark.Parent();
  if (!parent) return;
  bl::Vector3 parentScale = parent->LossyScale();
  bl::Vector3 own = mark.LocalScale();
  bl::Quaternion local = mark.LocalRotation();
  const bl::Vector3 axes[3] = {bl::Vector3::Right(), bl::Vector3::Up(), bl::Vector3::Forward()};
  float out[3] = {own.x, own.y, own.z};
  for (int i = 0; i < 3; ++i) {
    bl::Vector3 a = local * axes[i];
    float ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    float s = ax >= ay && ax >= az ? parentScale.x : ay >= az ? parentScale.y : parentScale.z;
    if (std::fabs(s) > 1e-6f) out[i] /= std::fabs(s);
  }
  mark.SetLocalScale({out[0], out[1], out[2]});
}

}  // namespace

std::vector<const DecalProperty*> BulletDecals::Matching(std::string_view hitMaterialName) const {
  std::vector<const DecalProperty*> out;
  for (const DecalProperty& p : decalProperties)
    if (!p.surfacePhysicMaterial.name.empty() && hitMaterialName.find(p.surfacePhysicMaterial.name) != std::string_view::npos)
      out.push_back(&p);
  return out;
}

void BulletDecals::Place(const bl::RaycastHit& hit) const {
  if (!hit.collider || !hit.gameObject) return;
  const bl::Quaternion rotation = bl::Quaternion::FromToRotation(bl::Vector3::Up(), hit.normal);
  for (const DecalProperty* p : Matching(hit.collider->material.name)) {
    for (const bl::ObjectTemplate& tpl : p->decalTemplates) {
      bl::GameObject* mark = bl::GameObject::Spawn(tpl, hit.point, rotation, hit.gameObject);
      KeepOwnSize(mark->transform);
      auto* particles = mark->GetComponentInChildren<bl::ParticleSystem>();
      bl::GameObject::Destroy(mark, particles ? particles->duration : destroyTime);
    }
  }
}

}  // namespace Brassfire
