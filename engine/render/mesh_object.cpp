/*
 * Creates an object under the given parent, places it and gives it a renderer with its material;
 * the version for built meshes goes through the primitive one and then adds its mesh.
 */
#include "engine/render/mesh_object.h"

namespace bl {

GameObject* MeshObject(GameObject* parent, const std::string& name, PrimitiveMesh mesh, Vector3 localPosition,
                       Vector3 localScale, Color color, const std::string& material) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(localPosition);
  o->transform.SetLocalScale(localScale);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->SetMaterial({material.empty() ? name : material, color, ""});
  return o;
}

GameObject* MeshObject(GameObject* parent, const std::string& name, SharedMesh mesh, Vector3 localPosition, Color color,
                       const std::string& material) {
  // Cube is only a starting value, since a set builtMesh is drawn instead of it.
  GameObject* o = MeshObject(parent, name, PrimitiveMesh::Cube, localPosition, Vector3::One(), color, material);
  o->GetComponent<MeshRenderer>()->builtMesh = std::move(mesh);
  return o;
}

}  // namespace bl
