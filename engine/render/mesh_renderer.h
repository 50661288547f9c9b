// MeshRenderer: draws a primitive mesh of unit size, or a built mesh (its
// vertex colours times the material colour), with one material.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/textures.h"

namespace bl {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

struct Material {
  std::string name;
  Color color = Color::White();
  std::string mainTexture;  // a texture name; "" for none
};

class MeshRenderer : public Component {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  SharedMesh builtMesh;  // drawn instead of `mesh` when set
  // Off for things whose shadow would only be noise: road paint, kerbs, small
  // trim, glass (skipping them also saves the shadow pass their draws).
  bool castShadows = true;

  // Swaps the whole material (obstacles blink this way); an unknown texture
  // logs one error line and the mesh draws in its colour only.
  void SetMaterial(Material material);
  const Material& GetMaterial() const { return material_; }
  // Null when the material has no (known) texture.
  const Texture* MainTexture() const { return texture_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Material material_;
  const Texture* texture_ = nullptr;
};

}  // namespace bl
