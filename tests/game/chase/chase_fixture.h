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
  // Puts `target` where `atObject` is, as a script's "place" does.
  void Place(const std::string& target, const std::string& atObject) {
    app::ScriptAction a;
    a.action = "place";
    a.target = target;
    a.atObject = atObject;
    app::ApplyAction(a);
  }
  // The officer arrives at the police car.
  void Arrive() { Place("Char_controller_Simple", "Players_Game_" + std::to_string(LevelSelection::LevelNo) + "/Door_Spot"); }
  // Skip the intro, walk to the car and start it: the level is in its drive.
  void ToTheDrive(int level) {
    StartLevel(level);
    RunFor(5);
    Click("btn_Skip_" + std::to_string(level));
    Arrive();
    RunFor(6);  // past the overlay and the skip's ad wait
    Click("EngStartUP_Data");
  }
  int TraceCount(const std::string& part) const {
    int n = 0;
    for (const auto& l : bl::Trace::Captured()) n += l.find(part) != std::string::npos;
    return n;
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
