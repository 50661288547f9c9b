/*
 * Builds the vertex and index lists of the stock shapes on the CPU, turns meshes from the mesh
 * builder into the same layout, and puts either kind on the GPU. The shape functions append
 * vertices first and then triangles by index, and AddTriangle settles the winding from the vertex
 * normals, so the normals must be in place before a triangle is added. GpuMesh::Upload copies the
 * lists into buffers and records their layout in a vertex array, which Draw and the renderer's
 * instanced draws then bind.
 */
#include "engine/render/gl/primitives.h"

#include <cmath>
#include <cstddef>

#include "engine/math/math.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/gl/gl_api.h"

namespace bl::gl {

namespace {

void AddVertex(MeshData& m, Vector3 p, Vector3 n, float u, float v) {
  m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

// Adds the triangle a, b, c turned so that it faces `outward`.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const MeshVertex& va = m.vertices[a];
  const MeshVertex& vb = m.vertices[b];
  const MeshVertex& vc = m.vertices[c];
  Vector3 e1{vb.px - va.px, vb.py - va.py, vb.pz - va.pz};
  Vector3 e2{vc.px - va.px, vc.py - va.py, vc.pz - va.pz};
  Vector3 n{va.nx + vb.nx + vc.nx, va.ny + vb.ny + vc.ny, va.nz + vb.nz + vc.nz};
  // The cross product is the side the triangle faces now; a negative dot product with the summed
  // corner normals means it faces inwards, and swapping two corners turns it. Callers can thus
  // pass corners in either order.
  if (Vector3::Dot(Vector3::Cross(e1, e2), n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat face: corner + s * u + t * v for s, t in [0, 1].
void AddFace(MeshData& m, Vector3 corner, Vector3 u, Vector3 v, Vector3 normal) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  AddVertex(m, corner, normal, 0, 0);
  AddVertex(m, corner + u, normal, 1, 0);
  AddVertex(m, corner + u + v, normal, 1, 1);
  AddVertex(m, corner + v, normal, 0, 1);
  AddTriangle(m, base, base + 1, base + 2);
  AddTriangle(m, base, base + 2, base + 3);
}

MeshData Cube() {
  MeshData m;
  const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  // The other two axes follow in cyclic order: for a = 0 the normal is right and the face is
  // spanned by up and forward. For side -1 the span stays the same, which reverses the winding,
  // and AddTriangle turns it back.
  for (int a = 0; a < 3; ++a) {
    Vector3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
    for (float side : {1.0f, -1.0f}) {
      Vector3 normal = n * side;
      AddFace(m, normal * 0.5f - u * 0.5f - v * 0.5f, u, v, normal);
    }
  }
  return m;
}

// Rings around y from the top (theta 0) to the bottom (theta pi), with the
// middle stretched by `midHeight` (0 for a sphere).
MeshData RoundBody(float radius, float midHeight, int slices, int stacks) {
  MeshData m;
  // The stretch needs a ring exactly on the equator, so stacks must be even: with 16, ring 8 has
  // theta = pi / 2.
  int half = stacks / 2;
  for (int i = 0; i <= stacks + (midHeight > 0 ? 1 : 0); ++i) {
    // The capsule repeats the equator ring so the cylinder part can be stretched.
    int ring = midHeight > 0 && i > half ? i - 1 : i;
    float theta = kPi * static_cast<float>(ring) / static_cast<float>(stacks);
    float y = std::cos(theta) * radius;
    float r = std::sin(theta) * radius;
    // For the capsule, rows 8 and 9 are both ring 8, lifted by +0.5 and -0.5 with midHeight 1; the
    // top pole lands at 0.5 + 0.5 = 1, which gives the height of 2.
    float offset = midHeight > 0 ? (i <= half ? midHeight * 0.5f : -midHeight * 0.5f) : 0.0f;
    // One column more than there are slices: the last repeats the position of the first but has u
    // = 1 instead of 0, so the texture does not run backwards across the seam.
    for (int j = 0; j <= slices; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
      Vector3 n{std::sin(phi) * std::sin(theta), std::cos(theta), std::cos(phi) * std::sin(theta)};
      Vector3 p{std::sin(phi) * r, y + offset, std::cos(phi) * r};
      AddVertex(m, p, n, static_cast<float>(j) / static_cast<float>(slices),
                1.0f - static_cast<float>(i) / static_cast<float>(stacks + (midHeight > 0 ? 1 : 0)));
    }
  }
  int rings = stacks + (midHeight > 0 ? 1 : 0);
  uint32_t row = static_cast<uint32_t>(slices + 1);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < slices; ++j) {
      uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
      uint32_t b = a + row;
      // Skip the degenerate triangles at the poles.
      if (i != 0) AddTriangle(m, a, b, a + 1);
      if (i != rings - 1) AddTriangle(m, a + 1, b, b + 1);
    }
  return m;
}

MeshData Cylinder(int slices) {
  MeshData m;
  const float r = 0.5f, h = 1.0f;
  uint32_t row = static_cast<uint32_t>(slices + 1);
  // Here h is half the height. The first row is the top rim and the second the bottom rim, so
  // vertex j + row lies straight below vertex j.
  for (float y : {h, -h})
    for (int j = 0; j <= slices; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
      Vector3 n{std::sin(phi), 0, std::cos(phi)};
      AddVertex(m, {n.x * r, y, n.z * r}, n, static_cast<float>(j) / static_cast<float>(slices), y > 0 ? 1.0f : 0.0f);
    }
  for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
    AddTriangle(m, j, j + row, j + 1);
    AddTriangle(m, j + 1, j + row, j + row + 1);
  }
  // The caps get rim vertices of their own, because their normals point along y while those of the
  // wall point sideways; shared vertices would shade the edge as if it were round.
  for (float y : {h, -h}) {
    Vector3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    AddVertex(m, {0, y, 0}, n, 0.5f, 0.5f);
    for (int j = 0; j <= slices; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
      float s = std::sin(phi), c = std::cos(phi);
      AddVertex(m, {s * r, y, c * r}, n, 0.5f + s * 0.5f, 0.5f + c * 0.5f);
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) AddTriangle(m, centre, centre + 1 + j, centre + 2 + j);
  }
  return m;
}

MeshData Plane() {
  // A 10 x 10 grid so fog and lighting vary across it.
  MeshData m;
  const int cells = 10;
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      float x = -5.0f + static_cast<float>(j), z = -5.0f + static_cast<float>(i);
      AddVertex(m, {x, 0, z}, Vector3::Up(), static_cast<float>(j) / cells, static_cast<float>(i) / cells);
    }
  for (uint32_t i = 0; i < cells; ++i)
    for (uint32_t j = 0; j < cells; ++j) {
      // With 11 vertices to a row, cell i = 1, j = 2 has a = 13 and b = 24, its neighbour in the
      // next row along z.
      uint32_t a = i * (cells + 1) + j, b = a + cells + 1;
      AddTriangle(m, a, b, a + 1);
      AddTriangle(m, a + 1, b, b + 1);
    }
  return m;
}

MeshData Quad() {
  MeshData m;
  AddFace(m, {-0.5f, -0.5f, 0}, Vector3::Right(), Vector3::Up(), Vector3::Back());
  return m;
}

}  // namespace

