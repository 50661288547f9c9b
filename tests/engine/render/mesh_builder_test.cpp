#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

using namespace bl;

// Signed volume by the divergence theorem: positive only when every triangle faces out.
float Volume(const Mesh& m) {
  float v = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
            c = m.vertices[m.indices[t + 2]].position;
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6;
  }
  return v;
}

// Closed and consistently wound: each edge, by position, is used once in
// each direction (facets have their own vertices, so indices cannot tell).
int OpenEdges(const Mesh& m) {
  using Key = std::tuple<long, long, long>;
  auto key = [](Vector3 p) {
    return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Key, Key>, int> count;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      Key a = key(m.vertices[m.indices[t + e]].position), b = key(m.vertices[m.indices[t + (e + 1) % 3]].position);
      if (a != b) ++count[{a, b}];
    }
  int open = 0;
  for (auto& [edge, n] : count) {
    auto back = count.find({edge.second, edge.first});
    if (n != 1 || back == count.end() || back->second != 1) ++open;
  }
  return open;
}

struct ShapeCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  float volume, tolerance;
};

TEST(MeshBuilder, ShapesAreClosedFaceOutAndHoldTheirVolume) {
  const float r = 0.5f, h = 0.3f;
  const int n = 24;
  // A regular n-gon of radius r has area n/2 r^2 sin(2 pi / n).
  const float ngon = 0.5f * n * r * r * std::sin(2 * kPi / n);
  const ShapeCase cases[] = {
      {"sharp box", [](MeshBuilder& b) { b.Box({2, 1, 3}, 0, Color::White()); }, 6, 1e-4f},
      // Each edge loses a prism of b^2/2 along its length short of the corners;
      // each corner cube of side b keeps only the tetrahedron b^3/6.
      {"bevelled box",
       [](MeshBuilder& b) { b.Box({2, 1, 3}, 0.2f, Color::White()); },
       6 - 0.02f * 4 * (6 - 1.2f) - 8 * (0.008f - 0.008f / 6), 1e-3f},
      {"lathed cylinder",
       [&](MeshBuilder& b) { b.Lathe({{0, 0}, {r, 0}, {r, h}, {0, h}}, n, Color::White()); }, ngon * h, 1e-4f},
      {"L-shaped extrusion",
       [](MeshBuilder& b) { b.Extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f, Color::White()); },
       3 * 0.5f, 1e-4f},
      {"placed and merged",
       [](MeshBuilder& b) {
         MeshBuilder part;
         part.Box({1, 1, 1}, 0.1f, Color::White());
         SharedMesh m = part.Build("part");
         b.Merge(*m, {{5, 0, 0}, Quaternion::Euler(0, 45, 0)});
         b.Box({1, 1, 1}, 0, Color::White(), {{-5, 0, 0}, Quaternion::Euler(30, 0, 10)});
       },
       0, 0},  // the volume is checked against the parts below
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    SharedMesh m = b.Build(c.name);
    ASSERT_GT(m->indices.size(), 0u);
    EXPECT_EQ(OpenEdges(*m), 0);
    if (c.tolerance > 0) {
      EXPECT_NEAR(Volume(*m), c.volume, c.tolerance);
    } else {
      EXPECT_GT(Volume(*m), 1.5f);
    }
    for (const MeshVertexColored& v : m->vertices) {
      EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4f);
      EXPECT_LE(v.position.Magnitude(), m->radius + 1e-5f);
    }
    EXPECT_EQ(b.TriangleCount(), 0u);  // the builder starts again empty
  }
}

TEST(MeshBuilder, FlatFacetsStayFlatAndTheRoundStaysSmooth) {
  MeshBuilder b;
  b.Box({2, 2, 2}, 0.3f, Color::Red());
  SharedMesh box = b.Build("box");
  // Every box normal is an axis, an edge diagonal or a corner diagonal.
  for (const MeshVertexColored& v : box->vertices) {
    int nonZero = (std::fabs(v.normal.x) > 1e-3f) + (std::fabs(v.normal.y) > 1e-3f) + (std::fabs(v.normal.z) > 1e-3f);
    float expected = 1 / std::sqrt(static_cast<float>(nonZero));
    for (int i = 0; i < 3; ++i)
      if (std::fabs(v.normal[i]) > 1e-3f) {
        EXPECT_NEAR(std::fabs(v.normal[i]), expected, 1e-3f);
      }
    EXPECT_EQ(v.color.r, 1);
  }
  b.Lathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 16, Color::White());
  SharedMesh tube = b.Build("tube");
  // The side's normals point straight away from the axis, the caps' along it.
  for (const MeshVertexColored& v : tube->vertices) {
    Vector3 radial{v.position.x, 0, v.position.z};
    bool cap = std::fabs(v.normal.y) > 0.99f;
    if (!cap) {
      EXPECT_NEAR(Vector3::Dot(v.normal, radial.Normalized()), 1, 5e-3f);  // a facet would be off by 2%
    }
  }
}

