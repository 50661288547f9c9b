#include "content/scenes/range_1_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_object.h"
#include "engine/terrain/terrain.h"
#include "game/shooter/layers_and_surfaces.h"

namespace content {

namespace {

using bl::Color;
using bl::GameObject;
using bl::Vector3;
using Brassfire::SurfaceId;

// Between the target boards and the slope, off the way the cars drive
// round; its origin is the -x, -z corner, as the alpha map counts.
const Vector3 kCorner{12, 0, 14};
const Vector3 kSize{10, 1, 8};
constexpr int kAlphaCells = 24;  // each way
constexpr int kMeshCells = 36;
constexpr float kMound = 0.35f;  // m at the top
constexpr float kLift = 0.03f;   // over the ground strips at its edge
constexpr std::array<SurfaceId, 3> kLayers = {SurfaceId::Grass, SurfaceId::Dirt, SurfaceId::Concrete};

// Layer weights at (u, v) of the patch, 0..1 each way: grass, a dirt path
// winding across, a round concrete pad; they add up to 1.
std::array<float, 3> Mix(float u, float v) {
  float path = std::fabs(v - (0.5f + 0.22f * std::sin(2 * bl::kPi * u)));
  float dirt = std::clamp(1 - path / 0.1f, 0.0f, 1.0f);
  float pad = std::hypot(u - 0.8f, v - 0.22f);
  float concrete = std::clamp((0.16f - pad) / 0.04f, 0.0f, 1.0f);
  dirt *= 1 - concrete;
  return {1 - dirt - concrete, dirt, concrete};
}

float Height(float u, float v) {
  float bump = std::sin(bl::kPi * u) * std::sin(bl::kPi * v);
  return kLift + kMound * bump * bump;
}

Color Blend(float u, float v) {
  std::array<float, 3> w = Mix(u, v);
  Color c = Color::Clear();
  for (size_t l = 0; l < kLayers.size(); ++l) {
    Color s = Color::Hex(Brassfire::SurfaceOf(kLayers[l]).colour);
    c = Color(c.r + s.r * w[l], c.g + s.g * w[l], c.b + s.b * w[l], 1);
  }
  return c;
}

}  // namespace

void Range1Terrain(GameObject* range) {
  GameObject* patch = GameObject::Create("Terrain", range);
  patch->transform.SetPosition(kCorner);
  auto* terrain = patch->AddComponent<bl::Terrain>();
  terrain->size = kSize;
  for (SurfaceId id : kLayers) terrain->layerTextures.emplace_back(Brassfire::SurfaceOf(id).texture);
  std::vector<float> weights;
  weights.reserve(kAlphaCells * kAlphaCells * kLayers.size());
  for (int z = 0; z < kAlphaCells; ++z)
    for (int x = 0; x < kAlphaCells; ++x) {
      std::array<float, 3> w = Mix((static_cast<float>(x) + 0.5f) / kAlphaCells, (static_cast<float>(z) + 0.5f) / kAlphaCells);
      weights.insert(weights.end(), w.begin(), w.end());
    }
  terrain->SetAlphamap(kAlphaCells, kAlphaCells, static_cast<int>(kLayers.size()), std::move(weights));

  // The ground itself: the terrain's object holds the collider and no
  // renderer, so a step on it reads the alpha map; the drawn surface is a child.
  bl::SharedMesh ground = bl::MeshBuilder()
                              .Grid({kSize.x, kSize.z}, kMeshCells, kMeshCells, Height, Blend,
                                    {{kSize.x / 2, 0, kSize.z / 2}})
                              .Build("range_terrain");
  std::vector<Vector3> points;
  for (const bl::MeshVertexColored& v : ground->vertices) points.push_back(v.position);
  auto* collider = patch->AddComponent<bl::MeshCollider>();
  collider->SetMesh(std::move(points), std::vector<int>(ground->indices.begin(), ground->indices.end()));
  collider->material = Brassfire::PhysicMaterialOf(Brassfire::SurfaceOf(kLayers[0]));  // bullets meet grass
  bl::MeshObject(patch, "Surface", ground, {});
}

}  // namespace content