MeshData BuildPrimitive(Primitive p) {
  switch (p) {
    case Primitive::Cube: return Cube();
    case Primitive::Sphere: return RoundBody(0.5f, 0, 24, 16);
    case Primitive::Capsule: return RoundBody(0.5f, 1.0f, 24, 16);
    case Primitive::Cylinder: return Cylinder(24);
    case Primitive::Plane: return Plane();
    case Primitive::Quad:
    case Primitive::Count: break;
  }
  return Quad();
}

// Needs the GL context that made the handles to be current; a mesh that was never uploaded holds
// zeros and makes no GL call.
GpuMesh::~GpuMesh() {
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

MeshData FromBuilt(const Mesh& mesh) {
  MeshData m;
  m.vertices.reserve(mesh.vertices.size());
  for (const MeshVertexColored& v : mesh.vertices)
    m.vertices.push_back({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y,
                          v.color.r, v.color.g, v.color.b, v.color.a});
  m.indices = mesh.indices;
  return m;
}

// May be called again: the handles are made once and glBufferData replaces the contents.
void GpuMesh::Upload(const MeshData& data) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so the array must be bound
  // before this and unbound before any other index buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
  // Colour sits at 13 because the renderer uses locations 3 to 12 for its per-instance data.
  glEnableVertexAttribArray(13);
  glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, r)));
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(data.indices.size());
}

void GpuMesh::Draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace bl::gl
