/*
 * Describes navigation input on a scene object and turns it into world-space triangles. AddBox and
 * AddTriangles only store the shape; CollectTriangles applies the object's transform when geometry
 * is gathered, so later moves count. Output is appended to shared lists, with indices offset by
 * the vertices already there.
 */
#include "engine/nav/nav_mesh_source.h"

#include "engine/core/game_object.h"

namespace bl {

NavMeshSource* NavMeshSource::AddBox(GameObject& object, Vector3 size, Kind kind, Vector3 center) {
  auto* s = object.AddComponent<NavMeshSource>();
  s->shape = Shape::Box;
  s->kind = kind;
  s->size = size;
  s->center = center;
  return s;
}

// Indices are not checked here; CollectTriangles skips the bad ones.
NavMeshSource* NavMeshSource::AddTriangles(GameObject& object, std::vector<Vector3> vertices,
                                           std::vector<int> indices, Kind kind) {
  auto* s = object.AddComponent<NavMeshSource>();
  s->shape = Shape::Triangles;
  s->kind = kind;
  s->vertices = std::move(vertices);
  s->indices = std::move(indices);
  return s;
}

namespace {

void Push(std::vector<float>& verts, Vector3 p) {
  verts.push_back(p.x);
  verts.push_back(p.y);
  verts.push_back(p.z);
}

// Emits a triangle wound so that its face normal matches `outward`.
void Tri(std::vector<int>& tris, const std::vector<Vector3>& local, int base, int a, int b, int c, Vector3 outward) {
  // For a 2 x 2 x 2 box at the origin, top corners 2, 3, 7 give the normal (0, -4, 0), which
  // opposes (0, 1, 0), so they are emitted as 2, 7, 3.
  Vector3 n = Vector3::Cross(local[b] - local[a], local[c] - local[a]);
  if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
  tris.push_back(base + a);
  tris.push_back(base + b);
  tris.push_back(base + c);
}

}  // namespace

void AppendBoxTriangles(const Matrix4x4& m, Vector3 center, Vector3 size, std::vector<float>& verts,
                        std::vector<int>& tris) {
  const int base = static_cast<int>(verts.size() / 3);
  Vector3 h = size * 0.5f;
  std::vector<Vector3> local;
  // The bits of i pick the signs: corner 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    local.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  for (const Vector3& p : local) Push(verts, m.MultiplyPoint3x4(p));
  // Faces by the corner bit that stays fixed: x = bit 1, y = bit 2, z = bit 4.
  struct Face {
    int a, b, c, d;
    Vector3 n;
  };
  const Face faces[] = {{0, 2, 6, 4, {-1, 0, 0}}, {1, 3, 7, 5, {1, 0, 0}}, {0, 1, 5, 4, {0, -1, 0}},
                        {2, 3, 7, 6, {0, 1, 0}},  {0, 1, 3, 2, {0, 0, -1}}, {4, 5, 7, 6, {0, 0, 1}}};
  for (const Face& f : faces) {
    // Corners a to d run round the face, so the diagonal a-c splits it into two triangles.
    Tri(tris, local, base, f.a, f.b, f.c, f.n);
    Tri(tris, local, base, f.a, f.c, f.d, f.n);
  }
}

int NavMeshSource::CollectTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
  const Matrix4x4 m = transform->LocalToWorld();
  if (shape == Shape::Box) {
    AppendBoxTriangles(m, center, size, verts, tris);
    return 12;
  }
  const int base = static_cast<int>(verts.size() / 3);
  // Every vertex is added, used or not, so that base + index stays right.
  for (const Vector3& p : vertices) Push(verts, m.MultiplyPoint3x4(p));
  const int n = static_cast<int>(vertices.size());
  int added = 0;
  // One or two leftover indices at the end are ignored: 7 indices give 2 triangles.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Once base is added, a bad index could point at another shape's vertex: with base 8, -1 would
    // become 7.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // The winding is kept as given. It matters for walkable sources, because the slope test in
    // BuildTile accepts only faces that point up.
    tris.push_back(base + a);
    tris.push_back(base + b);
    tris.push_back(base + c);
    ++added;
  }
  return added;
}

}  // namespace bl
