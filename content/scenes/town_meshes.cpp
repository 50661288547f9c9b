#include "content/scenes/town_meshes.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace content {

namespace {

using bl::Color;
using bl::MeshBuilder;
using bl::Place;
using bl::Quaternion;
using bl::SharedMesh;
using bl::Vector3;

constexpr float kStorey = 3.2f;
const Color kGlass = Color::Hex(0x2c3e55);
const Color kSill = Color::Hex(0xcfcac0);
const Color kDoor = Color::Hex(0x4a3222);
const Color kAwnings[3] = {Color::Hex(0xb8342c), Color::Hex(0x2f7d4f), Color::Hex(0x2e5c9e)};

// Something on each of the four sides: `part` is given the side's yaw
// and places itself on the +z side at `across` along it.
template <class Part>
void AllSides(Part part) {
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) part(Quaternion::Euler(0, yaw, 0));
}

SharedMesh BuildFacade(float width, int storeys, FacadeStyle style, int variant) {
  MeshBuilder b;
  const float face = width / 2;
  const int columns = std::max(2, static_cast<int>(width / 3.5f));
  const float step = width / static_cast<float>(columns);
  AllSides([&](Quaternion turn) {
    auto on = [&](Vector3 p) { return Place{turn * p, turn}; };
    // Ground floor.
    if (style == FacadeStyle::Shops) {
      b.Quad({width - 2.0f, 2.5f}, kGlass, on({0, 1.45f, face + 0.03f}));
      b.Box({width - 1.4f, 0.18f, 1.5f}, 0.04f, kAwnings[variant % 3],
            {turn * Vector3{0, 3.05f, face + 0.7f}, turn * Quaternion::Euler(-12, 0, 0)});
      b.Box({width - 2.0f, 0.5f, 0.12f}, 0.02f, Color::Hex(0xf0ece0), on({0, 3.45f, face}));  // the sign board
    } else {
      b.Box({1.5f, 2.4f, 0.12f}, 0.02f, kDoor, on({0, 1.2f, face}));
      b.Box({2.1f, 0.2f, 0.5f}, 0.03f, kSill, on({0, 2.6f, face + 0.2f}));  // the porch over the door
      for (int c = 0; c < columns; ++c) {
        float x = -face + step * (static_cast<float>(c) + 0.5f);
        if (std::abs(x) > 1.6f) b.Quad({1.3f, 1.4f}, kGlass, on({x, 1.6f, face + 0.03f}));
      }
    }
    // Upper storeys.
    for (int s = 1; s < storeys; ++s) {
      float y = kStorey * static_cast<float>(s);
      if (style == FacadeStyle::Offices) {
        b.Quad({width - 0.8f, 1.9f}, kGlass, on({0, y + 1.5f, face + 0.03f}));
        continue;
      }
      for (int c = 0; c < columns; ++c) {
        float x = -face + step * (static_cast<float>(c) + 0.5f);
        // Flat panes and sills: a town has thousands, and each costs its triangles twice (shadow and view).
        b.Quad({1.3f, 1.7f}, kGlass, on({x, y + 1.5f, face + 0.03f}));
        b.Quad({1.6f, 0.14f}, kSill, on({x, y + 0.58f, face + 0.03f}));
      }
    }
  });
  return b.Build("facade");
}

}  // namespace

const SharedMesh& FacadeMesh(float width, int storeys, FacadeStyle style) {
  static std::map<std::tuple<int, int, int>, SharedMesh> built;
  storeys = std::clamp(storeys, 1, 16);
  int w = static_cast<int>(width * 10);
  auto key = std::make_tuple(w, storeys, static_cast<int>(style));
  SharedMesh& m = built[key];
  if (!m) m = BuildFacade(width, storeys, style, storeys + w);
  return m;
}

