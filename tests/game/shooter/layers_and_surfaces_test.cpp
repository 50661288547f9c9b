// The shooter's physics plan: masks against a small yard, the collision
// matrix, and the surfaces of the first range.
#include "game/shooter/layers_and_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/render.h"
#include "engine/terrain/terrain.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using Brassfire::ShooterLayers;
using bl::Vector3;

// Checks layers and surfaces from two sides: a hand-built yard, where each query mask must meet
// one expected object first, and the real range, whose colliders are walked and matched with the
// surface table. Box makes a collider with no renderer, which is enough for the yard, since
// physics queries need only layer, place and size. The yard needs its layers installed, its
// objects placed and the transforms synced before a query is made; the range needs its scene
// loaded and a frame run.
bl::GameObject* Box(const std::string& name, int layer, Vector3 at, Vector3 size) {
  bl::GameObject* o = bl::GameObject::Create(name);
  o->layer = layer;
  o->transform.SetPosition(at);
  o->AddComponent<bl::BoxCollider>()->size = size;
  return o;
}

class ShooterLayersTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    ShooterLayers::Install();
    // The officer at the origin facing +z, a soldier 10 m ahead with his head
    // zone inside his capsule, a car behind the officer, walls beyond.
    Box("Ground", ShooterLayers::Default, {0, -0.5f, 0}, {60, 1, 60});
    Box("Wall_Ahead", ShooterLayers::Default, {0, 2, 20}, {20, 4, 1});
    Box("Wall_Behind", ShooterLayers::Default, {0, 2, -10}, {20, 4, 1});
    Box("Car", ShooterLayers::Vehicle, {0, 1, -4}, {2, 1.5f, 4});
    bl::GameObject* officer = bl::GameObject::Create("Officer");
    officer->layer = ShooterLayers::Player;
    officer->transform.SetPosition({0, 1, 0});
    officer->AddComponent<bl::CharacterMover>();
    bl::GameObject* soldier = bl::GameObject::Create("Soldier");
    soldier->layer = ShooterLayers::Enemy;
    soldier->transform.SetPosition({0, 1, 10});
    soldier->AddComponent<bl::CapsuleCollider>();
    // Spans z 10.1 to 10.5, inside the capsule. A ray from the officer's side would meet the
    // capsule first, so a mask gets through to this box only by leaving the Enemy layer out.
    Box("Head_Zone", ShooterLayers::HitZone, {0, 1.5f, 10.3f}, {0.4f, 0.4f, 0.4f});
    // The queries are made without running a frame, so the new positions are handed to the physics
    // here.
    bl::Physics::SyncTransforms();
  }
};

TEST_F(ShooterLayersTest, NoQueryHitsTheCapsuleOfTheOneAsking) {
  // Several rays start inside a body that their mask must ignore, such as the enemy's inside his
  // own head zone and capsule. The vision ray drops 0.06 per metre: over 10.3 m from y 1.6 it
  // comes to about 0.98, the officer's middle. The driving camera starts at 1.8 with radius 0.1,
  // so it overlaps the car, whose top is at 1.75, and reaches Wall_Behind only if vehicles are
  // masked out.
  struct Case {
    const char* query;
    uint32_t mask;
    Vector3 from, direction;
    float sphere;  // radius of a sphere cast, 0 for a ray
    const char* hits;
  } cases[] = {
      {"aim ray from the camera behind him", ShooterLayers::AimRay, {0, 1.5f, -1.5f}, {0, 0, 1}, 0, "Head_Zone"},
      {"player bullet", ShooterLayers::PlayerBullet, {0, 1.5f, 0.2f}, {0, 0, 1}, 0, "Head_Zone"},
      {"enemy bullet from the head", ShooterLayers::EnemyBullet, {0, 1.5f, 10.3f}, {0, 0, -1}, 0, "Officer"},
      {"enemy vision", ShooterLayers::EnemyVision, {0, 1.6f, 10.3f}, {0, -0.06f, -1}, 0, "Officer"},
      {"footstep ray", ShooterLayers::Footsteps, {0, 1, 0}, {0, -1, 0}, 0, "Ground"},
      {"ground check", ShooterLayers::GroundCheck, {0, 1, 0}, {0, -1, 0}, 0.5f, "Ground"},
      {"camera wall cast on foot", ShooterLayers::CameraWalls, {0, 1.5f, 0}, {0, 0, -1}, 0.1f, "Car"},
      {"camera wall cast driving", ShooterLayers::CameraWallsDriving, {0, 1.8f, -4}, {0, 0, -1}, 0.1f, "Wall_Behind"},
  };
  for (const Case& c : cases) {
    bl::RaycastHit hit;
    // A radius of 0 selects the plain ray. Directions are normalized because the one for vision
    // isn't of unit length.
    bool any = c.sphere > 0 ? bl::Physics::SphereCast(c.from, c.sphere, c.direction.Normalized(), &hit, 100, c.mask)
                            : bl::Physics::Raycast(c.from, c.direction.Normalized(), &hit, 100, c.mask);
    ASSERT_TRUE(any) << c.query;
    EXPECT_EQ(hit.gameObject->name, c.hits) << c.query;
  }
  // The sphere reaches from y 2 down to y 0, just touching the ground's top. The car begins 2 m
  // behind the officer, outside the radius of 1, so the count is exactly two.
  EXPECT_EQ(bl::Physics::OverlapSphere({0, 1, 0}, 1, ShooterLayers::GrenadeBlast).size(), 2u)
      << "a grenade at the officer's feet finds him and the ground";
}

