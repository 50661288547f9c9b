/*
 * Stands a FootstepSounds component on a floor, triggers steps by hand and learns what was played
 * from the captured trace and the AudioSource. The tests share an order: ground first, then Feet
 * with a table, one frame, then PlayFootstepSound. The texture underfoot, read from a mesh's
 * material or a terrain's weights, picks a group of the table, and one of that group's clips is
 * played. A cool-down lies between steps, so tests that take more than one from the same feet must
 * let time pass.
 */
#include "game/shooter/player/footstep_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/textures.h"
#include "engine/terrain/terrain.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::FootsetpData;
using Brassfire::FootstepSounds;
using Brassfire::TextureType;

class FootstepSoundsTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    // Registered before any test calls Table, which looks the textures up by name and keeps the
    // pointers.
    for (const char* t : {"t_metal", "t_wood", "t_glass"}) bl::Textures::Register(bl::Textures::Solid(t, bl::Color::White()));
    for (const char* c : {"m0", "w0", "w1"}) bl::AudioClips::Register(bl::AudioClips::Tone(c, 300, 0.1f));
  }

  static const bl::Texture* Tex(const char* name) { return bl::Textures::Find(name); }

  // Metal first, then wood with two clips.
  static std::shared_ptr<FootsetpData> Table() {
    auto data = std::make_shared<FootsetpData>();
    data->textureTypes.push_back({"Metal", {Tex("t_metal")}, {"m0"}});
    // t_wood stands second in its group on purpose, so a search that looked only at each group's
    // first texture would miss it.
    data->textureTypes.push_back({"Wood", {Tex("t_glass"), Tex("t_wood")}, {"w0", "w1"}});
    return data;
  }

  // A drawn box of `texture` with its top at `top`.
  GameObject* Floor(const std::string& texture, float top) {
    GameObject* o = GameObject::Create("Floor_" + texture);
    // The box is 1 m high, so its centre lies half a metre below the top asked for: a top of -0.29
    // gives a centre of -0.79.
    o->transform.SetPosition({0, top - 0.5f, 0});
    o->AddComponent<bl::BoxCollider>()->size = {4, 1, 4};
    o->AddComponent<bl::MeshRenderer>()->SetMaterial({texture, bl::Color::White(), texture});
    return o;
  }

  // Each call makes new feet with a fresh cool-down and points steps and source at them. The scene
  // owns both components, so after their object is destroyed the pointers mustn't be used until
  // the next call.
  FootstepSounds* Feet(std::shared_ptr<const FootsetpData> data) {
    GameObject* o = GameObject::Create("Feet");
    steps = o->AddComponent<FootstepSounds>();
    source = o->AddComponent<bl::AudioSource>();
    steps->audioSource = source;
    steps->footsetpData = std::move(data);
    return steps;
  }

  int Played() const {
    int n = 0;
    // Each match adds 1. The count covers everything captured since the last Trace::Clear, not
    // just the latest step.
    for (const std::string& l : bl::Trace::Captured()) n += l.find("\"ev\":\"footstep\"") != std::string::npos;
    return n;
  }

  FootstepSounds* steps = nullptr;
  bl::AudioSource* source = nullptr;
};

TEST_F(FootstepSoundsTest, StepsAreAtLeastACoolDownApart) {
  Floor("t_wood", 0);
  Feet(Table());
  Step();
  steps->PlayFootstepSound();
  EXPECT_FALSE(steps->canPlaySound);
  // One refusal at 0.1 s and one step at 0.2 s put the cool-down between those two times.
  RunFor(0.1);
  steps->PlayFootstepSound();
  EXPECT_EQ(Played(), 1) << "0.1 s after the first";
  RunFor(0.1);
  steps->PlayFootstepSound();
  EXPECT_EQ(Played(), 2) << "0.2 s after the first";
}

