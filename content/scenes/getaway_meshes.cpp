#include "content/scenes/getaway_meshes.h"

#include <vector>

#include "engine/render/mesh_object.h"

namespace content {

namespace {

using bl::Color;
using bl::MeshBuilder;
using bl::Quaternion;
using bl::SharedMesh;
using bl::Vector2;

const Color kGlass = Color::Hex(0x23303d);
const Color kDark = Color::Hex(0x26282c);
const Color kChrome = Color::Hex(0xb8bcc2);
const Color kHeadLamp = Color::Hex(0xf4f0d8);
const Color kTailLamp = Color::Hex(0xd01818);  // brighter than the traffic's: the eye follows it
constexpr float kWidth = 1.72f;

// Bumpers, grille, head lamps and sills every shape has, between `front` and `rear`.
void Basics(MeshBuilder& b, float front, float rear) {
  for (float z : {front + 0.04f, rear - 0.04f}) b.Box({kWidth + 0.06f, 0.2f, 0.16f}, 0.05f, kDark, {{0, 0.44f, z}});
  b.Box({0.8f, 0.16f, 0.04f}, 0.01f, kDark, {{0, 0.68f, front + 0.04f}});
  for (float x : {-0.62f, 0.62f}) b.Box({0.36f, 0.12f, 0.05f}, 0.02f, kHeadLamp, {{x, 0.78f, front + 0.02f}});
  for (float side : {-1.0f, 1.0f})
    b.Box({0.04f, 0.12f, 2.3f}, 0.01f, kDark, {{side * (kWidth / 2 + 0.01f), 0.42f, 0}});
}

// A saloon with a black rear wing on struts, a red lamp bar across its
// tail and twin exhausts.
bl::CarMeshes WingedSaloon() {
  MeshBuilder body;
  body.Merge(*bl::CarMeshesOf(bl::CarShape::Saloon).body);
  MeshBuilder trim;
  trim.Merge(*bl::CarMeshesOf(bl::CarShape::Saloon).trim);
  for (float x : {-0.55f, 0.55f}) trim.Box({0.06f, 0.26f, 0.12f}, 0, kDark, {{x, 1.08f, -1.95f}});
  trim.Box({1.78f, 0.05f, 0.38f}, 0.02f, kDark, {{0, 1.22f, -1.98f}, Quaternion::Euler(-8, 0, 0)});
  for (float side : {-1.0f, 1.0f}) trim.Box({0.03f, 0.2f, 0.42f}, 0, kDark, {{side * 0.9f, 1.2f, -1.98f}});
  trim.Box({1.3f, 0.07f, 0.04f}, 0.01f, kTailLamp, {{0, 0.85f, -2.2f}});
  for (float x : {-0.35f, 0.35f})
    trim.Lathe({{0, -0.1f}, {0.06f, -0.1f}, {0.06f, 0.1f}, {0, 0.1f}}, 8, kChrome,
               {{x, 0.36f, -2.25f}, Quaternion::Euler(90, 0, 0)});
  return {body.Build("winged_saloon_body"), trim.Build("winged_saloon_trim")};
}

// A pickup: a cab, and behind it a bed loaded to the top under a lashed
// tarpaulin; spotlights on the cab roof, tall tail lamps at the bed's corners.
bl::CarMeshes Pickup() {
  MeshBuilder body;
  body.Extrude({{-2.25f, 0.35f}, {2.2f, 0.35f}, {2.25f, 0.7f}, {2.15f, 1.1f}, {1.05f, 1.2f}, {-2.25f, 1.2f}}, kWidth,
               Color::White());
  body.Box({kWidth - 0.12f, 0.08f, 0.95f}, 0.03f, Color::White(), {{0, 1.8f, 0.1f}});  // the cab roof
  MeshBuilder trim;
  trim.Extrude({{1.05f, 1.18f}, {0.55f, 1.78f}, {-0.38f, 1.78f}, {-0.38f, 1.18f}}, kWidth - 0.1f, kGlass);
  Basics(trim, 2.2f, -2.25f);
  const Color tarp = Color::Hex(0x5d6138), rope = Color::Hex(0xc9b27a);
  trim.Box({1.6f, 0.5f, 1.75f}, 0.12f, tarp, {{0, 1.42f, -1.35f}});
  for (float z : {-1.95f, -1.35f, -0.75f}) trim.Box({1.64f, 0.52f, 0.05f}, 0.02f, rope, {{0, 1.42f, z}});
  for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
    trim.Box({0.18f, 0.14f, 0.1f}, 0.03f, Color::Hex(0xf2e39a), {{x, 1.92f, 0.5f}});
  for (float x : {-0.78f, 0.78f}) trim.Box({0.14f, 0.38f, 0.05f}, 0.02f, kTailLamp, {{x, 0.95f, -2.27f}});
  return {body.Build("pickup_body"), trim.Build("pickup_trim")};
}

// A tall 4x4: roof rails, a bull bar, and the spare wheel on its back door.
bl::CarMeshes FourByFour() {
  MeshBuilder body;
  body.Extrude({{-2.15f, 0.4f}, {2.15f, 0.4f}, {2.2f, 0.72f}, {2.1f, 1.12f}, {1.2f, 1.24f}, {-2.15f, 1.24f},
                {-2.2f, 0.72f}},
               kWidth, Color::White());
  body.Box({kWidth - 0.12f, 0.08f, 2.55f}, 0.03f, Color::White(), {{0, 1.86f, -0.72f}});
  MeshBuilder trim;
  trim.Extrude({{1.2f, 1.22f}, {0.62f, 1.84f}, {-2.05f, 1.84f}, {-2.12f, 1.22f}}, kWidth - 0.12f, kGlass);
  Basics(trim, 2.15f, -2.15f);
  for (float x : {-0.7f, 0.7f}) trim.Box({0.06f, 0.08f, 2.3f}, 0.02f, kChrome, {{x, 1.95f, -0.7f}});
  trim.Box({1.4f, 0.08f, 0.08f}, 0.02f, kChrome, {{0, 0.95f, 2.3f}});
  for (float x : {-0.5f, 0.5f}) trim.Box({0.08f, 0.6f, 0.08f}, 0.02f, kChrome, {{x, 0.7f, 2.3f}});
  // The spare wheel: a tyre round an axle along z, on the back door.
  trim.Lathe({{0.2f, -0.12f}, {0.38f, -0.1f}, {0.38f, 0.1f}, {0.2f, 0.12f}}, 14, Color::Hex(0x1c1c1e),
             {{0, 1.12f, -2.3f}, Quaternion::Euler(90, 0, 0)});
  trim.Lathe({{0.2f, 0.11f}, {0, 0.11f}}, 14, kChrome, {{0, 1.12f, -2.3f}, Quaternion::Euler(90, 0, 0)});
  for (float x : {-0.8f, 0.8f}) trim.Box({0.12f, 0.32f, 0.05f}, 0.02f, kTailLamp, {{x, 1.0f, -2.17f}});
  return {body.Build("four_by_four_body"), trim.Build("four_by_four_trim")};
}

// A low, wide sports coupe with a short glass bubble, a rear wing and a
// full-width tail lamp.
bl::CarMeshes Coupe() {
  MeshBuilder body;
  body.Extrude({{-2.2f, 0.3f}, {2.2f, 0.3f}, {2.3f, 0.45f}, {2.15f, 0.7f}, {0.75f, 0.84f}, {-1.9f, 0.88f},
                {-2.25f, 0.84f}, {-2.3f, 0.5f}},
               kWidth + 0.06f, Color::White());
  body.Box({kWidth - 0.3f, 0.06f, 0.8f}, 0.03f, Color::White(), {{0, 1.23f, -0.58f}});
  MeshBuilder trim;
  trim.Extrude({{0.75f, 0.82f}, {-0.15f, 1.22f}, {-1.0f, 1.22f}, {-1.85f, 0.86f}}, kWidth - 0.2f, kGlass);
  Basics(trim, 2.2f, -2.25f);
  for (float x : {-0.6f, 0.6f}) trim.Box({0.06f, 0.22f, 0.1f}, 0, kDark, {{x, 0.98f, -2.0f}});
  trim.Box({1.8f, 0.05f, 0.34f}, 0.02f, kDark, {{0, 1.1f, -2.05f}});
  trim.Box({1.6f, 0.08f, 0.04f}, 0.01f, kTailLamp, {{0, 0.72f, -2.3f}});
  for (float x : {-0.18f, 0.18f})  // racing stripes on the roof
    trim.Box({0.16f, 0.02f, 0.82f}, 0, Color::Hex(0xf2f2f2), {{x, 1.265f, -0.58f}});
  return {body.Build("coupe_body"), trim.Build("coupe_trim")};
}

}  // namespace

const bl::CarMeshes& GetawayMeshesOf(GetawayShape shape) {
  static const bl::CarMeshes meshes[4] = {WingedSaloon(), Pickup(), FourByFour(), Coupe()};
  int i = static_cast<int>(shape);
  return meshes[i >= 0 && i < 4 ? i : 0];
}

bl::GameObject* BuildGetawayModel(bl::GameObject* parent, const std::string& name, bl::Color paint, GetawayShape shape) {
  bl::GameObject* m = bl::GameObject::Create(name, parent);
  const bl::CarMeshes& meshes = GetawayMeshesOf(shape);
  bl::MeshObject(m, "Body", meshes.body, {}, paint);
  bl::MeshObject(m, "Trim", meshes.trim, {}, Color::White(), "car_trim");
  return m;
}

}  // namespace content
