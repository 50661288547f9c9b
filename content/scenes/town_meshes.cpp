/*
 * Builds the town's meshes in code and keeps them in function statics, so a later call with the
 * same arguments gets the same mesh. Buildings, crosswalks and parked cars sit in maps keyed by
 * size or shape; the lane arrow and the street furniture are single meshes. For a building, KeyOf
 * clamps the arguments before BuildFacade or BuildDressing sees them, so those two rely on values
 * in range. The maps only ever gain entries, which keeps the returned references valid.
 */
#include "content/scenes/town_meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/kit/textures_kit.h"

namespace content {

namespace {

using bl::Color;
using bl::MeshBuilder;
using bl::Place;
using bl::Quaternion;
using bl::SharedMesh;
using bl::Vector3;

const Color kSill = Color::Hex(0xcfcac0);
// One for each variant; a shop's sign board takes the next colour along from its awning.
const Color kAwnings[3] = {Color::Hex(0xb8342c), Color::Hex(0x2f7d4f), Color::Hex(0x2e5c9e)};
constexpr float kBay = 3.5f;  // a window bay's width on the pictures

// Something on each of the four sides: `part` is given the side's number
// and yaw and places itself on the +z side.
template <class Part>
void AllSides(Part part) {
  for (int side = 0; side < 4; ++side) part(side, Quaternion::Euler(0, 90.0f * static_cast<float>(side), 0));
}

SharedMesh BuildFacade(float width, int storeys, int variant) {
  MeshBuilder b;
  const float face = width / 2;
  // How much of the picture's width one wall shows, in whole bays so that no window is cut: 12 m
  // is 3.43 bays, rounded to 3 that are 4 m wide each. A narrow wall still gets one.
  const float across = std::max(1.0f, std::round(width / kBay)) / kit::kFacadeBays;
  // Half a texel in from each row's edge, so a row never picks up its neighbour's.
  const float rows = kit::kFacadeRows, inset = 0.5f / (64.0f * rows);
  AllSides([&](int side, Quaternion turn) {
    for (int s = 0; s < storeys; ++s) {
      // Row 0 is kept for the ground floor. Higher storeys step through the other rows, shifted by
      // side and variant so that neighbouring walls differ. This needs at least two rows, or the
      // remainder would divide by zero.
      int row = s == 0 ? 0 : 1 + (s + side + variant) % (kit::kFacadeRows - 1);
      float v0 = static_cast<float>(row) / rows + inset, v1 = static_cast<float>(row + 1) / rows - inset;
      // The panel's middle: 1.6 m for the ground floor, 4.8 m for the next.
      float y = kStorey * (static_cast<float>(s) + 0.5f);
      b.Panel({width, kStorey}, {0, v0}, {across, v1}, Color::White(), {turn * Vector3{0, y, face}, turn});
    }
  });
  return b.Build("facade");
}

SharedMesh BuildDressing(float width, int storeys, FacadeStyle style, int variant) {
  MeshBuilder b;
  const float face = width / 2, top = BuildingHeight(storeys);
  // The pictures' bays run from the left as seen from the street: bay i's
  // middle is at +face - (i + 0.5) bays along the side's own x.
  const float bay = width / std::max(1.0f, std::round(width / kBay));
  AllSides([&](int, Quaternion turn) {
    // Positions and tilts are written for the +z side, and this turns them to the side being
    // built.
    auto on = [&](Vector3 p, Quaternion tilt = Quaternion::Identity()) { return Place{turn * p, turn * tilt}; };
    switch (style) {
      case FacadeStyle::Shops:
        // 1.3 m deep and centred 0.6 m out, so before the tilt its back edge sits 5 cm inside the
        // wall and leaves no gap.
        b.Box({width - 1.4f, 0.12f, 1.3f}, 0, kAwnings[variant % 3], on({0, 2.62f, face + 0.6f}, Quaternion::Euler(-14, 0, 0)));
        // The remainder wraps the colours round: variant 2 has awning 2 and sign 0.
        b.Box({width * 0.45f, 0.42f, 0.08f}, 0, kAwnings[(variant + 1) % 3], on({0, 2.88f, face + 0.04f}));
        break;
      case FacadeStyle::Flats:
        // Over the second bay from the left, by the rule above with i = 1. On a 14 m wall that is
        // 7 - 1.5 * 3.5 = 1.75.
        b.Box({1.9f, 0.16f, 0.7f}, 0, kSill, on({face - 1.5f * bay, 2.58f, face + 0.35f}));
        break;
      case FacadeStyle::Offices:
        b.Box({bay * 2.2f, 0.16f, 1.8f}, 0, Color::Hex(0x9da2a8), on({0, 2.86f, face + 0.9f}));
        break;
    }
    // The extra 0.3 m of length equals the parapet's thickness, so the four pieces meet at the
    // corners.
    b.Box({width + 0.3f, 0.6f, 0.3f}, 0, Color::Hex(0xb0aaa0), on({0, top + 0.3f, face}));  // the parapet
  });
  // The façade mesh has walls only, so this slab closes the block from above.
  b.Box({width - 0.2f, 0.05f, width - 0.2f}, 0, Color::Hex(0x5a5752), {{0, top + 0.03f, 0}});
  b.Box({2.4f, 1.2f, 1.6f}, 0, Color::Hex(0x9aa0a6), {{face * 0.4f, top + 0.6f, -face * 0.3f}});
  // Only blocks of four storeys or more carry the tank, at the corner across from the roof unit.
  if (storeys >= 4)
    b.Lathe({{0, 0}, {0.9f, 0}, {0.9f, 1.8f}, {0.6f, 2.2f}, {0, 2.2f}}, 8, Color::Hex(0x7a5a40),
            {{-face * 0.45f, top, face * 0.4f}});
  return b.Build("dressing");
}

// Built meshes by size, style and look, each built once.
using BuildingKey = std::tuple<int, int, int, int>;
// Clamps storeys and variant in the caller's own variables, so the mesh is built from the same
// values it is stored under: 20 storeys are both keyed and built as 16. Width is kept in whole
// tenths of a metre, so 12.34 and 12.39 share whichever mesh was built first.
BuildingKey KeyOf(float width, int& storeys, FacadeStyle style, int& variant) {
  storeys = std::clamp(storeys, 1, 16);
  variant = std::clamp(variant, 0, 2);
  return {static_cast<int>(width * 10), storeys, static_cast<int>(style), variant};
}

}  // namespace

// Clamps for itself because it is also called directly: 0 storeys give 3.2 m and 20 give 51.2 m.
float BuildingHeight(int storeys) { return kStorey * static_cast<float>(std::clamp(storeys, 1, 16)); }

const SharedMesh& FacadeMesh(float width, int storeys, int variant) {
  static std::map<BuildingKey, SharedMesh> built;
  // The walls do not depend on style, so the key always holds the same one. A missing key adds an
  // empty entry, which is then filled through the reference.
  SharedMesh& m = built[KeyOf(width, storeys, FacadeStyle::Flats, variant)];
  if (!m) m = BuildFacade(width, storeys, variant);
  return m;
}

const SharedMesh& DressingMesh(float width, int storeys, FacadeStyle style, int variant) {
  static std::map<BuildingKey, SharedMesh> built;
  SharedMesh& m = built[KeyOf(width, storeys, style, variant)];
  if (!m) m = BuildDressing(width, storeys, style, variant);
  return m;
}

const SharedMesh& CrosswalkMesh(float width) {
  static std::map<int, SharedMesh> built;
  SharedMesh& m = built[static_cast<int>(width * 10)];
  if (m) return m;
  MeshBuilder b;
  // Whole stripes only, 0.6 m of paint in every 1.2 m: a road of 8 m gets 6, the first centred at
  // x = -3.4. Under 1.2 m there are none.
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
    // The planks' undersides are at 0.445 m, level with the tops of the legs.
    for (int i = 0; i < 3; ++i) b.Box({1.9f, 0.05f, 0.13f}, 0.02f, wood, {{0, 0.47f, -0.15f + 0.15f * static_cast<float>(i)}});
    // The upper board sits 0.18 m higher and 0.03 m further back, which follows the 10 degree lean
    // of the posts.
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
    // The outline gives radius and height from the bottom up; starting and ending at radius 0
    // closes both ends.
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
    // The turn lays each cap's axis along x, pointing outwards. It begins 0.1 m from the middle,
    // just inside the 0.11 m barrel, so no gap shows at the joint.
    for (float side : {-1.0f, 1.0f})
      b.Lathe({{0, 0}, {0.05f, 0}, {0.05f, 0.1f}, {0, 0.1f}}, 8, Color::Hex(0xd8d8d0),
              {{side * 0.1f, 0.42f, 0}, Quaternion::Euler(0, 0, -side * 90)});
    return b.Build("hydrant");
  }();
  return mesh;
}

