/*
 * Builds small scenes, steps them 0.02 s at a time and compares the lines written by CallbackLog
 * components with an exact expected list. The cases cover who hears of triggers and contacts, in
 * what order, and what happens when a side is moved, switched off or destroyed, when a callback
 * changes the world, or when a scene load swaps the floor. Step counts are tied to free fall
 * times, so changing a height, a size or the step length can move an event past its check.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace bltest {
namespace {

using bl::Vector3;
using Events = std::vector<std::string>;

class CallbacksTest : public PhysicsTest {
 protected:
  // A ball falling through a trigger slab at y = 5.
  void DropThroughTrigger() {
    // The slab fills y 4.5 to 5.5, so a ball of radius 0.5 starts to overlap it with its centre at
    // 6 and is clear of it at 4.
    trigger = Box("Zone", {0, 5, 0}, {4, 1, 4}, true);
    zoneLog = trigger->gameObject->AddComponent<CallbackLog>();
    ball = Ball("Ball", {0, 8, 0});
    ballLog = ball->gameObject->AddComponent<CallbackLog>();
  }
  bl::BoxCollider* trigger = nullptr;
  bl::Rigidbody* ball = nullptr;
  CallbackLog* zoneLog = nullptr;
  CallbackLog* ballLog = nullptr;
};

TEST_F(CallbacksTest, TriggerEnterThenExitOnBothSides) {
  DropThroughTrigger();
  // Falling from y = 8, the ball reaches 6 after about 32 steps and 4 after about 45, so after 40
  // steps it is still inside and no exit may have been logged.
  StepPhysics(40);
  ASSERT_EQ(zoneLog->events, (Events{"TriggerEnter:Ball"}));
  EXPECT_EQ(ballLog->events, (Events{"TriggerEnter:Zone"}));
  EXPECT_LT(ball->transform->Position().y, 5.5f + 0.5f);
  StepPhysics(60);
  EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Ball", "TriggerExit:Ball"}));
  EXPECT_EQ(ballLog->events, (Events{"TriggerEnter:Zone", "TriggerExit:Zone"}));
}

TEST_F(CallbacksTest, TriggerExitWhenASideLeavesWhileInside) {
  enum What { DeactivateBall, DisableBallCollider, DestroyBall, DeactivateZone };
  // The passes share one runtime, so each builds its own zone and ball and clears them away at the
  // end. A failure prints the enum's number.
  for (What what : {DeactivateBall, DisableBallCollider, DestroyBall, DeactivateZone}) {
    trigger = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zoneLog = trigger->gameObject->AddComponent<CallbackLog>();
    // The holder has no body or collider of its own. Its log must stay empty, which shows that a
    // trigger event on a child does not travel up to a plain parent.
    bl::GameObject* holder = Object("Holder", {0, 5, 0});
    auto* holderLog = holder->AddComponent<CallbackLog>();
    ball = Ball("Ball", {0, 0, 0}, 0.5f, false);
    // The ball has to stay at the world origin when it gets its parent at y = 5, or it would not
    // be in the zone for the enter expected below.
    ball->gameObject->transform.SetParent(&holder->transform);
    StepPhysics(2);
    ASSERT_EQ(zoneLog->events, (Events{"TriggerEnter:Ball"})) << what;
    switch (what) {
      case DeactivateBall: ball->gameObject->SetActive(false); break;
      case DisableBallCollider: ball->GetComponent<bl::SphereCollider>()->SetEnabled(false); break;
      case DestroyBall: bl::GameObject::Destroy(ball->gameObject); break;
      case DeactivateZone: trigger->gameObject->SetActive(false); break;
    }
    StepPhysics(2);
    if (what == DeactivateZone) {
      EXPECT_EQ(zoneLog->events.size(), 1u);  // its own object is inactive
    } else {
      EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Ball", "TriggerExit:Ball"})) << what;
    }
    EXPECT_TRUE(holderLog->events.empty());
    bl::GameObject::Destroy(trigger->gameObject);
    bl::GameObject::Destroy(holder);
    // One more step lets the world drop the destroyed objects before the next pass builds new ones
    // with the same names.
    StepPhysics(1);
  }
}

TEST_F(CallbacksTest, MovingAStaticColliderWakesSleepingBodies) {
  bl::BoxCollider* floor = Floor();
  bl::BoxCollider* zone = Box("Zone", {0, 0.5f, 0}, {3, 3, 3}, true);
  auto* zoneLog = zone->gameObject->AddComponent<CallbackLog>();
  bl::Rigidbody* crate = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject);
  // Four seconds of rest let the crate fall asleep. The rest of the test means nothing if it is
  // still awake, hence the ASSERT.
  StepPhysics(200);
  ASSERT_TRUE(crate->IsSleeping());
  // The zone now spans x 8.5 to 11.5, well away from the crate, so the exit must come although the
  // crate itself never moved.
  zone->transform->SetPosition({10, 0.5f, 0});
  StepPhysics(2);
  EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Crate", "TriggerExit:Crate"}));
  // The floor's top drops from 0 to -4.5. In 0.6 s of free fall the crate sinks about 1.8 m, from
  // 0.5 to roughly -1.3; left asleep it would hang at 0.5.
  floor->transform->SetPosition({0, -5, 0});
  StepPhysics(30);
  EXPECT_LT(crate->transform->Position().y, -1.0f);
}

TEST_F(CallbacksTest, StaticCollidersDoNotTriggerEachOther) {
  Box("Zone", {0, 0, 0}, {4, 4, 4}, true)->gameObject->AddComponent<CallbackLog>();
  // Neither object has a Rigidbody, so the overlap goes unreported even though one side is a
  // trigger.
  auto* wallLog = Box("Wall", {0, 0, 0}, {1, 1, 1})->gameObject->AddComponent<CallbackLog>();
  StepPhysics(5);
  EXPECT_TRUE(wallLog->events.empty());
}

TEST_F(CallbacksTest, ContactEnterNamesTheOtherObject) {
  bl::BoxCollider* floor = Floor();
  floor->material.name = "Asphalt";
  auto* floorLog = floor->gameObject->AddComponent<CallbackLog>();
  bl::GameObject* car = Object("Car", {0, 2, 0});
  Body(car, 100);
  // The only collider sits on the child, while the body is on the car. That separates the object
  // that owns the shape from the one that owns the body.
  bl::GameObject* hull = Object("Hull", {0, 2, 0}, car);
  hull->AddComponent<bl::BoxCollider>();
  auto* carLog = car->AddComponent<CallbackLog>();
  auto* hullLog = hull->AddComponent<CallbackLog>();
  StepPhysics(60);
  // The body's object hears about its child collider's contacts.
  ASSERT_EQ(carLog->events, (Events{"ContactEnter:Floor"}));
  EXPECT_EQ(hullLog->events, (Events{"ContactEnter:Floor"}));
  // The floor is told the name of the body's object, Car, and not that of the collider's object,
  // Hull.
  ASSERT_EQ(floorLog->events, (Events{"ContactEnter:Car"}));
  // CallbackLog stores a contact with each ContactEnter line, so the ASSERT on the events above
  // also guarantees that this element exists.
  const bl::Contact& c = carLog->contacts[0];
  EXPECT_EQ(c.collider, floor);
  EXPECT_EQ(c.collider->material.name, "Asphalt");
  EXPECT_FALSE(c.points.empty());
  EXPECT_GT(c.normal.y, 0.99f);              // pushes the car up
  EXPECT_LT(c.relativeVelocity.y, -3.0f);    // it was falling onto the floor
  EXPECT_NEAR(c.points[0].point.y, 0.0f, 0.05f);
  // Each side gets the normal from its own point of view, so the floor's copy points down where
  // the car's points up.
  EXPECT_LT(floorLog->contacts[0].normal.y, -0.99f);
  EXPECT_EQ(floorLog->contacts[0].rigidbody, car->GetComponent<bl::Rigidbody>());
  // Lifted away: contact exit.
  car->GetComponent<bl::Rigidbody>()->SetVelocity({0, 5, 0});
  StepPhysics(10);
  EXPECT_EQ(carLog->events, (Events{"ContactEnter:Floor", "ContactExit:Floor"}));
}

// A callback that deactivates the other object runs outside the world step.
class Catcher : public bl::Component {
 public:
  int caught = 0;
  void OnContactEnter(const bl::Contact& c) override {
    ++caught;
    c.gameObject->SetActive(false);
  }
};

TEST_F(CallbacksTest, CallbacksMayChangeTheWorld) {
  bl::BoxCollider* floor = Floor();
  auto* catcher = floor->gameObject->AddComponent<Catcher>();
  // The balls start 1.0 to 1.4 m up and 2 m apart, so they land on different steps and do not
  // touch each other.
  for (int i = 0; i < 5; ++i) Ball("Ball" + std::to_string(i), {i * 2.0f, 1 + i * 0.1f, 0});
  StepPhysics(100);
  EXPECT_EQ(catcher->caught, 5);
  // The ray ends at y = 0.1, just above the floor, so only a ball left at x = 0 could be hit. It
  // shows that a deactivated object is also gone from queries.
  EXPECT_FALSE(bl::Physics::Raycast({0, 5, 0}, {0, -1, 0}, nullptr, 4.9f));
}

// Writes "self:other" for each trigger enter into one list shared by all.
class OrderLog : public bl::Component {
 public:
  // Borrowed from the test and written to without a null check, so it must be set before the first
  // step that finds an overlap.
  std::vector<std::string>* out = nullptr;
  void OnTriggerEnter(bl::Collider* other) override { out->push_back(gameObject->name + ":" + other->gameObject->name); }
};

TEST_F(CallbacksTest, CallbacksGoInTheOrderCollidersJoinedTheWorldNotByAddress) {
  // Built in one order, switched on in the reverse one: the world's order is
  // the switching on, whatever addresses the objects were given.
  Events order;
  std::vector<bl::GameObject*> built;
  for (const char* name : {"C", "B", "A"}) {
    bl::GameObject* o = Object(name, {0, 0, 0});
    o->SetActive(false);
    o->AddComponent<bl::SphereCollider>()->isTrigger = true;
    // Triggers without bodies do not report each other, so each gets a kinematic one. All three
    // stay at the origin and overlap from the first step.
    Body(o, 1, false)->isKinematic = true;
    o->AddComponent<OrderLog>()->out = &order;
    built.push_back(o);
  }
  for (auto it = built.rbegin(); it != built.rend(); ++it) (*it)->SetActive(true);
  StepPhysics(2);
  // Joining order is A, B, C, which gives the pairs A-B, A-C, B-C, with the earlier collider of a
  // pair told first. Build order would have begun with C and B.
  EXPECT_EQ(order, (Events{"A:B", "B:A", "A:C", "C:A", "B:C", "C:B"}));
}

TEST_F(CallbacksTest, LayerMatrixStopsCollisions) {
  int debris = 9;
  bl::Layers::Define(debris, "Debris");
  Floor();
  bl::Rigidbody* ball = Ball("Ball", {0, 2, 0});
  ball->gameObject->layer = debris;
  // The floor stays on layer 0. The pair is set as (0, debris) and read back as (debris, 0), so
  // the matrix must be symmetric.
  bl::Physics::IgnoreLayerCollision(0, debris);
  EXPECT_TRUE(bl::Physics::GetIgnoreLayerCollision(debris, 0));
  StepPhysics(60);
  EXPECT_LT(ball->transform->Position().y, -1.0f);
}

TEST_F(CallbacksTest, SceneLoadRebuildsTheWorldAndKeepsSurvivors) {
  // The two scenes differ only in floor height, top at 0 and top at -1, so the ball's resting
  // height of 0.5 or -0.5 tells which floor carries it.
  rt->SetBuildList({{"A", [this](bl::Scene&) { Floor(); }}, {"B", [this](bl::Scene&) { Floor(-1); }}});
  rt->LoadNow(0);
  bl::Rigidbody* ball = Ball("Keeper", {0, 3, 0});
  bl::GameObject::KeepAcrossLoads(ball->gameObject);
  StepPhysics(100);
  EXPECT_NEAR(ball->transform->Position().y, 0.5f, 0.05f);
  bl::Scenes::Load("B");
  StepPhysics(100);
  EXPECT_NEAR(ball->transform->Position().y, -0.5f, 0.05f);
  // Cast well beside the ball, the ray must meet one floor. Two hits would mean that the first
  // scene's floor is still in the world.
  EXPECT_EQ(bl::Physics::RaycastAll({5, 5, 5}, {0, -1, 0}).size(), 1u);
}

}  // namespace
}  // namespace bltest
