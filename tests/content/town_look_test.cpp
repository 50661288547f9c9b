// The chase town as a player sees it: façades carry their style's picture
// (a light wall with dark glass, each storey look its own), each building
// stands in a solid box as tall as its walls, and the parked cars stand on
// the pavement, off the road the cars drive, and clear of the police car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/kit/textures_kit.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "tests/game/chase/chase_fixture.h"

namespace bltest {
namespace {

float Brightness(bl::Color c) { return (c.r + c.g + c.b) / 3; }

// The mean of one cell (a bay of a row) of a façade picture.
float CellBrightness(const bl::Texture& t, int bay, int row) {
  int w = t.width / kit::kFacadeBays, h = t.height / kit::kFacadeRows;
  float sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sum += Brightness(t.Pixel(bay * w + x, row * h + y));
  return sum / static_cast<float>(w * h);
}

TEST(FacadePictures, LightWallsDarkGlassAndEveryRowItsOwn) {
  kit::RegisterGameTextures();
  std::set<std::string> names;
  for (int style = 0; style < 3; ++style) {
    SCOPED_TRACE(style);
    const bl::Texture* t = bl::Textures::Find(kit::FacadeTexture(style));
    ASSERT_NE(t, nullptr);
    names.insert(t->name);
    ASSERT_EQ(t->width % kit::kFacadeBays, 0);
    ASSERT_EQ(t->height % kit::kFacadeRows, 0);
    // The wall between bays is light, so the building's colour shows; a
    // pane in the middle of an upper storey is dark.
    int cellW = t->width / kit::kFacadeBays, cellH = t->height / kit::kFacadeRows;
    EXPECT_GT(Brightness(t->Pixel(cellW * 2, cellH * 2 + cellH / 10)), 0.55f);
    int darkPanes = 0;
    for (int bay = 0; bay < kit::kFacadeBays; ++bay)
      darkPanes += Brightness(t->Pixel(bay * cellW + cellW * 2 / 5, cellH * 2 + cellH * 3 / 5)) < 0.45f;
    EXPECT_GE(darkPanes, 2);
    // The ground floor and the three storey looks differ from one another.
    std::set<int> rows;
    for (int row = 0; row < kit::kFacadeRows; ++row) {
      float sum = 0;
      for (int bay = 0; bay < kit::kFacadeBays; ++bay) sum += CellBrightness(*t, bay, row);
      rows.insert(static_cast<int>(std::lround(sum * 1000)));
    }
    EXPECT_EQ(rows.size(), static_cast<size_t>(kit::kFacadeRows));
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_STREQ(kit::FacadeTexture(7), kit::FacadeTexture(0));
}

using TownLookTest = ChaseTest;

TEST_F(TownLookTest, BuildingsAreTexturedAndSolidToTheirRoofs) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    StartLevel(level);
    bl::GameObject* town = Obj("Levels_" + std::to_string(level))->transform.Find("Buildings")->gameObject;
    ASSERT_GT(town->transform.ChildCount(), 10);
    for (int i = 0; i < town->transform.ChildCount(); ++i) {
      bl::GameObject* house = town->transform.Child(i)->gameObject;
      auto* walls = house->transform.Find("Facade")->gameObject->GetComponent<bl::MeshRenderer>();
      ASSERT_TRUE(walls && walls->builtMesh);
      EXPECT_NE(walls->MainTexture(), nullptr) << house->name;
      auto* solid = house->GetComponent<bl::BoxCollider>();
      ASSERT_NE(solid, nullptr);
      EXPECT_NEAR(solid->size.y, walls->builtMesh->boundsMax.y, 0.01f) << house->name;
      EXPECT_NEAR(walls->builtMesh->boundsMin.y, 0, 0.01f);
    }
  }
}

// No block stands on a street of the ring: its square footprint keeps off
// every street's road, kerbs and pavements (a block across a side street's
// inner lane had the criminal drive through it and hid the gang in it).
TEST_F(TownLookTest, NoBuildingStandsOnAStreetOrItsPavement) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    StartLevel(level);
    bl::Transform& root = Obj("Levels_" + std::to_string(level))->transform;
    bl::Transform* town = root.Find("Buildings");
    ASSERT_NE(town, nullptr);
    for (int k = 0; k < 4; ++k) {
      bl::Transform* street = root.Find("Street_" + std::to_string(k));
      ASSERT_NE(street, nullptr);
      // The street's own frame: x across, z along; its parts say how far it reaches.
      float halfAcross = 0, halfAlong = 0;
      for (int i = 0; i < street->ChildCount(); ++i) {
        const bl::Transform* part = street->Child(i);
        halfAcross = std::max(halfAcross, std::fabs(part->LocalPosition().x) + part->LocalScale().x / 2);
        halfAlong = std::max(halfAlong, part->LocalScale().z / 2);
      }
      for (int i = 0; i < town->ChildCount(); ++i) {
        bl::GameObject* house = town->Child(i)->gameObject;
        float half = house->GetComponent<bl::BoxCollider>()->size.x / 2;
        bl::Vector3 at = street->InverseTransformPoint(house->transform.Position());
        bool overlaps = std::fabs(at.x) < halfAcross + half && std::fabs(at.z) < halfAlong + half;
        EXPECT_FALSE(overlaps) << house->name << " on Street_" << k << " at " << at.x << ", " << at.z;
      }
    }
  }
}

TEST_F(TownLookTest, ParkedCarsStandOnThePavementClearOfTheStart) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    StartLevel(level);
    const auto& root = Obj("Levels_" + std::to_string(level))->transform;
    const bl::Transform* parked = root.Find("Parked_Cars");
    ASSERT_NE(parked, nullptr);
    ASSERT_GE(parked->ChildCount(), 8);
    bl::Vector3 police = Gm()->Players_Game[level]->transform.Position();
    // The ring's streets run along x = +-hw and z = +-hd: a car's distance
    // from the nearest street's middle line, across it.
    const bl::Transform* streets[4];
    for (int i = 0; i < 4; ++i) streets[i] = root.Find("Street_" + std::to_string(i));
    float hw = std::fabs(streets[1]->Position().x), hd = std::fabs(streets[0]->Position().z);
    std::set<const bl::Mesh*> meshes;
    for (int i = 0; i < parked->ChildCount(); ++i) {
      const bl::Transform* car = parked->Child(i);
      bl::Vector3 p = car->Position();
      float across = std::fmin(std::fabs(std::fabs(p.x) - hw), std::fabs(std::fabs(p.z) - hd));
      // The road is 14 m wide with 0.4 m kerbs; a car is 1.8 m wide.
      EXPECT_GT(across - 0.9f, 7.4f - 0.01f) << car->gameObject->name;
      EXPECT_GT(bl::Vector3::Distance(p, police), 40) << car->gameObject->name;
      EXPECT_NE(car->gameObject->GetComponent<bl::BoxCollider>(), nullptr);
      for (const char* part : {"Body", "Trim"})
        meshes.insert(car->Find(part)->gameObject->GetComponent<bl::MeshRenderer>()->builtMesh.get());
    }
    // Shared, not built per car: a body and a trim per shape at most.
    EXPECT_LE(meshes.size(), 6u);
  }
}

}  // namespace
}  // namespace bltest
