/*
 * Builds triangle meshes from simple shapes. The shape methods work out points in a part's own
 * space and append them through Vertex, which applies the Place, while index triples go into a
 * second list shared by all parts. For that reason the vertex count is noted as a base before
 * points are added, and indices are offset by it. Parts may come in any order; Build comes last,
 * derives normals and bounds from the gathered triangles and moves both lists into the mesh.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise order. The square (0,0), (1,0), (1,1), (0,1) sums
// to 2 and gives 1; the modulo closes the loop.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Cross2(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a corner that just
// touches an ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon: index triples into `p`.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& p) {
  std::vector<uint32_t> left(p.size()), out;
  for (uint32_t i = 0; i < p.size(); ++i) left[i] = i;
  // A pass clips one corner or breaks out, so n - 3 passes are enough: 6 points take 3, and the
  // triangle left over makes 4 in all.
  size_t guard = p.size() * p.size();
  while (left.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < left.size() && !clipped; ++i) {
      uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // Zero is skipped too, since a straight corner would give a triangle without area.
      if (Cross2(p[b] - p[a], p[c] - p[b]) <= 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (uint32_t k : left)
        if (k != a && k != b && k != c && InTriangle(p[k], p[a], p[b], p[c])) empty = false;
      if (!empty) continue;
      out.insert(out.end(), {a, b, c});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) break;  // not simple: what is left is dropped rather than drawn wrong
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

uint32_t MeshBuilder::Vertex(Vector3 p, Vector2 uv, Color color, const Place& place) {
  vertices_.push_back({place.rotation * p + place.position, {}, uv, color});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

// Fans out from the first point, so 4 points give (0,1,2) and (0,2,3); the points must run round
// the rim, at least 3 of them. The winding is settled in local space, which holds after placing
// because a rotation does not mirror. Fresh vertices for each call keep the shading flat.
void MeshBuilder::Polygon(const std::vector<Vector3>& points, Vector3 inside, Color color, const Place& place) {
  Vector3 centre;
  for (const Vector3& p : points) centre += p;
  centre = centre / static_cast<float>(points.size());
  Vector3 n = Vector3::Cross(points[1] - points[0], points[2] - points[0]);
  bool flip = Vector3::Dot(n, centre - inside) < 0;
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const Vector3& p : points) Vertex(p, {p.x + p.z, p.y}, color, place);
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    if (flip) indices_.insert(indices_.end(), {base, base + i + 1, base + i});
    else indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  }
}

// A sharp box is 6 quads, 12 triangles; a bevel adds 12 edge strips and 8 corner triangles, 44 in
// all. Polygon turns each piece away from the box's centre.
MeshBuilder& MeshBuilder::Box(Vector3 size, float bevel, Color color, Place place) {
  if (size.x <= 0 || size.y <= 0 || size.z <= 0) return *this;
  Vector3 h = size * 0.5f;
  // Staying below the smallest half side keeps the faces from shrinking to nothing: size (2, 1, 4)
  // stops the bevel at 0.49.
  float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.98f);
  // A corner (signs s) pulled in by the bevel everywhere but along `axis`.
  auto corner = [&](Vector3 s, int axis) {
    // With half sides of 1, a bevel of 0.1 and s = (1, 1, 1), axis 0 gives (1, 0.9, 0.9).
    Vector3 p;
    for (int i = 0; i < 3; ++i) p[i] = s[i] * (i == axis ? h[i] : h[i] - b);
    return p;
  };
  for (int a = 0; a < 3; ++a) {
    int u = (a + 1) % 3, v = (a + 2) % 3;
    for (float sa : {-1.0f, 1.0f}) {
      std::vector<Vector3> face;
      for (auto [su, sv] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        Vector3 s;
        s[a] = sa, s[u] = su, s[v] = sv;
        face.push_back(corner(s, a));
      }
      Polygon(face, {}, color, place);
    }
  }
  if (b <= 0) return *this;
  for (int a = 0; a < 3; ++a) {
    int u = (a + 1) % 3, v = (a + 2) % 3;  // the chamfer between faces u and v runs along a
    for (float su : {-1.0f, 1.0f})
      for (float sv : {-1.0f, 1.0f}) {
        Vector3 lo, hi;
        lo[a] = -1, hi[a] = 1;
        lo[u] = hi[u] = su;
        lo[v] = hi[v] = sv;
        Polygon({corner(lo, u), corner(hi, u), corner(hi, v), corner(lo, v)}, {}, color, place);
      }
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        Vector3 s{sx, sy, sz};
        // The same corner as its three faces have it: the triangle closes the gap between three
        // edge strips.
        Polygon({corner(s, 0), corner(s, 1), corner(s, 2)}, {}, color, place);
      }
  return *this;
}

MeshBuilder& MeshBuilder::Lathe(const std::vector<Vector2>& profile, int segments, Color color, Place place) {
  if (profile.size() < 2 || segments < 3) return *this;
  auto at = [&](Vector2 p, int j) {
    float phi = 2 * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
    return Vector3{std::sin(phi) * p.x, p.y, std::cos(phi) * p.x};
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    Vector2 p0 = profile[i], p1 = profile[i + 1], d = p1 - p0;
    if (d.x * d.x + d.y * d.y < 1e-12f) continue;
    // Each band has its own ring of vertices: sharp along the profile, round about the axis.
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    float v0 = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
    float v1 = static_cast<float>(i + 1) / static_cast<float>(profile.size() - 1);
    for (int j = 0; j < segments; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(segments);
      // The two rings are interleaved: step j has p0 at base + 2j and p1 right after it, which the
      // index sums below rely on.
      Vertex(at(p0, j), {u, v0}, color, place);
      Vertex(at(p1, j), {u, v1}, color, place);
    }
    // Outwards is to the right of the profile's direction.
    for (int j = 0; j < segments; ++j) {
      uint32_t a0 = base + 2 * static_cast<uint32_t>(j), b0 = a0 + 1;
      // The last step wraps round: with 8 segments, j = 7 joins vertices 14 and 15 to 0 and 1, so
      // shading stays smooth there too.
      uint32_t a1 = base + 2 * static_cast<uint32_t>((j + 1) % segments), b1 = a1 + 1;
      float phi = 2 * kPi * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
      // A profile going straight up, d = (0, 1), gives a direction away from the axis; one going
      // outwards, d = (1, 0), gives straight down.
      Vector3 out{std::sin(phi) * d.y, -d.x, std::cos(phi) * d.y};
      auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        Vector3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
        Vector3 n = Vector3::Cross(pb - pa, pc - pa);
        if (n.SqrMagnitude() < 1e-14f) return;  // the point on the axis
        // The positions are already placed, so the outward direction must be rotated before the
        // two are compared.
        if (Vector3::Dot(n, place.rotation * out) < 0) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
      };
      tri(a0, a1, b0);
      tri(a1, b1, b0);
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::Extrude(const std::vector<Vector2>& outline, float width, Color color, Place place) {
  if (outline.size() < 3 || width <= 0) return *this;
  std::vector<Vector2> p = outline;
  // Triangulate and the wall directions below both need counter-clockwise order.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  float hx = width * 0.5f;
  auto at = [&](Vector2 q, float x) { return Vector3{x, q.y, q.x}; };
  std::vector<uint32_t> tris = Triangulate(p);
  for (float side : {-1.0f, 1.0f}) {
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (Vector2 q : p) Vertex(at(q, side * hx), {q.x, q.y}, color, place);
    // Counter-clockwise in (z, y) seen from +x; the -x cap turns over.
    Vector3 probe = Vector3::Cross(at(p[tris[1]], 0) - at(p[tris[0]], 0), at(p[tris[2]], 0) - at(p[tris[0]], 0));
    // Measured from the first triangle: (0,0), (1,0), (0,1) in (z, y) gives probe.x = -1, so the
    // +x cap has its indices swapped and the -x cap keeps them. Each cap then faces its own side.
    bool flip = (probe.x > 0) != (side > 0);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      if (flip) indices_.insert(indices_.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
      else indices_.insert(indices_.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
    }
  }
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()], d = b - a;
    if (d.x * d.x + d.y * d.y < 1e-12f) continue;
    // Counter-clockwise: the outside of edge d is (d.y, -d.x) in (z, y).
    Vector3 out{0, -d.x, d.y};
    Vector3 mid = at((a + b) * 0.5f, 0);
    // The inside point is taken just behind this one wall, so the test also holds for concave
    // outlines, where a single common point could fail.
    Polygon({at(a, -hx), at(b, -hx), at(b, hx), at(a, hx)}, mid - out, color, place);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Quad(Vector2 size, Color color, Place place) {
  if (size.x <= 0 || size.y <= 0) return *this;
  float x = size.x / 2, y = size.y / 2;
  Polygon({{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}}, {0, 0, -1}, color, place);
  return *this;
}

MeshBuilder& MeshBuilder::Panel(Vector2 size, Vector2 uvMin, Vector2 uvMax, Color color, Place place) {
  if (size.x <= 0 || size.y <= 0) return *this;
  float x = size.x / 2, y = size.y / 2;
  // Seen from +z, local +x is on the left (left-handed, y up).
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  Vertex({x, -y, 0}, uvMin, color, place);
  Vertex({-x, -y, 0}, {uvMax.x, uvMin.y}, color, place);
  Vertex({-x, y, 0}, uvMax, color, place);
  Vertex({x, y, 0}, {uvMin.x, uvMax.y}, color, place);
  indices_.insert(indices_.end(), {base + 1, base, base + 3, base + 1, base + 3, base + 2});  // wound as Quad
  return *this;
}

MeshBuilder& MeshBuilder::Grid(Vector2 size, int cellsX, int cellsZ, const GridValue& height, const GridColor& color,
                               Place place) {
  // An empty function is refused as well, because calling it would throw.
  if (size.x <= 0 || size.y <= 0 || cellsX < 1 || cellsZ < 1 || !height || !color) return *this;
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  const uint32_t row = static_cast<uint32_t>(cellsX) + 1;
  for (int j = 0; j <= cellsZ; ++j)
    for (int i = 0; i <= cellsX; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(cellsX), v = static_cast<float>(j) / static_cast<float>(cellsZ);
      Vector3 p{(u - 0.5f) * size.x, height(u, v), (v - 0.5f) * size.y};
      Vertex(p, {u, v}, color(u, v), place);
    }
  for (uint32_t j = 0; j < static_cast<uint32_t>(cellsZ); ++j)
    for (uint32_t i = 0; i < row - 1; ++i) {
      // Two cells along x make rows of 3, so the first cell has a = 0, b = 1, c = 3, d = 4; the
      // order a, c, b faces +y.
      uint32_t a = base + j * row + i, b = a + 1, c = a + row, d = c + 1;
      indices_.insert(indices_.end(), {a, c, b, b, c, d});
    }
  return *this;
}

MeshBuilder& MeshBuilder::Merge(const Mesh& other, Place place) {
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  // The other mesh's normals are not carried over; Build works them out again.
  for (const MeshVertexColored& v : other.vertices) Vertex(v.position, v.uv, v.color, place);
  for (uint32_t i : other.indices) indices_.push_back(base + i);
  return *this;
}

SharedMesh MeshBuilder::Build(std::string name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  for (MeshVertexColored& v : vertices_) v.normal = {};
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    MeshVertexColored &a = vertices_[indices_[t]], &b = vertices_[indices_[t + 1]], &c = vertices_[indices_[t + 2]];
    Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);  // length = twice the area
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (MeshVertexColored& v : vertices_) {
    // A vertex that no triangle uses, or whose normals cancel out, has no direction to normalize
    // and gets up instead.
    v.normal = v.normal.SqrMagnitude() > 0 ? v.normal.Normalized() : Vector3::Up();
    lo = Vector3::Min(lo, v.position);
    hi = Vector3::Max(hi, v.position);
    mesh->radius = std::max(mesh->radius, v.position.Magnitude());
  }
  if (!vertices_.empty()) mesh->boundsMin = lo, mesh->boundsMax = hi;
  mesh->vertices = std::move(vertices_);
  mesh->indices = std::move(indices_);
  vertices_.clear();
  indices_.clear();
  return mesh;
}

}  // namespace bl
