/*
 * Hangs or glues bodies with joints, pushes them and checks that the joint allows only the motion
 * it should. Joint settings are filled in after AddComponent and before the first step, and
 * InWorld then tells whether the joint is in force. Further cases cover breaking, wrong settings,
 * a lost partner, and a scene load. The last test uses no joint: it checks the velocity a
 * kinematic body carries over when it becomes dynamic.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace bltest {
namespace {

using bl::Rigidbody;
using bl::Vector3;

class JointsTest : public PhysicsTest {
 protected:
  // A 1 m rod hanging from a pivot at (0, 3, 0), tied there with `J`.
  template <class J>
  J* Pendulum(Rigidbody** rod, float mass = 1) {
    // The rod is 1 m long and centred at y = 2.5, so the local anchor (0, 0.5, 0) is its top end
    // at (0, 3, 0). With no connectedBody set, the joint ties that point to the world.
    bl::GameObject* o = Object("Rod", {0, 2.5f, 0});
    auto* box = o->AddComponent<bl::BoxCollider>();
    box->size = {0.1f, 1, 0.1f};
    *rod = Body(o, mass);
    // Added after the body, since a joint needs a Rigidbody on its own object.
    J* j = o->AddComponent<J>();
    j->anchor = {0, 0.5f, 0};
    return j;
  }
  // Angle of the rod from hanging straight down, in degrees.
  static float Tilt(const Rigidbody* rod) { return Vector3::Angle(rod->transform->Up(), Vector3::Up()); }
};

TEST_F(JointsTest, HingeTurnsAboutItsAxisWithinItsLimits) {
  Rigidbody* rod;
  auto* hinge = Pendulum<bl::HingeJoint>(&rod);
  // Turning about z keeps the rod in the x-y plane, and a swing towards +x counts as a positive
  // angle, so the kick below runs into maxAngle first.
  hinge->axis = {0, 0, 1};
  hinge->useLimits = true;
  hinge->minAngle = -10;
  hinge->maxAngle = 30;
  StepPhysics();
  ASSERT_TRUE(hinge->InWorld());
  // A kick along x swings it in its plane; one along z would leave it, the hinge says no.
  rod->SetVelocity({6, 0, 3});
  float most = 0, least = 0;
  for (int i = 0; i < 100; ++i) {
    StepPhysics();
    most = std::max(most, hinge->Angle());
    least = std::min(least, hinge->Angle());
    // The z part of the kick must be absorbed, and the pivot checked next may give by no more than
    // 5 cm in any step.
    EXPECT_NEAR(rod->Position().z, 0.0f, 0.02f);
    EXPECT_LT(Vector3::Distance(rod->transform->TransformPoint({0, 0.5f, 0}), {0, 3, 0}), 0.05f);
  }
  EXPECT_NEAR(most, 30.0f, 3.0f) << "pushed to the upper limit";
  EXPECT_NEAR(least, -10.0f, 3.0f) << "swung back to the lower one";
}

TEST_F(JointsTest, ConeTwistSwingsNoFurtherThanItsCone) {
  Rigidbody* rod;
  auto* cone = Pendulum<bl::ConeTwistJoint>(&rod);
  cone->axis = {0, -1, 0};
  cone->swingLimit = 25;
  StepPhysics();
  rod->SetVelocity({2.5f, 0, 2.5f});
  float most = 0;
  for (int i = 0; i < 100; ++i) {
    StepPhysics();
    most = std::max(most, Tilt(rod));
  }
  // The lower bound matters as much as the upper: it shows that the diagonal kick really reached
  // the edge of the 25 degree cone.
  EXPECT_GT(most, 20.0f);
  EXPECT_LT(most, 30.0f) << "a few degrees of give at the edge, no more";
}

TEST_F(JointsTest, FixedJointHoldsTwoBodiesAsTheyWere) {
  Floor();
  Rigidbody* a = Ball("A", {0, 2, 0});
  Rigidbody* b = Ball("B", {1.5f, 2.5f, 0});
  auto* glue = b->gameObject->AddComponent<bl::FixedJoint>();
  glue->connectedBody = a;
  a->SetVelocity({3, 0, 0});
  StepPhysics(150);
  // B's place is measured in A's own frame, so the pair may roll and travel together. From the
  // start positions it is (1.5, 0.5, 0).
  Vector3 offset = bl::Quaternion::Inverse(a->Rotation()) * (b->Position() - a->Position());
  EXPECT_LT(Vector3::Distance(offset, {1.5f, 0.5f, 0}), 0.05f);
  EXPECT_LT(std::fabs(bl::Quaternion::Angle(a->Rotation(), b->Rotation())), 2.0f);
  EXPECT_GT(a->Position().x, 0.5f) << "moved off together";
  // The connected body goes: the joint waits, it does not pin B to the world.
  bl::GameObject::Destroy(a->gameObject);
  StepPhysics(2);
  EXPECT_FALSE(glue->InWorld());
  Vector3 before = b->Position();
  b->SetVelocity({0, 5, 0});
  // In 0.1 s at 5 m/s a free B rises by more than 0.4 m, whereas one pinned to the world would
  // stay put.
  StepPhysics(5);
  EXPECT_GT(b->Position().y, before.y + 0.2f);
}

TEST_F(JointsTest, BreaksWhenPulledHarderThanItsBreakForce) {
  struct Case {
    float mass;
    bool breaks;
  } cases[] = {{1, false}, {10, true}};  // 9.8 N and 98 N on a 50 N joint
  for (const Case& c : cases) {
    Rigidbody* rod;
    auto* j = Pendulum<bl::FixedJoint>(&rod, c.mass);
    j->breakForce = 50;
    StepPhysics(50);
    EXPECT_EQ(j->Broken(), c.breaks) << c.mass;
    EXPECT_EQ(j->InWorld(), !c.breaks) << c.mass;
    // There is no floor in this test. The heavy rod breaks loose and drops well over the 2.5 m
    // needed within the second, while the light one hangs where it was built.
    if (c.breaks) EXPECT_LT(rod->Position().y, 0.0f) << "fell once broken";
    else EXPECT_NEAR(rod->Position().y, 2.5f, 0.02f);
    bl::GameObject::Destroy(rod->gameObject);
    StepPhysics();
  }
}

TEST_F(JointsTest, BadSettingsAreLoggedAndMadeSafe) {
  Rigidbody* rod;
  auto* hinge = Pendulum<bl::HingeJoint>(&rod);
  hinge->useLimits = true;
  hinge->minAngle = 20;
  // Once swapped, the limits are -20 to 20, which contain the rod's rest angle, so it must hang
  // still.
  hinge->maxAngle = -20;
  hinge->breakForce = -1;
  bl::GameObject* loose = Object("Loose", {3, 3, 0});
  loose->AddComponent<bl::ConeTwistJoint>();  // no body to join
  StepPhysics(10);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "minAngle is above maxAngle; swapped"));
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "breakForce -1.000000 is not a force"));
  // Ten steps but one message: the missing body is reported once and not on each step.
  EXPECT_EQ(bl::Log::Count("a joint needs a Rigidbody on its object"), 1);
  EXPECT_TRUE(hinge->InWorld());
  EXPECT_FALSE(hinge->Broken());
  EXPECT_NEAR(rod->Position().y, 2.5f, 0.02f);
}

TEST_F(JointsTest, AJointKeptAcrossASceneLoadStillHolds) {
  rt->SetBuildList({{"A", [](bl::Scene&) {}}, {"B", [](bl::Scene&) {}}});
  rt->LoadNow(0);
  Rigidbody* rod;
  auto* hinge = Pendulum<bl::HingeJoint>(&rod);
  bl::GameObject::KeepAcrossLoads(rod->gameObject);
  StepPhysics(5);
  bl::Scenes::Load("B");
  StepPhysics(50);
  EXPECT_TRUE(hinge->InWorld());
  // A rod that lost its joint in the load would fall almost 5 m during these 50 steps.
  EXPECT_NEAR(rod->Position().y, 2.5f, 0.02f);
}

TEST_F(JointsTest, KinematicBodyMadeDynamicKeepsTheVelocityItWasMovedWith) {
  // Moved by hand each frame at 3 m/s, whatever the frame rate, then let go.
  for (double dt : {0.02, 1.0 / 60, 1.0 / 25}) {
    Rigidbody* rb = Ball("Carried", {0, 5, 0}, 0.5f, false);
    rb->isKinematic = true;
    struct Carrier : bl::Component {
      void OnFrame() override { transform->Translate({3 * bl::Time::DeltaTime(), 0, 0}, true); }
    };
    auto* carrier = rb->gameObject->AddComponent<Carrier>();
    rt->Run(30, dt);
    EXPECT_NEAR(rb->Velocity().x, 3.0f, 0.05f) << dt;
    // The hand must let go before the body turns dynamic, so that the speed seen afterwards is the
    // body's own. Without gravity nothing changes it.
    carrier->SetEnabled(false);
    rb->isKinematic = false;
    rt->Run(3, dt);
    EXPECT_NEAR(rb->Velocity().x, 3.0f, 0.05f) << dt;
    // A kinematic body that has stood still for a while has no speed to hand on.
    rb->isKinematic = true;
    rt->Run(20, dt);
    EXPECT_EQ(rb->Velocity(), Vector3::Zero()) << dt;
    bl::GameObject::Destroy(rb->gameObject);
    rt->Run(1, dt);
  }
}

}  // namespace
}  // namespace bltest
