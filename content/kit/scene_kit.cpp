/*
 * Builds boxes for the 3D scenes. Wall and Kerb go through Strip to Block, which draws a cube and
 * makes it solid, while Volume makes only a trigger.
 */
#include "content/kit/scene_kit.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/mesh_object.h"

namespace kit {

namespace {

// A box of `thickness` by `height` from `from` to `to`, whichever axis is longer.
bl::GameObject* Strip(bl::GameObject* parent, const std::string& name, bl::Vector3 from, bl::Vector3 to, float height,
                      float thickness, bl::Color color) {
  // This is a base point, since Block lifts the box by half its height. A 1.6 high wall from
  // (0,0,0) to (10,0,0) is 10 x 1.6 x 0.4, centred on (5,0.8,0).
  bl::Vector3 mid = (from + to) * 0.5f;
  bl::Vector3 d = to - from;
  bool alongX = std::abs(d.x) > std::abs(d.z);
  // Only the longer span counts, so a slanting pair of points still gives an axis-aligned box.
  bl::Vector3 size =
      alongX ? bl::Vector3{std::abs(d.x), height, thickness} : bl::Vector3{thickness, height, std::abs(d.z)};
  return Block(parent, name, mid, size, color);
}

}  // namespace

bl::GameObject* Block(bl::GameObject* parent, const std::string& name, bl::Vector3 base, bl::Vector3 size,
                      bl::Color color, float yaw) {
  bl::GameObject* o =
      bl::MeshObject(parent, name, bl::PrimitiveMesh::Cube, {base.x, base.y + size.y / 2, base.z}, size, color);
  o->transform.SetLocalRotation(bl::Quaternion::Euler(0, yaw, 0));
  o->AddComponent<bl::BoxCollider>();
  return o;
}

bl::GameObject* Wall(bl::GameObject* parent, const std::string& name, bl::Vector3 from, bl::Vector3 to, float height) {
  return Strip(parent, name, from, to, height, 0.4f, kConcrete);
}

bl::GameObject* Kerb(bl::GameObject* parent, const std::string& name, bl::Vector3 from, bl::Vector3 to) {
  return Strip(parent, name, from, to, 0.5f, 0.5f, kKerb);
}

bl::GameObject* Volume(bl::GameObject* parent, const std::string& name, bl::Vector3 centre, bl::Vector3 size,
                       const std::string& tag) {
  bl::GameObject* o = bl::GameObject::Create(name, parent);
  o->tag = tag;
  // Placed by its centre, unlike Block, which stands on its base.
  o->transform.SetLocalPosition(centre);
  auto* c = o->AddComponent<bl::BoxCollider>();
  c->size = size;
  c->isTrigger = true;
  return o;
}

}  // namespace kit
