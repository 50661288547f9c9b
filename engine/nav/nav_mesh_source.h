// NavMeshSource: geometry that the navigation mesh is built from.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {

class NavMeshSource : public Component {
 public:
  enum class Shape { Box, Triangles };
  enum class Kind { Walkable, Obstacle };

  Shape shape = Shape::Box;
  // Walkable surfaces become mesh where their slope allows; obstacles only
  // block (their tops are never walkable).
  Kind kind = Kind::Walkable;
  // Box, in the object's local space.
  Vector3 center{};
  Vector3 size{1, 1, 1};
  // Triangle list in local space; the walkable side is the one that
  // Cross(v1 - v0, v2 - v0) points to.
  std::vector<Vector3> vertices;
  std::vector<int> indices;

  static NavMeshSource* AddBox(GameObject& object, Vector3 size, Kind kind, Vector3 center = {});
  static NavMeshSource* AddTriangles(GameObject& object, std::vector<Vector3> vertices, std::vector<int> indices,
                                     Kind kind);

  // Appends this source's world-space triangles; bad indices are skipped.
  // Returns the number of triangles added.
  int CollectTriangles(std::vector<float>& verts, std::vector<int>& tris) const;
};

// The 12 outward-facing triangles of a box of `size` round `center`, placed by `m`.
void AppendBoxTriangles(const Matrix4x4& m, Vector3 center, Vector3 size, std::vector<float>& verts,
                        std::vector<int>& tris);

}  // namespace bl