const SharedMesh& RoofMesh(float width) {
  static std::map<int, SharedMesh> built;
  SharedMesh& m = built[static_cast<int>(width * 10)];
  if (m) return m;
  MeshBuilder b;
  const float h = width / 2;
  const Color rim = Color::Hex(0xb0aaa0);
  AllSides([&](Quaternion turn) {
    b.Box({width + 0.3f, 0.6f, 0.3f}, 0.05f, rim, {turn * Vector3{0, 0.3f, h}, turn});
  });
  b.Box({width - 0.2f, 0.05f, width - 0.2f}, 0, Color::Hex(0x5a5752), {{0, 0.03f, 0}});
  b.Box({2.4f, 1.2f, 1.6f}, 0.1f, Color::Hex(0x9aa0a6), {{h * 0.4f, 0.6f, -h * 0.3f}});
  b.Lathe({{0, 0}, {0.9f, 0}, {0.9f, 1.8f}, {0.6f, 2.2f}, {0, 2.2f}}, 12, Color::Hex(0x7a5a40),
          {{-h * 0.45f, 0, h * 0.4f}});
  m = b.Build("roof");
  return m;
}

const SharedMesh& CrosswalkMesh(float width) {
  static std::map<int, SharedMesh> built;
  SharedMesh& m = built[static_cast<int>(width * 10)];
  if (m) return m;
  MeshBuilder b;
  const int stripes = static_cast<int>(width / 1.2f);
  for (int i = 0; i < stripes; ++i) {
    float x = -width / 2 + 1.2f * (static_cast<float>(i) + 0.5f);
    b.Box({0.6f, 0.02f, 3}, 0, Color::Hex(0xeeeeea), {{x, 0, 0}});
  }
  m = b.Build("crosswalk");
  return m;
}

const SharedMesh& LaneArrowMesh() {
  static const SharedMesh mesh = [] {
    MeshBuilder b;
    // Drawn in the z/y plane and laid flat: y becomes x.
    b.Extrude({{-2, -0.15f}, {0.6f, -0.15f}, {0.6f, -0.55f}, {2, 0}, {0.6f, 0.55f}, {0.6f, 0.15f}, {-2, 0.15f}},
              0.02f, Color::Hex(0xeeeeea), {{}, Quaternion::Euler(0, 0, 90)});
    return b.Build("lane_arrow");
  }();
  return mesh;
}

const SharedMesh& BenchMesh() {
  static const SharedMesh mesh = [] {
    const Color wood = Color::Hex(0x8a5a32), iron = Color::Hex(0x2b2d30);
    MeshBuilder b;
    for (float x : {-0.8f, 0.8f}) {
      b.Box({0.08f, 0.45f, 0.45f}, 0.02f, iron, {{x, 0.22f, 0}});
      b.Box({0.08f, 0.5f, 0.06f}, 0.02f, iron, {{x, 0.7f, -0.22f}, Quaternion::Euler(-10, 0, 0)});
    }
    for (int i = 0; i < 3; ++i) b.Box({1.9f, 0.05f, 0.13f}, 0.02f, wood, {{0, 0.47f, -0.15f + 0.15f * static_cast<float>(i)}});
    for (int i = 0; i < 2; ++i)
      b.Box({1.9f, 0.12f, 0.04f}, 0.02f, wood, {{0, 0.65f + 0.18f * static_cast<float>(i), -0.24f - 0.03f * static_cast<float>(i)},
                                                Quaternion::Euler(-10, 0, 0)});
    return b.Build("bench");
  }();
  return mesh;
}

const SharedMesh& BinMesh() {
  static const SharedMesh mesh = [] {
    MeshBuilder b;
    b.Lathe({{0, 0}, {0.26f, 0}, {0.3f, 0.85f}, {0.32f, 0.9f}, {0.2f, 0.95f}, {0, 0.95f}}, 14, Color::Hex(0x2f5d3a));
    return b.Build("bin");
  }();
  return mesh;
}

const SharedMesh& HydrantMesh() {
  static const SharedMesh mesh = [] {
    const Color red = Color::Hex(0xc8281e);
    MeshBuilder b;
    b.Lathe({{0, 0}, {0.16f, 0}, {0.16f, 0.06f}, {0.11f, 0.08f}, {0.11f, 0.55f}, {0.14f, 0.58f}, {0.1f, 0.68f},
             {0.03f, 0.74f}, {0, 0.74f}},
            12, red);
    for (float side : {-1.0f, 1.0f})
      b.Lathe({{0, 0}, {0.05f, 0}, {0.05f, 0.1f}, {0, 0.1f}}, 8, Color::Hex(0xd8d8d0),
              {{side * 0.1f, 0.42f, 0}, Quaternion::Euler(0, 0, -side * 90)});
    return b.Build("hydrant");
  }();
  return mesh;
}

}  // namespace content