// What a step on a drawn box sounds like, by its texture, the table and how
// far below the feet the box is (the ray starts 1 up and is 1.3 long).
TEST_F(FootstepSoundsTest, MeshStepsFollowTheTable) {
  // The ray reaches 1.3 - 1 = 0.3 below the feet, so the rows at 0.29 and 0.31 sit on either side
  // of its end.
  struct Row {
    const char* what;
    const char* texture;
    float top;
    bool emptyGroupFirst, emptyTable;
    std::vector<std::string> clips;  // any of these; none: silence
  } rows[] = {
      {"wood, second texture of its group", "t_wood", 0, false, false, {"w0", "w1"}},
      {"metal, the first group", "t_metal", 0, false, false, {"m0"}},
      {"a texture no group holds", "white", 0, false, false, {}},
      {"0.29 below the feet", "t_metal", -0.29f, false, false, {"m0"}},
      {"0.31 below the feet", "t_metal", -0.31f, false, false, {}},
      {"a group with no clips met first ends the search", "t_wood", 0, true, false, {}},
      {"an empty table", "t_wood", 0, false, true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Without this, Played would also count the steps of the rows before.
    bl::Trace::Clear();
    std::shared_ptr<FootsetpData> data = Table();
    // This group has neither textures nor clips and stands ahead of Wood, so the step stays silent
    // although a matching group follows.
    if (r.emptyGroupFirst) data->textureTypes.insert(data->textureTypes.begin(), TextureType{"Silent", {}, {}});
    if (r.emptyTable) data->textureTypes.clear();
    GameObject* floor = Floor(r.texture, r.top);
    Feet(data);
    Step();
    steps->PlayFootstepSound();
    if (r.clips.empty()) {
      EXPECT_EQ(Played(), 0);
      EXPECT_FALSE(source->IsPlaying());
    } else {
      EXPECT_EQ(Played(), 1);
      EXPECT_TRUE(source->IsPlaying());
      EXPECT_NE(std::find(r.clips.begin(), r.clips.end(), source->ClipName()), r.clips.end()) << source->ClipName();
      EXPECT_GE(source->pitch, 0.9f);
      EXPECT_LE(source->pitch, 1.0f);
    }
    // All floors lie at the same spot, so one left over could be hit in place of the next row's,
    // for example the one at -0.29 above the one at -0.31.
    GameObject::Destroy(floor);
    GameObject::Destroy(steps->gameObject);
    Step();
  }
}

// A flat terrain of two cells along x: the heavier layer of the cell under
// the feet picks the clip; all-zero weights mean layer 0.
TEST_F(FootstepSoundsTest, TerrainStepsReadTheDominantLayer) {
  GameObject* ground = GameObject::Create("Terrain");
  // The corner at (-2, -1) with a size of 4 by 2 puts the origin in the middle, so the two cells
  // cover x from -2 to 0 and from 0 to 2.
  ground->transform.SetPosition({-2, 0, -1});
  ground->AddComponent<bl::MeshCollider>()->SetMesh({{0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 2}}, {0, 2, 1, 0, 3, 2});
  auto* terrain = ground->AddComponent<bl::Terrain>();
  terrain->size = {4, 1, 2};
  terrain->layerTextures = {"t_metal", "t_wood"};
  // Two cells along x, one along z, two weights each. The first cell holds 0.3 metal and 0.7 wood,
  // so x = -1 gives layer 1; the second holds only zeros, so x = 1 falls back to layer 0.
  ASSERT_TRUE(terrain->SetAlphamap(2, 1, 2, {0.3f, 0.7f, 0, 0}));
  Feet(Table());
  Step();

  struct Row {
    float x;
    int layer;
    std::vector<std::string> clips;
  } rows[] = {{-1, 1, {"w0", "w1"}}, {1, 0, {"m0"}}};
  for (const Row& r : rows) {
    steps->transform->SetPosition({r.x, 0, 0});
    EXPECT_EQ(FootstepSounds::GetTerrainTexture({r.x, 0, 0}), r.layer) << r.x;
    steps->PlayFootstepSound();
    EXPECT_NE(std::find(r.clips.begin(), r.clips.end(), source->ClipName()), r.clips.end()) << r.x;
    EXPECT_GE(source->pitch, 0.9f);
    EXPECT_LE(source->pitch, 1.1f);
    // Lets the cool-down run out, or the second row's step would be refused and the source would
    // still name the first row's clip.
    RunFor(0.2);
  }
  EXPECT_EQ(Played(), 2);
  std::vector<float> mix = FootstepSounds::GetTextureMix({-1, 0, 0});
  ASSERT_EQ(mix.size(), 2u);
  EXPECT_FLOAT_EQ(mix[1], 0.7f);
}

}  // namespace