const SharedMesh& ParkedCarMesh(bl::CarShape shape) {
  static std::map<int, SharedMesh> built;
  SharedMesh& m = built[static_cast<int>(shape)];
  if (m) return m;
  // A tyre and a hub, the axle along x: a tenth of a spinning wheel's triangles.
  MeshBuilder wheel;
  // The widest radius, 0.35 m, is also the height the wheels are placed at below, so the tyres
  // touch y = 0.
  wheel.Lathe({{0.22f, -0.13f}, {0.35f, -0.1f}, {0.35f, 0.1f}, {0.22f, 0.13f}}, 10, Color::Hex(0x1c1c1e));
  // The hubs: out along the inner face, in along the outer, so both face out.
  wheel.Lathe({{0, -0.11f}, {0.22f, -0.11f}}, 10, Color::Hex(0x9a9ea4));
  wheel.Lathe({{0.22f, 0.11f}, {0, 0.11f}}, 10, Color::Hex(0x9a9ea4));
  // Turned round y as built; the 90 degrees about z in the merge below lay the axle along x.
  SharedMesh axleY = wheel.Build("parked_wheel");
  MeshBuilder b;
  b.Merge(*bl::CarMeshesOf(shape).trim);
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.35f, 1.35f}) b.Merge(*axleY, {{x, 0.35f, z}, Quaternion::Euler(0, 0, 90)});
  m = b.Build("parked_car");
  return m;
}

}  // namespace content
