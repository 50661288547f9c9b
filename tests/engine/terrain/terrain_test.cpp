#include "engine/terrain/terrain.h"
#include "tests/support/fixture.h"

namespace {

using bl::Terrain;
using bl::Vector3;

class TerrainTest : public bltest::RuntimeTest {};

// A 40 x 40 m terrain at (-20, 0, 10) with a 4 x 2 alpha map of three layers:
// cells are 10 m along x and 20 m along z.
Terrain* MakeTerrain() {
  auto* o = bl::GameObject::Create("Ground");
  o->transform.SetPosition({-20, 0, 10});
  auto* t = o->AddComponent<Terrain>();
  t->size = {40, 10, 40};
  t->layerTextures = {"grass", "gravel", "mud"};
  // clang-format off
  EXPECT_TRUE(t->SetAlphamap(4, 2, 3, {
      1, 0, 0,   0, 1, 0,   0, 0, 1,   0, 0, 0,        // z row 0
      0.2f, 0.5f, 0.3f,   0.5f, 0, 0.5f,   0, 0.4f, 0.4f,   0, 0, 0.7f}));  // z row 1
  // clang-format on
  return t;
}

TEST_F(TerrainTest, WeightsAndDominantLayerAtAPoint) {
  Terrain* t = MakeTerrain();
  struct Case {
    Vector3 point;
    std::vector<float> weights;
    int layer;
  };
  const Case cases[] = {
      {{-15, 0, 15}, {1, 0, 0}, 0},             // cell (0, 0)
      {{-5, 3, 15}, {0, 1, 0}, 1},              // cell (1, 0); height does not matter
      {{5, 0, 29.9f}, {0, 0, 1}, 2},            // cell (2, 0)
      {{15, 0, 15}, {0, 0, 0}, 0},              // all zero: layer 0
      {{-19, 0, 35}, {0.2f, 0.5f, 0.3f}, 1},    // cell (0, 1)
      {{-5, 0, 35}, {0.5f, 0, 0.5f}, 0},        // tie: the lower layer
      {{5, 0, 35}, {0, 0.4f, 0.4f}, 1},         // tie
      {{-100, 0, -100}, {1, 0, 0}, 0},          // off the terrain: nearest cell
      {{100, 0, 100}, {0, 0, 0.7f}, 2},
      {{20, 0, 50}, {0, 0, 0.7f}, 2},           // exactly on the far edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.z);
    EXPECT_EQ(t->WeightsAt(c.point), c.weights);
    EXPECT_EQ(t->DominantLayerAt(c.point), c.layer);
  }
  EXPECT_EQ(t->TextureAt({5, 0, 15}), "mud");
}

TEST_F(TerrainTest, ActiveTerrainAndBadAlphaMaps) {
  EXPECT_EQ(Terrain::Active(), nullptr);
  Terrain* a = MakeTerrain();
  EXPECT_EQ(Terrain::Active(), a);
  Terrain* b = MakeTerrain();
  EXPECT_EQ(Terrain::Active(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Terrain::Active(), a);

  EXPECT_FALSE(a->SetAlphamap(4, 2, 3, {1, 0, 0}));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "alpha map of 3 weights does not fit 4 x 2 x 3"));
  EXPECT_EQ(a->AlphamapWidth(), 4) << "the old map stays";
  // A terrain without a map reports no layers and layer 0.
  auto* bare = bl::GameObject::Create("Bare")->AddComponent<Terrain>();
  EXPECT_TRUE(bare->WeightsAt({0, 0, 0}).empty());
  EXPECT_EQ(bare->DominantLayerAt({0, 0, 0}), 0);
}

}  // namespace
