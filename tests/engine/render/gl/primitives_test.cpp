/*
 * Builds primitive meshes with BuildPrimitive and checks their geometry. The first test compares
 * bounds with a table and requires unit normals and a winding that agrees with them. The second
 * requires normals to point away from the origin, so for closed shapes the two together show that
 * triangles face outwards.
 */
#include "engine/render/gl/primitives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/math.h"

namespace {

using bl::Vector3;
using bl::gl::Primitive;

Vector3 Pos(const bl::gl::MeshVertex& v) { return {v.px, v.py, v.pz}; }
Vector3 Normal(const bl::gl::MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

TEST(PrimitiveMeshTest, ShapesHaveTheirSizesOutwardTrianglesAndUnitNormals) {
  struct Case {
    Primitive p;
    Vector3 min, max;
  } cases[] = {
      {Primitive::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {Primitive::Plane, {-5, 0, -5}, {5, 0, 5}},
      {Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.p));
    bl::gl::MeshData m = bl::gl::BuildPrimitive(c.p);
    // A failed ASSERT leaves the whole test, so later shapes go unchecked.
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Inverted bounds let the first vertex replace both.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : m.vertices) {
      lo = Vector3::Min(lo, Pos(v));
      hi = Vector3::Max(hi, Pos(v));
      EXPECT_NEAR(Normal(v).Magnitude(), 1.0f, 1e-4f);
      EXPECT_GE(v.u, 0.0f);
      EXPECT_LE(v.u, 1.0f);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], c.min[k], 1e-4f);
      EXPECT_NEAR(hi[k], c.max[k], 1e-4f);
    }
    int degenerate = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
      Vector3 face = Vector3::Cross(Pos(b) - Pos(a), Pos(d) - Pos(a));
      // The cross product is twice the triangle's area, so this cutoff means an area of 5e-8. Such
      // a sliver has no reliable direction to compare, so it is counted and skipped.
      if (face.Magnitude() < 1e-7f) {
        ++degenerate;
        continue;
      }
      // The winding the renderer culls by: the face normal points where the vertex normals do.
      EXPECT_GT(Vector3::Dot(face, Normal(a) + Normal(b) + Normal(d)), 0) << "triangle " << i / 3;
    }
    EXPECT_EQ(degenerate, 0);
  }
}

TEST(PrimitiveMeshTest, ClosedShapesFaceAwayFromTheirCentre) {
  // Plane and Quad are left out because they lie in a plane through the origin, where a
  // perpendicular normal gives a dot product of 0.
  for (Primitive p : {Primitive::Cube, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder}) {
    bl::gl::MeshData m = bl::gl::BuildPrimitive(p);
    for (const auto& v : m.vertices) {
      // A normal pointing inwards would light the inside and cull the outside.
      EXPECT_GT(Vector3::Dot(Normal(v), Pos(v)), 0) << static_cast<int>(p);
    }
  }
}

}  // namespace
