/*
 * Drives a CharacterMover through components that call Move from OnFrame, then checks where the
 * feet end up and what the mover reports. Walker feeds the grounded state left by one move into
 * the fall speed of the next, so movement, ground detection and gravity are tested as a loop. The
 * later cases put the capsule among other movers, triggers, rigid bodies and queries. Step
 * advances 1/60 s per frame here, as 60 frames at 2 m/s cover 2 m, while StepPhysics advances 0.02
 * s, so their counts are not interchangeable.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace bltest {
namespace {

using bl::CharacterMover;
using bl::Vector3;

// Walks its mover at a fixed velocity every frame, with gravity.
class Walker : public bl::Component {
 public:
  Vector3 speed;
  float fall = 0;
  CharacterMover* mover = nullptr;
  void OnFrame() override {
    float dt = bl::Time::DeltaTime();
    // On the ground a steady 1 m/s downward keeps the capsule pressed to the floor, so that the
    // next move finds it again. In the air the speed grows by 9.81 m/s each second, starting from
    // that -1 after a walk off an edge.
    fall = mover->IsGrounded() ? -1.0f : fall - 9.81f * dt;
    mover->Move(speed * dt + Vector3{0, fall * dt, 0});
  }
};

class CharacterMoverTest : public PhysicsTest {
 protected:
  // The object's origin is at the feet, with the capsule's centre 1 m above it, so Feet can simply
  // read the transform. The mover is handed to the Walker before any frame runs, because OnFrame
  // uses it unchecked.
  Walker* Character(Vector3 feet, Vector3 speed) {
    bl::GameObject* o = Object("Hero", feet);
    auto* m = o->AddComponent<CharacterMover>();
    m->center = {0, 1, 0};
    auto* w = o->AddComponent<Walker>();
    w->mover = m;
    w->speed = speed;
    return w;
  }
  Vector3 Feet(Walker* w) { return w->transform->Position(); }
};

TEST_F(CharacterMoverTest, StandsGroundedOnAPlane) {
  Floor();
  Walker* w = Character({0, 0.5f, 0}, {});
  Step(60);
  EXPECT_TRUE(w->mover->IsGrounded());
  EXPECT_NEAR(Feet(w).y, 0.08f, 0.02f);  // a skin above the floor
  // The Walker still asks for 1 m/s downward here, so Velocity must report the motion achieved and
  // not the motion requested.
  EXPECT_NEAR(w->mover->Velocity().Magnitude(), 0.0f, 0.01f);
  w->speed = {2, 0, 0};
  Step(60);
  EXPECT_TRUE(w->mover->IsGrounded());
  EXPECT_NEAR(Feet(w).x, 2.0f, 0.1f);
  EXPECT_NEAR(w->mover->Velocity().x, 2.0f, 0.01f);
  EXPECT_NEAR(Feet(w).y, 0.08f, 0.02f);
}

TEST_F(CharacterMoverTest, SlidesAlongAWall) {
  Floor();
  Box("Wall", {0, 1, 3}, {20, 2, 1});
  Walker* w = Character({0, 0.1f, 0}, {0, 0, 3});
  // Replaces the speed passed above with a diagonal one. In 2 s it would reach z = 6 unhindered,
  // but the wall's face is at 2.5; the x part, 1.5 * 2 = 3 m, must survive in full.
  w->speed = {1.5f, 0, 3};
  Step(120);
  EXPECT_NEAR(Feet(w).z, 2.5f - 0.5f - 0.08f, 0.05f);  // stopped a radius and a skin short of the wall
  EXPECT_NEAR(Feet(w).x, 3.0f, 0.1f);                    // still moved along it
  EXPECT_TRUE(w->mover->Flags() & bl::CollidedSides);
  EXPECT_TRUE(w->mover->IsGrounded());
}

TEST_F(CharacterMoverTest, ClimbsLowStepsOnly) {
  struct Case {
    float height;
    bool climbs;
  } cases[] = {{0.2f, true}, {0.28f, true}, {0.6f, false}};
  for (const Case& c : cases) {
    bl::BoxCollider* floor = Floor();
    // The step's front face is at z = 2 and its far edge at 8. A climber covers at most 6 m in 2
    // s, so it is still on top at the check, while a blocked one stays a radius short of the face,
    // below 1.5.
    bl::BoxCollider* step = Box("Step", {0, c.height / 2, 5}, {10, c.height, 6});
    Walker* w = Character({0, 0.1f, 0}, {0, 0, 3});
    Step(120);
    if (c.climbs) {
      EXPECT_NEAR(Feet(w).y, c.height + 0.08f, 0.03f) << c.height;
      EXPECT_GT(Feet(w).z, 4.0f) << c.height;
    } else {
      EXPECT_LT(Feet(w).y, 0.2f) << c.height;
      EXPECT_LT(Feet(w).z, 2.0f - 0.5f) << c.height;
    }
    EXPECT_TRUE(w->mover->IsGrounded()) << c.height;
    // The three pointers have different types, so they are cast to their common base to share one
    // list.
    for (bl::Component* x : {static_cast<bl::Component*>(floor), static_cast<bl::Component*>(step),
                             static_cast<bl::Component*>(w)})
      bl::GameObject::Destroy(x->gameObject);
    Step(1);
  }
}

TEST_F(CharacterMoverTest, WalksUpGentleSlopesNotSteepOnes) {
  struct Case {
    float angle;
    bool climbs;
  } cases[] = {{20, true}, {60, false}};
  for (const Case& c : cases) {
    bl::BoxCollider* floor = Floor();
    // The ramp is centred at floor height, so its lower half lies under the floor. At 20 degrees
    // the surface comes out near z = 1.7 and rises about 0.36 m per metre, which puts the feet
    // above 1 m near z = 5.
    bl::BoxCollider* ramp = Box("Ramp", {0, 0, 2}, {6, 0.2f, 12});
    ramp->transform->SetRotation(bl::Quaternion::Euler(-c.angle, 0, 0));  // rises towards +z
    Walker* w = Character({0, 0.1f, 0}, {0, 0, 2});
    Step(150);
    if (c.climbs)
      EXPECT_GT(Feet(w).y, 1.0f) << c.angle;
    else
      EXPECT_LT(Feet(w).y, 0.6f) << c.angle;
    for (bl::Component* x : {static_cast<bl::Component*>(floor), static_cast<bl::Component*>(ramp),
                             static_cast<bl::Component*>(w)})
      bl::GameObject::Destroy(x->gameObject);
    Step(1);
  }
}

TEST_F(CharacterMoverTest, FallsOffALedge) {
  Box("Ledge", {0, 4.5f, 0}, {4, 1, 4});
  Floor();
  Walker* w = Character({0, 5.1f, 0}, {0, 0, 3});
  // The ledge ends at z = 2 with its top at y = 5. After 20 frames the walker has gone 1 m and
  // still stands on it; after 60 it has gone 3 m and is in the air.
  Step(20);
  EXPECT_TRUE(w->mover->IsGrounded());
  Step(40);
  EXPECT_FALSE(w->mover->IsGrounded());
  EXPECT_LT(Feet(w).y, 4.5f);
  EXPECT_LT(w->mover->Velocity().y, -1.0f);
  Step(120);
  EXPECT_TRUE(w->mover->IsGrounded());
  EXPECT_NEAR(Feet(w).y, 0.08f, 0.03f);
}

// Falls only while off the ground, as a soldier does: a false "grounded" would hold it in the air for good.
class Faller : public bl::Component {
 public:
  CharacterMover* mover = nullptr;
  void OnFrame() override {
    if (mover->IsGrounded()) return;
    float dt = bl::Time::DeltaTime();
    // Builds on the speed the mover really had, dropping any upward part. From rest the first
    // frame gives -9.81 / 60, about -0.16 m/s, and a move of under 3 mm, so even such tiny moves
    // must not count as grounded.
    float v = mover->Velocity().y;
    mover->Move({0, (std::min(0.0f, v) - 9.81f * dt) * dt, 0});
  }
};

// What the officer does each frame: feels for the ground with a sphere, then moves twice.
class Officer : public bl::Component {
 public:
  CharacterMover* mover = nullptr;
  void OnFrame() override {
    float dt = bl::Time::DeltaTime();
    // The result is not used. What matters is that another mover's query and moves run in the same
    // frames as the fall.
    bl::Physics::SphereCast(transform->Position() + Vector3{0, 1, 0}, mover->radius, {0, -1, 0}, nullptr, 1.1f);
    mover->Move({0, 0, 0.05f * dt});
    mover->Move({0, -2.0f * dt, 0});
  }
};

CharacterMover* Capsule(bl::GameObject* o) {
  auto* m = o->AddComponent<CharacterMover>();
  m->height = 1.8f;
  m->radius = 0.35f;
  // The centre is at half the height, which again puts the feet at the object's origin. With this
  // skin a standing capsule rests at y = 0.03.
  m->center = {0, 0.9f, 0};
  m->skinWidth = 0.03f;
  return m;
}

TEST_F(CharacterMoverTest, FallsToTheFloorWithAnotherMoverStandingElsewhere) {
  // Where the officer stands, seen from the foot of the fall: far off, and just clear of the falling capsule.
  for (float apart : {4.4f, 0.75f, -0.72f}) {
    bl::BoxCollider* floor = Floor();
    bl::BoxCollider* ledge = Box("Ledge", {0, 4.5f, 0}, {2, 1, 2});
    bl::GameObject* player = Object("Player", {1.6f + apart, 0.03f, 0});
    player->AddComponent<Officer>()->mover = Capsule(player);
    // The ledge ends at x = 1 and the capsule's near side is at 1.25, so the soldier starts beside
    // the ledge with nothing beneath it but the floor 5 m down.
    bl::GameObject* soldier = Object("Soldier", {1.6f, 5.1f, 0});
    CharacterMover* m = Capsule(soldier);
    soldier->AddComponent<Faller>()->mover = m;
    Step(150);
    EXPECT_TRUE(m->IsGrounded()) << apart;
    EXPECT_NEAR(soldier->transform.Position().y, 0.03f, 0.02f) << "stopped falling in mid-air, " << apart;
    for (bl::GameObject* o : {floor->gameObject, ledge->gameObject, player, soldier}) bl::GameObject::Destroy(o);
    Step(1);
  }
}

TEST_F(CharacterMoverTest, IsHitByQueriesAndMeetsTriggers) {
  Floor();
  bl::BoxCollider* zone = Box("Zone", {0, 1, 5}, {4, 2, 2}, true);
  auto* zoneLog = zone->gameObject->AddComponent<CallbackLog>();
  Walker* w = Character({0, 0.1f, 0}, {0, 0, 3});
  auto* heroLog = w->gameObject->AddComponent<CallbackLog>();
  Step(2);
  bl::RaycastHit hit;
  ASSERT_TRUE(bl::Physics::Raycast({-5, 1, Feet(w).z}, {1, 0, 0}, &hit));
  // The mover is itself the collider that queries return, with no separate collider component on
  // the hero.
  EXPECT_EQ(hit.collider, w->mover);
  // The zone spans z 4 to 6. Five seconds at 3 m/s carry the hero to about z = 15, right through
  // it, so both sides must log one enter and one exit.
  Step(300);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Hero", "TriggerExit:Hero"}));
  EXPECT_EQ(heroLog->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
}

// A block the size of a car, gliding at 8 m/s at hip height into whoever stands at z = 5.
bl::Rigidbody* Car(float mass) {
  bl::GameObject* o = bl::GameObject::Create("Car");
  o->transform.SetPosition({0, 1, 0});
  o->AddComponent<bl::BoxCollider>()->size = {1.8f, 1.2f, 4};
  auto* rb = o->AddComponent<bl::Rigidbody>();
  rb->mass = mass;
  // Without gravity or rotation the block keeps a straight line at constant speed, so a change in
  // its velocity can only come from what it hits.
  rb->useGravity = false;
  rb->freezeRotation = true;
  rb->SetVelocity({0, 0, 8});
  return rb;
}

TEST_F(CharacterMoverTest, CarsDriveThroughAMoverWithAContactOnBothSidesLightBodiesBounce) {
  struct Case {
    // The mover weighs 80, between the two masses: the heavier car must pass through and the
    // lighter one must be held up.
    float mass;
    bool through;
  } cases[] = {{1500, true}, {40, false}};
  for (const Case& c : cases) {
    Walker* w = Character({0, 0, 5}, {});
    w->fall = 0;
    w->mover->mass = 80;
    auto* heroLog = w->gameObject->AddComponent<CallbackLog>();
    bl::Rigidbody* car = Car(c.mass);
    // The car's front starts at z = 1 and meets the capsule's near side at 4.5 after about 22
    // steps. Undisturbed, 75 steps take its centre from -1 to 11, past the 10 m mark and clear of
    // the mover, hence the exit.
    car->gameObject->transform.SetPosition({0, 1, -1});
    auto* carLog = car->gameObject->AddComponent<CallbackLog>();
    StepPhysics(75);
    ASSERT_FALSE(heroLog->events.empty()) << c.mass;
    EXPECT_EQ(heroLog->events[0], "ContactEnter:Car") << c.mass;
    ASSERT_FALSE(carLog->events.empty()) << c.mass;
    EXPECT_EQ(carLog->events[0], "ContactEnter:Hero") << c.mass;
    EXPECT_GT(carLog->contacts[0].relativeVelocity.z, 7.0f) << "what a run-over script reads";
    if (c.through) {
      EXPECT_GT(car->Position().z, 10.0f) << "drove on";
      EXPECT_GT(car->Velocity().z, 7.9f) << "not stopped as by a wall";
      EXPECT_EQ(heroLog->events.back(), "ContactExit:Car");
    } else {
      EXPECT_LT(car->Position().z, 5.0f) << "held up by the character";
      EXPECT_LT(car->Velocity().z, 1.0f);
    }
    EXPECT_NEAR(Feet(w).z, 5.0f, 1e-4f) << "the mover is never pushed";
    bl::GameObject::Destroy(w->gameObject);
    bl::GameObject::Destroy(car->gameObject);
    StepPhysics();
  }
}

TEST_F(CharacterMoverTest, DetectCollisionsOffTakesTheCapsuleOutOfTheWorld) {
  Floor();
  Box("Wall", {0, 1, 3}, {20, 2, 1});
  Walker* w = Character({0, 0.1f, 0}, {0, 0, 3});
  auto* heroLog = w->gameObject->AddComponent<CallbackLog>();
  w->mover->detectCollisions = false;
  w->fall = 0;
  w->speed = {0, 0, 3};
  Step(60);
  // With detection on, the walker would have stopped at about 1.92, as in the wall test above.
  EXPECT_GT(Feet(w).z, 2.9f) << "walked through the wall";
  // The seated driver, put on its seat: nothing finds it, its car meets nothing.
  w->SetEnabled(false);
  w->gameObject->transform.SetPosition({0, 0.1f, 6});
  bl::Rigidbody* car = Car(1500);
  car->gameObject->transform.SetPosition({0, 1.1f, 6});
  // Stops the 8 m/s that Car sets. The block now stands still right over the capsule, so any
  // contact between them would show as a shift in z or a line in the log.
  car->SetVelocity({});
  StepPhysics(10);
  // Looks through all hits along the ray, since the car surrounds the capsule and would be the
  // nearest one.
  auto found = [&] {
    for (const bl::RaycastHit& hit : bl::Physics::RaycastAll({-5, 1, 6}, {1, 0, 0}, 10))
      if (hit.collider == w->mover) return true;
    return false;
  };
  EXPECT_FALSE(found());
  EXPECT_TRUE(heroLog->events.empty());
  EXPECT_NEAR(car->Position().z, 6.0f, 1e-3f);
  // Detecting again: back in the world with its next move.
  w->mover->detectCollisions = true;
  w->mover->Move({0.01f, 0, 0});
  EXPECT_TRUE(found());
  w->mover->SetEnabled(false);
  Vector3 before = Feet(w);
  w->mover->Move({1, 0, 0});
  // Compared exactly: a disabled mover must ignore Move completely, not just shorten it.
  EXPECT_EQ(Feet(w), before);
}

}  // namespace
}  // namespace bltest