TEST_F(ShooterLayersTest, LayersAreNamedAndHitZonesOnlyMeetScenery) {
  EXPECT_EQ(bl::Layers::NameToLayer("Player"), ShooterLayers::Player);
  EXPECT_EQ(bl::Layers::LayerToName(ShooterLayers::HitZone), "HitZone");
  EXPECT_EQ(bl::Layers::Mask({"Enemy", "Vehicle"}),
            Brassfire::LayerBit(ShooterLayers::Enemy) | Brassfire::LayerBit(ShooterLayers::Vehicle));
  // A zone sits inside its soldier's capsule, so if those two layers collided they would be in
  // lasting contact. Against Default the zones do collide.
  struct Pair {
    int a, b;
    bool collide;
  } pairs[] = {
      {ShooterLayers::HitZone, ShooterLayers::Player, false},  {ShooterLayers::HitZone, ShooterLayers::Enemy, false},
      {ShooterLayers::HitZone, ShooterLayers::HitZone, false}, {ShooterLayers::IgnoreRaycast, ShooterLayers::Player, false},
      {ShooterLayers::HitZone, ShooterLayers::Default, true},  {ShooterLayers::Player, ShooterLayers::Enemy, true},
      {ShooterLayers::Player, ShooterLayers::Vehicle, true},   {ShooterLayers::Enemy, ShooterLayers::Vehicle, true},
  };
  // The getter answers whether the pair is ignored, the opposite of the collide column, hence the
  // negation.
  for (const Pair& p : pairs)
    EXPECT_EQ(bl::Physics::GetIgnoreLayerCollision(p.a, p.b), !p.collide) << p.a << "-" << p.b;
}

// Material lookup accepts extra text around the surface's name, as in the "(Instance)" suffix.
// Texture lookup wants the whole name, so "grass" alone finds nothing.
TEST(ShooterSurfacesTest, MaterialsMatchByContainedNameAndTexturesByName) {
  ASSERT_NE(Brassfire::SurfaceByMaterial("Metal (Instance)"), nullptr);
  EXPECT_EQ(Brassfire::SurfaceByMaterial("Metal (Instance)")->name, "Metal");
  EXPECT_EQ(Brassfire::SurfaceByMaterial("Plastic"), nullptr);
  ASSERT_NE(Brassfire::SurfaceByTexture("surface_grass"), nullptr);
  EXPECT_EQ(Brassfire::SurfaceByTexture("surface_grass")->name, "Grass");
  EXPECT_EQ(Brassfire::SurfaceByTexture("grass"), nullptr);
}

// Kept apart from ShooterLayersTest so that the yard's boxes aren't in the scene together with the
// range.
class RangeSurfacesTest : public bltest::ShooterTest {};

// Every solid of the range is one of the six surfaces, drawn with that
// surface's texture, and each surface is there.
TEST_F(RangeSurfacesTest, EverySolidOfTheRangeIsOneOfTheSixSurfaces) {
  rt->SetBuildList({{"Range_1", content::BuildRange1}});
  rt->LoadNow(0);
  Step();
  bl::GameObject* range = bl::GameObject::Find("Range");
  ASSERT_TRUE(range);
  std::vector<std::string> seen;
  for (bl::Collider* c : range->GetComponentsInChildren<bl::Collider>(true)) {
    // The surface comes from the collider's physics material; the checks below then hold the
    // renderer to the same surface, so that what is seen and what is hit or stepped on agree.
    const Brassfire::Surface* s = Brassfire::SurfaceByMaterial(c->material.name);
    ASSERT_NE(s, nullptr) << c->gameObject->Path() << " has material " << c->material.name;
    // A terrain is drawn by its alpha map: each of its layers is a surface.
    if (auto* terrain = c->gameObject->GetComponent<bl::Terrain>()) {
      for (const std::string& layer : terrain->layerTextures)
        EXPECT_NE(Brassfire::SurfaceByTexture(layer), nullptr) << c->gameObject->Path() << " layer " << layer;
      EXPECT_EQ(c->gameObject->GetComponent<bl::MeshRenderer>(), nullptr) << "steps on it read the alpha map";
      // A terrain adds nothing to seen, so its layers can't stand in for a surface: each one must
      // also be found on a solid with a mesh.
      continue;
    }
    auto* r = c->gameObject->GetComponent<bl::MeshRenderer>();
    ASSERT_NE(r, nullptr) << c->gameObject->Path();
    EXPECT_EQ(r->GetMaterial().mainTexture, s->texture) << c->gameObject->Path();
    // The name compared above could match and still lead nowhere; this makes sure that it leads to
    // a real texture.
    EXPECT_NE(r->MainTexture(), nullptr) << c->gameObject->Path();
    EXPECT_EQ(c->gameObject->layer, ShooterLayers::Default) << c->gameObject->Path();
    seen.emplace_back(s->name);
  }
  for (const Brassfire::Surface& s : Brassfire::kSurfaces)
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::string(s.name)), seen.end()) << s.name;
  // The step clips are held by name, so a misspelt one would show up only when looked for.
  for (const Brassfire::Surface& s : Brassfire::kSurfaces)
    for (std::string_view clip : s.stepClips) EXPECT_NE(bl::AudioClips::Find(clip), nullptr) << clip;
  // gtest evaluates the streamed message only when the check fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(bl::Log::Lines().empty()) << bl::Log::Lines().front().text;
}

}  // namespace
