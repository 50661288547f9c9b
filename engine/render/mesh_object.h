// MeshObject: a new object that draws one primitive mesh, placed and sized
// in its parent's space: the one way builders make drawn parts (car bodies,
// kerbs, signs). The material takes the object's name unless one is given.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace bl {

GameObject* MeshObject(GameObject* parent, const std::string& name, PrimitiveMesh mesh, Vector3 localPosition,
                       Vector3 localScale, Color color, const std::string& material = "");
// The same for a built mesh, at scale 1, tinted by `color` (white keeps its own colours).
GameObject* MeshObject(GameObject* parent, const std::string& name, SharedMesh mesh, Vector3 localPosition,
                       Color color = Color::White(), const std::string& material = "");

}  // namespace bl
