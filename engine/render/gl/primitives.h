// Primitive meshes, built on the CPU once and uploaded to the GPU once.
//
// Sizes (object space, y up):
//   Cube      1 x 1 x 1, centred
//   Sphere    radius 0.5
//   Capsule   radius 0.5, height 2 along y
//   Cylinder  radius 0.5, height 2 along y
//   Plane     10 x 10 in x/z, facing +y
//   Quad      1 x 1 in x/y, facing -z (towards a camera that looks along +z)
// Triangles wind so that (b - a) x (c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <vector>

namespace bl::gl {

enum class Primitive { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  float r = 1, g = 1, b = 1, a = 1;  // vertex colour, times the material's
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

MeshData BuildPrimitive(Primitive p);

}  // namespace bl::gl

namespace bl {
struct Mesh;
}

namespace bl::gl {

// A built mesh (engine/render/mesh_builder.h) in the GPU's vertex layout.
MeshData FromBuilt(const Mesh& mesh);

// A mesh on the GPU: vertex array, vertex and index buffers.
class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  void Upload(const MeshData& data);
  void Draw() const;
  int IndexCount() const { return indexCount_; }
  unsigned Vao() const { return vao_; }
  // The renderer turns the per-instance attributes on once per mesh; only their pointers change per draw.
  bool instanced = false;

 private:
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  int indexCount_ = 0;
};

}  // namespace bl::gl
