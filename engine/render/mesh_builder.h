// MeshBuilder: shapes that primitives cannot give, for the content's models.
//
// A builder collects parts in its own space (y up), each with one colour,
// and Build() turns them into one immutable Mesh: normals are computed there
// once, from the triangles (area-weighted), so flat facets stay flat and
// the round of a lathed shape stays smooth. Meshes are meant to be built
// once and shared by every copy (a MeshRenderer holds a shared pointer; the
// window uploads each mesh once).
//
//   Box      a box with its edges and corners cut by `bevel`
//   Lathe    a profile of (radius, height) points turned round the y axis
//   Extrude  a simple polygon in the z/y plane (a side view) pushed along x
//   Quad     a flat rectangle facing +z (a window on a wall: two triangles)
//   Panel    the same with chosen texture coordinates (a wall with its picture)
//   Grid     a height field facing +y (a terrain patch), corners shared
//   Merge    another mesh, placed
// Each takes a Place (position and rotation in the builder's space).
// Degenerate input (a profile of fewer than 2 points, an outline of fewer
// than 3, fewer than 3 segments, sizes not above 0, a grid of no cells) adds
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace bl {

struct MeshVertexColored {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color = Color::White();
};

struct Mesh {
  std::string name;
  std::vector<MeshVertexColored> vertices;
  std::vector<uint32_t> indices;  // triangles, (b - a) x (c - a) pointing out
  Vector3 boundsMin, boundsMax;
  float radius = 0;  // of the sphere round the origin that holds every vertex
};

using SharedMesh = std::shared_ptr<const Mesh>;

struct Place {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
};

class MeshBuilder {
 public:
  // A box of `size` centred on the place; `bevel` (clamped to just under half
  // the smallest side) cuts every edge at 45 degrees; 0 gives a sharp box.
  MeshBuilder& Box(Vector3 size, float bevel, Color color, Place place = {});
  // `profile` points (x = radius >= 0, y = height) turned in `segments` steps.
  // The solid lies on the left of the profile as it runs, so a profile
  // that goes out along the bottom, up the outside and back in along the top
  // faces outwards.
  MeshBuilder& Lathe(const std::vector<Vector2>& profile, int segments, Color color, Place place = {});
  // A simple polygon (x = z, y = height; either winding) from x = -width/2
  // to +width/2, capped at both ends.
  MeshBuilder& Extrude(const std::vector<Vector2>& outline, float width, Color color, Place place = {});
  // A `size` (x by y) rectangle centred on the place, seen from +z only.
  MeshBuilder& Quad(Vector2 size, Color color, Place place = {});
  // A Quad whose texture coordinates run from `uvMin` at its bottom-left to
  // `uvMax` at its top-right, as seen from the side it faces, so a picture
  // on it reads the right way round (past 1 the picture repeats).
  MeshBuilder& Panel(Vector2 size, Vector2 uvMin, Vector2 uvMax, Color color, Place place = {});
  // A `size` (x by z) height field centred on the place in cellsX by cellsZ
  // squares; `height` and `color` are asked at every corner with u, v in
  // 0..1 from the -x, -z corner. Corners are shared, so the ground shades
  // smoothly and its colours blend.
  using GridValue = std::function<float(float u, float v)>;
  using GridColor = std::function<Color(float u, float v)>;
  MeshBuilder& Grid(Vector2 size, int cellsX, int cellsZ, const GridValue& height, const GridColor& color,
                    Place place = {});
  MeshBuilder& Merge(const Mesh& other, Place place = {});

  size_t TriangleCount() const { return indices_.size() / 3; }
  // Computes normals and bounds; the builder is left empty.
  SharedMesh Build(std::string name);

 private:
  // A flat convex polygon, turned to face away from `inside`.
  void Polygon(const std::vector<Vector3>& points, Vector3 inside, Color color, const Place& place);
  uint32_t Vertex(Vector3 p, Vector2 uv, Color color, const Place& place);

  std::vector<MeshVertexColored> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace bl
