/*
 * Checks how rigid bodies move, sleep and respond to forces, and how colliders attach to them and
 * follow their objects. The tests build small scenes with the fixture's helpers, advance the world
 * with StepPhysics in steps of 0.02 s, and compare transforms and velocities with values worked
 * out from that step. Where a test reads a result without stepping first, the change has to show
 * at once. Where it steps first, the world gets a step to take in the new setting or object. Bad
 * input is checked through the number of log lines it leaves.
 */
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace bltest {
namespace {

using bl::ForceMode;
using bl::Vector3;

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, GravityIsReadableAndBodiesLandOnTheFloor) {
  EXPECT_EQ(bl::Physics::Gravity(), Vector3(0, -9.81f, 0));
  Floor();
  bl::Rigidbody* ball = Ball("Ball", {0, 3, 0});
  // 150 steps are 3 s; the fall of 2.5 m takes about 0.7 s, and the rest is time to settle.
  StepPhysics(150);
  EXPECT_NEAR(ball->transform->Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->Velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(BodiesTest, NoStepsAtTimeScaleZero) {
  bl::Rigidbody* ball = Ball("Ball", {0, 3, 0});
  rt->time.timeScale = 0;
  StepPhysics(20);
  // Counts the steps themselves, since a body that has not moved could also mean steps of zero
  // length.
  EXPECT_EQ(physics->StepCount(), 0);
  EXPECT_FLOAT_EQ(ball->transform->Position().y, 3.0f);
  rt->time.timeScale = 1;
  StepPhysics(1);
  EXPECT_EQ(physics->StepCount(), 1);
  EXPECT_LT(ball->transform->Position().y, 3.0f);
}

TEST_F(BodiesTest, DragScalesVelocityEachStep) {
  struct Case {
    float drag;
    float minSpeed, maxSpeed;  // after one second from 10 m/s
  } cases[] = {{12.0f, 0.0f, 0.01f}, {0.01f, 9.85f, 9.95f}, {0.0f, 9.999f, 10.001f}};
  for (const Case& c : cases) {
    // Without gravity, as falling would add to the speed that is compared with the drag formula.
    bl::Rigidbody* rb = Ball("Ball" + std::to_string(c.drag), {0, 10, 0}, 0.5f, false);
    rb->drag = c.drag;
    rb->SetVelocity({10, 0, 0});
    float before = rb->transform->Position().x;
    StepPhysics(50);
    float speed = rb->Velocity().Magnitude();
    EXPECT_GE(speed, c.minSpeed) << c.drag;
    EXPECT_LE(speed, c.maxSpeed) << c.drag;
    // 1/(1 + drag dt) per step, exactly.
    EXPECT_NEAR(speed, 10.0f * std::pow(1.0f / (1.0f + c.drag * 0.02f), 50.0f), 0.01f) << c.drag;
    if (c.drag == 12.0f) {
      // The damped steps add up to 10 * 0.02 / 0.24, about 0.83 m, so the body must move at the
      // speed left after drag; moving at the speed before it would give about 1.03 m.
      EXPECT_LT(rb->transform->Position().x - before, 1.0f);
    }
    bl::GameObject::Destroy(rb->gameObject);
    // Gives the world a step to drop the ball before the next one is made in the same place.
    StepPhysics(1);
  }
}

TEST_F(BodiesTest, KinematicToggleStopsAndRestartsSimulation) {
  Floor();
  bl::Rigidbody* ball = Ball("Ball", {0, 10, 0});
  StepPhysics(10);
  ball->isKinematic = true;
  // One step for the switch to be taken in, so that y is the height at which the ball is really
  // held.
  StepPhysics(1);
  float y = ball->transform->Position().y;
  StepPhysics(20);
  EXPECT_FLOAT_EQ(ball->transform->Position().y, y);
  EXPECT_EQ(ball->Velocity(), Vector3::Zero());
  ball->isKinematic = false;
  StepPhysics(20);
  // 20 steps are 0.4 s, in which a fall from rest covers about 0.8 m, so 0.5 leaves some slack.
  EXPECT_LT(ball->transform->Position().y, y - 0.5f);
}

// Let go and thrown in the same frame: the throw's velocity wins over what
// the transform moved while it was held.
TEST_F(BodiesTest, AVelocitySetWhenMadeDynamicIsKept) {
  bl::Rigidbody* ball = Ball("Ball", {0, 10, 0});
  ball->isKinematic = true;
  StepPhysics(5);
  // One metre within a single step would read as 50 m/s along x if the hand's motion were taken
  // for the body's velocity.
  ball->transform->SetPosition({1, 10, 0});
  StepPhysics(1);
  ball->isKinematic = false;
  ball->transform->SetPosition(ball->transform->Position());  // let go of the hand where it is
  ball->SetVelocity({0, 3, 8});
  ball->SetAngularVelocity({0, 2, 0});
  EXPECT_EQ(ball->Velocity(), Vector3(0, 3, 8));
  rt->Run(1, 0.01);  // a frame ends before the next step: the hand's motion is not sampled over the throw
  EXPECT_EQ(ball->Velocity(), Vector3(0, 3, 8));
  StepPhysics(1);
  EXPECT_NEAR(ball->Velocity().z, 8, 1e-3f);
  // One step of gravity takes 0.196 m/s off the upward speed, which leaves about 2.80.
  EXPECT_NEAR(ball->Velocity().y, 3 - 9.81f * 0.02f, 0.01f);
  EXPECT_NEAR(ball->AngularVelocity().y, 2, 0.05f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndPushes) {
  Floor();
  bl::GameObject* pusher = Object("Pusher", {-2, 0.5f, 0});
  pusher->AddComponent<bl::BoxCollider>();
  Body(pusher)->isKinematic = true;
  bl::GameObject* crate = Object("Crate", {0, 0.5f, 0});
  crate->AddComponent<bl::BoxCollider>();
  Body(crate, 1);
  StepPhysics(10);
  for (int i = 0; i < 100; ++i) {
    // 0.03 m a step is 1.5 m/s, and 100 steps carry the pusher from x = -2 to 1, past the place
    // where the crate started.
    pusher->transform.SetPosition(pusher->transform.Position() + Vector3{0.03f, 0, 0});
    StepPhysics(1);
  }
  EXPECT_NEAR(pusher->transform.Position().x, 1.0f, 1e-4f);
  EXPECT_GT(crate->transform.Position().x, 1.5f);
}

TEST_F(BodiesTest, MovingTheTransformTeleportsADynamicBody) {
  bl::Rigidbody* ball = Ball("Ball", {0, 5, 0}, 0.5f, false);
  ball->SetVelocity({1, 0, 0});
  StepPhysics(5);
  ball->transform->SetPosition({20, 5, 0});
  StepPhysics(1);
  // The new place plus one step at 1 m/s. The jump itself must not turn into velocity, or 15 m in
  // one step would read as about 750 m/s.
  EXPECT_NEAR(ball->transform->Position().x, 20.02f, 1e-3f);
  EXPECT_NEAR(ball->Velocity().x, 1.0f, 1e-4f);
}

// A car switched on and put on its start marker in the same frame, before
// the world has taken its colliders in, starts on the marker.
TEST_F(BodiesTest, ABodyMovedBeforeItsFirstStepStartsWhereItWasPut) {
  Floor();
  bl::GameObject* car = Object("Car", {0, 1, 0});
  car->AddComponent<bl::BoxCollider>()->size = {1, 1, 2};
  Body(car, 100);
  // The body leaves the world for a step, so switching it on again makes it enter afresh. No step
  // may come between that and the move, as that gap is what the test is about.
  car->SetActive(false);
  StepPhysics(1);
  car->SetActive(true);
  car->transform.SetPosition({-10, 1, 13});
  StepPhysics(1);
  EXPECT_NEAR(car->transform.Position().x, -10, 1e-3f);
  EXPECT_NEAR(car->transform.Position().z, 13, 1e-3f);
  // Its collider came along: it is found there and nowhere else.
  auto found = bl::Physics::OverlapSphere({-10, 1, 13}, 0.2f);
  EXPECT_EQ(found.size(), 1u);
  EXPECT_TRUE(bl::Physics::OverlapSphere({0, 1, 0}, 0.2f).empty());
  // Twice the marker's x and z: the collider would turn up here if the move were applied once to
  // the body and again to the collider's place on it.
  EXPECT_TRUE(bl::Physics::OverlapSphere({-20, 1, 26}, 0.2f).empty());
}

TEST_F(BodiesTest, ForceModes) {
  struct Case {
    ForceMode mode;
    // Force 10 on 2 kg for 0.02 s gives 0.1 m/s. Acceleration leaves out the mass and gives 0.2,
    // Impulse leaves out the time and gives 5, and VelocityChange leaves out both and gives 10.
    float expected;  // velocity after one step of pushing 10 on 2 kg
  } cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
               {ForceMode::Acceleration, 10 * 0.02f},
               {ForceMode::Impulse, 10 / 2.0f},
               {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    bl::Rigidbody* rb = Ball("Ball", {0, 0, 0}, 0.5f, false);
    rb->mass = 2;
    // A step before the push, so that the new mass is in force when it is applied.
    StepPhysics(1);
    rb->AddForce({10, 0, 0}, c.mode);
    StepPhysics(1);
    EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    bl::GameObject::Destroy(rb->gameObject);
    StepPhysics(1);
  }
}

TEST_F(BodiesTest, ForceAtPositionSpinsTheBody) {
  bl::GameObject* o = Object("Plank", {0, 0, 0});
  o->AddComponent<bl::BoxCollider>()->size = {4, 0.2f, 1};
  bl::Rigidbody* rb = Body(o, 1, false);
  // An upward push 2 m along +x gives a torque about +z. The velocities are read without a step,
  // so an impulse must act at once, even on a body the world has not stepped yet.
  rb->AddForceAtPosition({0, 1, 0}, {2, 0, 0}, ForceMode::Impulse);
  EXPECT_GT(rb->Velocity().y, 0.5f);
  EXPECT_GT(std::fabs(rb->AngularVelocity().z), 0.1f);
}

TEST_F(BodiesTest, ExplosionPushesAwayAndFallsOffWithDistance) {
  struct Case {
    Vector3 pos;
    bool pushed;
  } cases[] = {{{2, 0, 0}, true}, {{0, 0, 4}, true}, {{-6, 0, 0}, true}, {{0, 0, -9}, false}, {{12, 0, 0}, false}};
  std::vector<bl::Rigidbody*> bodies;
  for (const Case& c : cases) bodies.push_back(Ball("B", c.pos, 0.5f, false));
  StepPhysics(1);
  for (bl::Rigidbody* rb : bodies) rb->AddExplosionForce(100, {0, 0, 0}, 8, 0, ForceMode::Impulse);
  for (size_t i = 0; i < bodies.size(); ++i) {
    Vector3 v = bodies[i]->Velocity();
    if (!cases[i].pushed) {
      // Bodies out of reach get exactly nothing, not a small remainder of the falloff.
      EXPECT_EQ(v, Vector3::Zero()) << i;
      continue;
    }
    // The push must point straight away from the centre, whichever side the ball is on.
    EXPECT_GT(Vector3::Dot(v.Normalized(), cases[i].pos.Normalized()), 0.999f) << i;
  }
  // Nearer is harder: 100 * (1 - d / 8).
  EXPECT_NEAR(bodies[0]->Velocity().Magnitude(), 75.0f, 0.01f);
  EXPECT_NEAR(bodies[1]->Velocity().Magnitude(), 50.0f, 0.01f);
  EXPECT_GT(bodies[0]->Velocity().Magnitude(), bodies[2]->Velocity().Magnitude());
}

TEST_F(BodiesTest, RestingBodyFallsAsleepAndWakes) {
  Floor();
  bl::Rigidbody* box = Body(Box("Crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject);
  StepPhysics(200);
  EXPECT_TRUE(box->IsSleeping());
  box->AddForce({0, 500, 0});
  // Read before the next step: the force itself has to wake the body, as a sleeping one might
  // otherwise never take it up.
  EXPECT_FALSE(box->IsSleeping());
  StepPhysics(1);
  EXPECT_GT(box->Velocity().y, 0.0f);
}

TEST_F(BodiesTest, ChildCollidersBelongToTheNearestBody) {
  Floor();
  bl::GameObject* car = Object("Car", {0, 3, 0});
  bl::Rigidbody* rb = Body(car, 10);
  bl::GameObject* hull = Object("Hull", {0, 3.5f, 0}, car);
  auto* box = hull->AddComponent<bl::BoxCollider>();
  box->size = {2, 1, 4};
  StepPhysics(1);
  // The hull has no body of its own, so the search up its parents finds the car's.
  EXPECT_EQ(box->AttachedRigidbody(), rb);
  StepPhysics(150);
  // The hull rests on the floor and the body's object sits half a metre below its centre.
  EXPECT_NEAR(hull->transform.Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(car->transform.Position().y, 0.0f, 0.03f);
}

TEST_F(BodiesTest, ReparentedCollidersJoinTheirNewBody) {
  bl::GameObject* car = Object("Car", {0, 5, 0});
  bl::Rigidbody* rb = Body(car, 10, false);
  bl::BoxCollider* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
  StepPhysics(1);
  EXPECT_EQ(crate->AttachedRigidbody(), nullptr);
  crate->transform->SetParent(&car->transform);
  // Attachment is checked after a step each time the parent changes, in both directions, so a
  // collider must also let go of its old body.
  StepPhysics(1);
  EXPECT_EQ(crate->AttachedRigidbody(), rb);
  crate->transform->SetParent(nullptr);
  StepPhysics(1);
  EXPECT_EQ(crate->AttachedRigidbody(), nullptr);
}

TEST_F(BodiesTest, ABodyBelowAMovingBodyKeepsItsOwnPath) {
  // The child's body comes first, so its pose is not written last by chance.
  bl::GameObject* parent = Object("Torso", {0, 5, 0});
  bl::GameObject* child = Object("Arm", {1, 5, 0}, parent);
  child->AddComponent<bl::SphereCollider>()->radius = 0.2f;
  // Added before the torso's body on purpose. If the torso were written first, the arm's own pose
  // would come last and hide any carrying along by the parent.
  bl::Rigidbody* arm = Body(child, 1, false);
  parent->AddComponent<bl::SphereCollider>()->radius = 0.4f;
  bl::Rigidbody* torso = Body(parent, 10, false);
  torso->SetVelocity({0, 0, 2});
  arm->SetVelocity({0, 1, 0});
  StepPhysics(50);
  EXPECT_NEAR(torso->Position().z, 2.0f, 0.02f);
  EXPECT_NEAR(child->transform.Position().z, 0.0f, 0.02f) << "not carried by the torso";
  // 50 steps are one second, so the arm rises 1 m from y = 5 while the torso goes 2 m along z.
  EXPECT_NEAR(child->transform.Position().y, 6.0f, 0.02f);
}

TEST_F(BodiesTest, CollidersFollowActivation) {
  bl::BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  StepPhysics(1);
  EXPECT_TRUE(bl::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->gameObject->SetActive(false);
  // No step from here on: queries must see a switched-off object or collider at once, and see it
  // again as soon as it is back.
  EXPECT_FALSE(bl::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->gameObject->SetActive(true);
  EXPECT_TRUE(bl::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->SetEnabled(false);
  EXPECT_FALSE(bl::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(BodiesTest, BadSizesAndMassesAreClampedWithOneErrorLine) {
  Floor();
  bl::BoxCollider* box = Box("Flat", {0, 2, 0}, {1, -1, 1});
  bl::Rigidbody* rb = Body(box->gameObject, 0);
  StepPhysics(100);
  // Exactly one line after 100 steps: the bad value stays in the field, and the report must not
  // repeat with every step.
  EXPECT_EQ(bl::Log::Count("size.y -1.000000 is not positive"), 1);
  EXPECT_EQ(bl::Log::Count("mass 0.000000 is not positive"), 1);
  EXPECT_NEAR(rb->EffectiveMass(), 1e-4f, 1e-9f);
  // Not-a-number settings are reported once too, not every step.
  rb->mass = std::nanf("");
  box->size.x = std::nanf("");
  StepPhysics(10);
  EXPECT_EQ(bl::Log::Count("mass nan is not positive"), 1);
  EXPECT_EQ(bl::Log::Count("size.x is not a number"), 1);
  EXPECT_TRUE(rb->transform->Position().IsFinite());
  // The clamped height is close to zero, so the box lies with its centre at floor level.
  EXPECT_NEAR(rb->transform->Position().y, 0.0f, 0.05f);
}

TEST_F(BodiesTest, NonFiniteInputIsRejectedAndTheWorldStaysFinite) {
  Floor();
  bl::Rigidbody* ball = Ball("Ball", {0, 2, 0});
  StepPhysics(5);
  Vector3 before = ball->transform->Position();
  float nan = std::nanf("");
  ball->AddForce({nan, 0, 0});
  ball->SetVelocity({0, nan, 0});
  ball->AddExplosionForce(nan, {0, 0, 0}, 5);
  ball->transform->SetPosition({nan, 1, 1});
  // One line for each of the four calls above: force, velocity, explosion and position.
  EXPECT_EQ(bl::Log::Count("non-finite"), 4);
  // The whole position is refused, not just its bad x; the valid y and z of 1 must not get through
  // either.
  EXPECT_EQ(ball->transform->Position(), before);
  StepPhysics(50);
  EXPECT_TRUE(ball->transform->Position().IsFinite());
  EXPECT_TRUE(ball->Velocity().IsFinite());
  // A ray with a non-finite origin reports no hit, even pointing down over a floor.
  EXPECT_FALSE(bl::Physics::Raycast({nan, 0, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace bltest
