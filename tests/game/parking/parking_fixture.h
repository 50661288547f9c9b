// A small parking scene for the parking scripts: five levels, each a start
// marker and a root with a bay, a parked car and a barrier, a stand-in car
// (a kinematic body with a box) moved by hand, and a "Main" to go back to.
#pragma once

#include <string>

#include "content/kit/ads_kit.h"
#include "content/rigs/prop_controllers.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "game/parking/parking.h"
#include "platform/vehicle/vehicle.h"
#include "tests/game/app/app_fixture.h"

namespace bltest {

// SetUp registers BuildMini as the parking scene's builder, so each Play gets a newly built scene
// and a new `gm`. Pointers taken before a Play belong to the scene that was left and must be
// looked up again.
class ParkingTest : public GameTest {
 protected:
  static constexpr int kLevels = 5;

  void SetUp() override {
    GameTest::SetUp();
    rt->SetBuildList({{"Main", [](bl::Scene&) { bl::GameObject::Create("Menu"); }},
                      {"Game_Play_P_Parking", [](bl::Scene&) { BuildMini(); }}});
  }

  // Loads the parking scene at level `level` and runs its first frame.
  void Play(int level) {
    // Set before the load because GamePlay_PC picks its level from this static when it starts. It
    // outlives the scene, so a value left by one Play is still there for the next load.
    LevelSelection_Police_CarParking::LevelNo = level;
    rt->LoadNow(bl::Scenes::IndexOf("Game_Play_P_Parking"));
    Step();
    gm = bl::GameObject::Find("GamePlay_PC")->GetComponent<GamePlay_PC>();
  }
  bl::GameObject* Car() const { return gm->Player_; }
  // Moves the car to a point of the level (or far away) and lets physics see it.
  void MoveCar(bl::Vector3 at) {
    // The point is in world space, so callers add LevelOrigin(level) to one of the offsets below.
    Car()->transform.SetPosition(at);
    Step(2);
  }
  // Level 3 sits at x = 300. A level's volumes reach at most 12 to either side, so the car in one
  // level cannot touch a neighbour's.
  static bl::Vector3 LevelOrigin(int level) { return {100.0f * level, 0, 0}; }
  // These are offsets from the level's origin, far enough apart that the car's 1.8 by 4.3 box
  // overlaps one volume at a time and none of them at a start marker.
  static constexpr bl::Vector3 kBay{0, 0, 20};
  static constexpr bl::Vector3 kParked{10, 0, 0};
  static constexpr bl::Vector3 kBarrier{-10, 0, 0};
  bl::Rigidbody* Body() const { return Car()->GetComponent<bl::Rigidbody>(); }
  // FindAny also reaches inactive objects, which matters because the levels not being played are
  // switched off.
  bl::GameObject* Level(int level, const std::string& child) const {
    return bl::GameObject::FindAny("Levels__" + std::to_string(level) + "/" + child);
  }
  double AdTime(const std::string& op, double from) const { return TimeOf("\"op\":\"" + op + "\"", from); }

  GamePlay_PC* gm = nullptr;

 private:
  static bl::BoxCollider* Zone(bl::GameObject* o, bl::Vector3 size) {
    // A trigger reports the overlap without blocking the car.
    auto* c = o->AddComponent<bl::BoxCollider>();
    c->isTrigger = true;
    c->size = size;
    return c;
  }
  static void BuildMini() {
    // The builder runs at every load, so the ad service is made only when none exists yet.
    if (!AdManager::instance) kit::AdService(false);
    auto* g = bl::GameObject::Create("GamePlay_PC")->AddComponent<GamePlay_PC>();
    g->Music_bgGamePlay = bl::GameObject::Create("Music_bgGamePlay")->AddComponent<bl::AudioSource>();
    g->Music_bgGamePlay->SetClip("engine");
    g->Music_bgGamePlay->playOnEnable = true;
    g->Music_bgGamePlay->loop = true;
    g->Music_Finish = bl::GameObject::Create("Music_Finish")->AddComponent<bl::AudioSource>();
    g->Music_Finish->SetClip("coin");
    for (int i = 0; i < kLevels; ++i) {
      bl::GameObject* start = bl::GameObject::Create("Pos_start_" + std::to_string(i));
      // Each marker has its own pose: level 3's is at (300, 0, 3) with a yaw of 30 degrees, so a
      // wrong marker or a skipped rotation shows up in the comparison.
      start->transform.SetPositionAndRotation(LevelOrigin(i) + bl::Vector3{0, 0, 1.0f * i},
                                              bl::Quaternion::Euler(0, 10.0f * i, 0));
      g->Pos_start.push_back(start);
      bl::GameObject* level = bl::GameObject::Create("Levels__" + std::to_string(i));
      level->transform.SetPosition(LevelOrigin(i));
      bl::GameObject* bay = bl::GameObject::Create("Finish", level);
      bay->tag = "Finish";
      bay->transform.SetLocalPosition(kBay);
      Zone(bay, {1, 2, 1});
      bl::GameObject* parked = bl::GameObject::Create("Parked_Car", level);
      parked->tag = "Car";
      parked->transform.SetLocalPosition(kParked);
      Zone(parked, {3, 2, 5});
      bl::GameObject::Create("Rock", parked);
      auto* anim = parked->AddComponent<bl::Animator>();
      anim->SetController(content::ParkedCarController());
      // Starts disabled because the tests read the enabled flag as the parked car's reaction.
      anim->SetEnabled(false);
      bl::GameObject* barrier = bl::GameObject::Create("Barrier", level);
      barrier->tag = "stoper";
      barrier->transform.SetLocalPosition(kBarrier);
      Zone(barrier, {4, 3, 6});
      bl::GameObject* gate = bl::GameObject::Create("Gate", barrier);
      bl::GameObject::Create("Arm", gate);
      gate->AddComponent<bl::Animator>()->SetController(content::BarrierController());
      level->SetActive(false);
      // Markers and levels are pushed in the same loop, so one index means the same level in both
      // lists.
      g->Levels_.push_back(level);
    }
    bl::GameObject* car = bl::GameObject::Create("Player_");
    // High up and behind, clear of the volumes, until the start moves the car to its marker.
    car->transform.SetPosition({0, 50, -50});
    // Must stay the first child created: the finish test finds this sign as Child(0).
    bl::GameObject::Create("Parked_Sign", car)->SetActive(false);
    auto* body = car->AddComponent<bl::Rigidbody>();
    // Kinematic, so gravity and contacts do not shift the car from where a test puts it.
    body->isKinematic = true;
    body->drag = GamePlay_PC::kFreeDrag;
    car->AddComponent<bl::BoxCollider>()->size = {1.8f, 1.4f, 4.3f};
    for (int i = 0; i < 4; ++i)
      bl::GameObject::Create("Wheel_" + std::to_string(i), car)->AddComponent<bl::WheelCollider>();
    car->AddComponent<Player_police_Car>()->GM_PC = g;
    car->SetActive(false);
    g->Player_ = car;
    g->car_Cam_my = bl::GameObject::Create("car_Cam_my")->AddComponent<bl::CarCamera>();
    g->car_Cam_my->target = &car->transform;
    g->Ui_Game = bl::GameObject::Create("Ui_Game");
    // The order matters: the tests read 0 as the completion panel, 1 as the pause panel and 2 as
    // the overlay that comes before either.
    for (int i = 0; i < 3; ++i) {
      bl::GameObject* p = bl::GameObject::Create("Panels__" + std::to_string(i));
      p->SetActive(false);
      g->Panels_.push_back(p);
    }
  }
};

}  // namespace bltest
