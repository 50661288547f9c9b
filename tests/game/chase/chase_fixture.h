// The chase scene in-process: "Game_Play" loaded straight at a level.
#pragma once

#include <string>

#include "engine/physics/physics.h"
#include "game/app/app.h"
#include "game/chase/chase.h"
#include "tests/game/app/app_fixture.h"

namespace bltest {

class ChaseTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    chase::ResetStatics();
  }
  void TearDown() override {
    GameTest::TearDown();
    chase::ResetStatics();
    LevelSelection::LevelNo = 0;
  }
  void StartLevel(int level) {
    LevelSelection::LevelNo = level;
    Start("Game_Play");
  }
  Game_PLay* Gm() { return Game_PLay::instanceGM; }
  bl::GameObject* Obj(const std::string& name) { return bl::GameObject::FindAny(name); }
  // The officer arrives at the police car.
  void Arrive() {
    app::ScriptAction a;
    a.action = "place";
    a.target = "Char_controller_Simple";
    a.atObject = "Players_Game_" + std::to_string(LevelSelection::LevelNo) + "/Door_Spot";
    app::ApplyAction(a);
  }
  // The police car touches a criminal car.
  template <class Catch>
  void Touch(const std::string& criminal) {
    bl::Contact c;
    c.gameObject = Gm()->Players_Game[Gm()->L()];
    Obj(criminal)->GetComponent<Catch>()->OnContactEnter(c);
  }
  int StoredInt(const std::string& key) { return Store().GetInt(key); }
};

}  // namespace bltest
