// What the navigation mesh is built from: NavMeshSources, and the static
// colliders on the layers the settings choose.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/nav/nav_build.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace bl {

namespace {

bool OnLayer(const GameObject& o, uint32_t mask) { return o.layer >= 0 && o.layer < 32 && (mask >> o.layer) & 1u; }

// A static collider's triangles. Round shapes count as their boxes, which is
// what an agent walking round them needs; mesh triangles that are to be
// walked on are turned to face up, whichever way the mesh winds them.
void AppendCollider(const Collider& c, bool walkable, std::vector<float>& verts, std::vector<int>& tris) {
  const Matrix4x4 m = c.transform->LocalToWorld();
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    AppendBoxTriangles(m, c.center, box->size, verts, tris);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    float d = sphere->radius * 2;
    AppendBoxTriangles(m, c.center, {d, d, d}, verts, tris);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    float d = capsule->radius * 2, l = std::max(capsule->height, d);
    int axis = std::clamp(capsule->direction, 0, 2);
    AppendBoxTriangles(m, c.center, {axis == 0 ? l : d, axis == 1 ? l : d, axis == 2 ? l : d}, verts, tris);
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    const int base = static_cast<int>(verts.size() / 3);
    std::vector<Vector3> world;
    world.reserve(mesh->Vertices().size());
    for (const Vector3& p : mesh->Vertices()) {
      world.push_back(m.MultiplyPoint3x4(p));
      verts.insert(verts.end(), {world.back().x, world.back().y, world.back().z});
    }
    const std::vector<int>& t = mesh->Triangles();
    const int n = static_cast<int>(world.size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      int a = t[i], b = t[i + 1], d = t[i + 2];
      if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
      if (walkable && Vector3::Cross(world[b] - world[a], world[d] - world[a]).y < 0) std::swap(b, d);
      tris.insert(tris.end(), {base + a, base + b, base + d});
    }
  }
}

}  // namespace

navbuild::Geometry Navigation::CollectGeometry() const {
  std::vector<float> walkVerts, obstVerts;
  std::vector<int> walkTris, obstTris;
  navbuild::Geometry g;
  for (Component* comp : Runtime::Current().AllComponents()) {
    if (auto* src = dynamic_cast<NavMeshSource*>(comp)) {
      if (!src->IsActiveAndEnabled()) continue;
      ++g.sources;
      if (src->kind == NavMeshSource::Kind::Walkable)
        src->CollectTriangles(walkVerts, walkTris);
      else
        src->CollectTriangles(obstVerts, obstTris);
      continue;
    }
    auto* c = dynamic_cast<Collider*>(comp);
    if (!c || !c->IsActiveAndEnabled() || c->isTrigger || dynamic_cast<CharacterMover*>(c)) continue;
    // A body moves its colliders (the world may not have attached it yet).
    if (c->AttachedRigidbody() || c->gameObject->GetComponentInParent<Rigidbody>()) continue;
    bool walkable = OnLayer(*c->gameObject, settings.walkableLayers);
    if (!walkable && !OnLayer(*c->gameObject, settings.obstacleLayers)) continue;
    ++g.sources;
    if (walkable)
      AppendCollider(*c, true, walkVerts, walkTris);
    else
      AppendCollider(*c, false, obstVerts, obstTris);
  }
  // One vertex list: walkable triangles first, obstacles after.
  g.walkableTris = static_cast<int>(walkTris.size() / 3);
  const int offset = static_cast<int>(walkVerts.size() / 3);
  g.verts = std::move(walkVerts);
  g.verts.insert(g.verts.end(), obstVerts.begin(), obstVerts.end());
  g.tris = std::move(walkTris);
  for (int i : obstTris) g.tris.push_back(i + offset);
  return g;
}

}  // namespace bl
