// Soldiers as the range builds them, on a flat 200 x 200 m floor that is
// also their navigation mesh, with the officer; walls to hide behind, and a
// stand-in chase level that counts the kills.
#pragma once

#include <string>

#include "content/rigs/soldier.h"
#include "engine/nav/nav.h"
#include "game/chase/game_play.h"
#include "game/shooter/enemies/enemies.h"
#include "tests/game/shooter/player_fixture.h"

namespace bltest {

class SoldierTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    nav = &rt->AddModule<bl::Navigation>();
    bl::NavMeshSource::AddBox(*bl::GameObject::Find("Floor"), {200, 1, 200}, bl::NavMeshSource::Kind::Walkable);
  }
  void TearDown() override {
    Game_PLay::instanceGM = nullptr;
    PlayerTest::TearDown();
  }

  // A wall of scenery that blocks sight and paths, standing on the floor.
  bl::GameObject* Wall(const std::string& name, bl::Vector3 base, bl::Vector3 size) {
    bl::GameObject* o = Box(name, base + bl::Vector3{0, size.y / 2, 0}, size);
    bl::NavMeshSource::AddBox(*o, size, bl::NavMeshSource::Kind::Obstacle);
    return o;
  }
  // Builds the mesh from the floor and walls made so far.
  void BuildNav() { ASSERT_TRUE(nav->Build()); }

  // Built as the range builds one, then one frame.
  content::Soldier MakeSoldier(bl::Vector3 feet, float yaw, content::SoldierPlan plan = {}) {
    if (plan.name.empty()) plan.name = "S" + std::to_string(++made_);
    plan.feet = feet;
    plan.yaw = yaw;
    rt->BeginBatch();
    content::Soldier s = content::BuildSoldier(plan);
    rt->EndBatch();
    Step();
    return s;
  }

  // A chase level that is not yet won, so its kill count can be read.
  Game_PLay* CountingLevel() {
    bl::GameObject* o = bl::GameObject::Create("GameManager_Stand_In");
    o->SetActive(false);
    Game_PLay* gm = o->AddComponent<Game_PLay>();
    Game_PLay::instanceGM = gm;
    return gm;
  }

  void MovePlayer(bl::Vector3 feet) {
    player->transform->SetPosition(feet);
    bl::Physics::SyncTransforms();
  }

  bl::Navigation* nav = nullptr;

 private:
  int made_ = 0;
};

}  // namespace bltest