TEST(MeshBuilder, QuadFacesWhereItIsTurned) {
  MeshBuilder b;
  b.Quad({2, 1}, Color::White(), {{0, 0, 7}, Quaternion::Euler(0, 90, 0)});
  SharedMesh m = b.Build("window");
  ASSERT_EQ(m->indices.size(), 6u);
  Vector3 right = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  for (const MeshVertexColored& v : m->vertices) {
    EXPECT_NEAR(Vector3::Dot(v.normal, right), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(v.position - Vector3{0, 0, 7}, right), 0, 1e-5f);
  }
}

TEST(MeshBuilder, PanelFacesLikeAQuadAndCarriesItsPictureCoordinates) {
  MeshBuilder b;
  b.Panel({4, 2}, {0, 0.25f}, {3, 0.5f}, Color::White(), {{0, 1, 7}, Quaternion::Euler(0, 90, 0)});
  SharedMesh m = b.Build("wall");
  ASSERT_EQ(m->indices.size(), 6u);
  Vector3 right = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  Vector3 along = Quaternion::Euler(0, 90, 0) * Vector3::Right();
  for (const MeshVertexColored& v : m->vertices) {
    EXPECT_NEAR(Vector3::Dot(v.normal, right), 1, 1e-5f);
    // Seen from the front (its normal), u runs from the left edge, where the
    // panel's own +x is; v from the bottom. Mirrored, a picture would read backwards.
    Vector3 d = v.position - Vector3{0, 1, 7};
    EXPECT_NEAR(v.uv.x, (2 - Vector3::Dot(d, along)) / 4 * 3, 1e-5f);
    EXPECT_NEAR(v.uv.y, 0.25f + (d.y + 1) / 2 * 0.25f, 1e-5f);
  }
}

// A terrain patch: shared corners at the heights and colours asked for,
// every triangle facing up, a flat grid shading straight up.
TEST(MeshBuilder, GridIsAHeightFieldFacingUp) {
  MeshBuilder b;
  b.Grid({4, 2}, 4, 2, [](float u, float v) { return u + v; }, [](float u, float) { return Color(u, 0, 0, 1); },
         {{10, 0, 0}});
  SharedMesh m = b.Build("slope");
  ASSERT_EQ(m->vertices.size(), 15u);
  ASSERT_EQ(m->indices.size(), 4u * 2u * 6u);
  const MeshVertexColored& far = m->vertices.back();
  EXPECT_NEAR(far.position.x, 12, 1e-5f);
  EXPECT_NEAR(far.position.y, 2, 1e-5f);
  EXPECT_NEAR(far.position.z, 1, 1e-5f);
  EXPECT_NEAR(far.color.r, 1, 1e-5f);
  for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
    Vector3 a = m->vertices[m->indices[t]].position, c1 = m->vertices[m->indices[t + 1]].position,
            c2 = m->vertices[m->indices[t + 2]].position;
    EXPECT_GT(Vector3::Cross(c1 - a, c2 - a).y, 0) << "triangle " << t / 3;
  }
  MeshBuilder flat;
  flat.Grid({3, 3}, 3, 3, [](float, float) { return 0.5f; }, [](float, float) { return Color::White(); });
  SharedMesh flatMesh = flat.Build("flat");  // held: a range-for over a temporary's member reads freed memory
  for (const MeshVertexColored& v : flatMesh->vertices) EXPECT_NEAR(v.normal.y, 1, 1e-5f);
}

TEST(MeshBuilder, DegenerateInputAddsNothing) {
  MeshBuilder b;
  b.Box({0, 1, 1}, 0.1f, Color::White())
      .Lathe({{1, 0}}, 12, Color::White())
      .Lathe({{0, 0}, {1, 0}}, 2, Color::White())
      .Extrude({{0, 0}, {1, 0}}, 1, Color::White())
      .Extrude({{0, 0}, {1, 0}, {0, 1}}, 0, Color::White())
      .Quad({0, 1}, Color::White())
      .Panel({1, 0}, {0, 0}, {1, 1}, Color::White())
      .Grid({2, 2}, 0, 3, [](float, float) { return 0.0f; }, [](float, float) { return Color::White(); });
  EXPECT_EQ(b.TriangleCount(), 0u);
  SharedMesh m = b.Build("nothing");
  EXPECT_TRUE(m->vertices.empty());
  EXPECT_EQ(m->radius, 0);
}

}  // namespace
