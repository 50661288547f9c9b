/*
 * Runs a four-wheeled box car through physics steps and checks where it ends up: at rest on its
 * springs, speeding up and braking, turning, and parked on a slope. MakeCar fills car, rb and
 * wheels, so it must run before Motor, Brake, Steer or Speed, which go through those pointers.
 * Torques and angles stay on the wheels until changed, so the braking test sets the motor to 0
 * first.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace bltest {
namespace {

using bl::Quaternion;
using bl::Vector3;
using bl::WheelCollider;

class WheelColliderTest : public PhysicsTest {
 protected:
  // Indices into wheels, in the order of the mounts in MakeCar: z = 1.3 before z = -1.3, negative
  // x before positive.
  enum { FL, FR, RL, RR };
  // A 1.2 t box car on four wheels, facing +z of `rot`.
  void MakeCar(Vector3 pos, Quaternion rot = Quaternion::Identity()) {
    car = Object("Car", pos);
    car->transform.SetRotation(rot);
    auto* hull = car->AddComponent<bl::BoxCollider>();
    // Half the 0.8 m height, so the hull's underside is level with the wheel mounts.
    hull->center = {0, 0.4f, 0};
    hull->size = {1.8f, 0.8f, 4};
    rb = Body(car, 1200);
    const Vector3 mounts[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      bl::GameObject* w = bl::GameObject::Create("Wheel" + std::to_string(i), car);
      w->transform.SetLocalPosition(mounts[i]);
      wheels[i] = w->AddComponent<WheelCollider>();
    }
  }
  // Drives the rear pair only; the front wheels roll freely, so their rpm shows ground speed.
  void Motor(float torque) {
    wheels[RL]->motorTorque = torque;
    wheels[RR]->motorTorque = torque;
  }
  void Brake(float torque) {
    for (auto* w : wheels) w->brakeTorque = torque;
  }
  void Steer(float angle) {
    wheels[FL]->steerAngle = angle;
    wheels[FR]->steerAngle = angle;
  }
  float Speed() const { return rb->Velocity().Magnitude(); }

  bl::GameObject* car = nullptr;
  bl::Rigidbody* rb = nullptr;
  WheelCollider* wheels[4] = {};
};

TEST_F(WheelColliderTest, RestsOnItsSuspension) {
  Floor();
  // Above the 0.65 m reach, so the car has to drop and settle.
  MakeCar({0, 0.7f, 0});
  for (auto* w : wheels) w->ConfigureVehicleSubsteps(5, 12, 15);
  StepPhysics(150);
  EXPECT_NEAR(car->transform.Position().y, 0.57f, 0.03f);  // a little under the full 0.65 m reach
  EXPECT_LT(Speed(), 0.01f);
  for (auto* w : wheels) {
    EXPECT_TRUE(w->IsGrounded());
    bl::WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 150.0f);
    Vector3 p;
    Quaternion q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.35f, 0.02f);  // the wheel's centre is a radius above the ground
  }
}

TEST_F(WheelColliderTest, AcceleratesUnderTorqueAndBrakesToAStop) {
  Floor();
  MakeCar({0, 0.6f, 0});
  StepPhysics(25);
  Motor(800);
  StepPhysics(150);
  Vector3 v = rb->Velocity();
  EXPECT_GT(v.z, 5.0f);
  EXPECT_LT(std::fabs(v.x), 0.1f);
  // Rolling wheels: rpm matches the ground speed.
  EXPECT_NEAR(wheels[FL]->Rpm(), v.z / (2 * bl::kPi * 0.35f) * 60, 10.0f);
  float z0 = car->transform.Position().z;
  Motor(0);
  Brake(3000);
  StepPhysics(150);
  EXPECT_LT(Speed(), 0.05f);
  // Stopping distance is v^2 / (2a): from 6 m/s at 3 m/s^2 that is 6 m.
  EXPECT_LT(car->transform.Position().z - z0, v.z * v.z / 2 / 3.0f);  // brakes at more than 3 m/s^2
  EXPECT_NEAR(wheels[FL]->Rpm(), 0.0f, 1.0f);
  wheels[RL]->motorTorque = std::nanf("");
  StepPhysics(10);
  EXPECT_EQ(bl::Log::Count("rejected a non-finite motorTorque"), 1);
  EXPECT_TRUE(car->transform.Position().IsFinite());
  EXPECT_LT(Speed(), 0.05f);
}

TEST_F(WheelColliderTest, TurnsWithSteerAngle) {
  struct Case {
    float steer;
    float sign;
  } cases[] = {{25, 1}, {-25, -1}};
  for (const Case& c : cases) {
    Floor();
    MakeCar({0, 0.6f, 0});
    StepPhysics(25);
    Motor(600);
    Steer(c.steer);
    Vector3 v;
    Quaternion q;
    // No step has run since Steer, so the pose must follow the angle at once.
    wheels[FL]->GetWorldPose(v, q);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, c.steer, 0) * Quaternion::Euler(0, 0, 0)), 0.0f, 2.0f);
    StepPhysics(150);
    // Makes the yaw signed: a left turn read as 320 degrees becomes -40, and times the sign -1
    // passes as 40.
    float yaw = bl::Mathf::DeltaAngle(0, car->transform.EulerAngles().y);
    EXPECT_GT(yaw * c.sign, 30.0f) << c.steer;
    EXPECT_GT(car->transform.Position().x * c.sign, 1.0f) << c.steer;
    bl::GameObject::Destroy(car);
    bl::GameObject::Destroy(bl::GameObject::Find("Floor"));
    StepPhysics(1);
  }
}

TEST_F(WheelColliderTest, HoldsStillOnASlopeWithTheBrakeOn) {
  Quaternion slope = Quaternion::Euler(-10, 0, 0);
  bl::GameObject* hill = Object("Hill", {0, 0, 0});
  hill->transform.SetRotation(slope);
  auto* box = hill->AddComponent<bl::BoxCollider>();
  box->center = {0, -0.5f, 0};
  box->size = {40, 1, 200};
  MakeCar(slope * Vector3{0, 0.6f, 0}, slope);
  Brake(2500);
  StepPhysics(50);
  // Taken after 50 steps, so settling on the springs does not count as creep.
  Vector3 start = car->transform.Position();
  StepPhysics(250);
  EXPECT_LT(Vector3::Distance(car->transform.Position(), start), 0.05f);
  // Rolling away once released shows that the brake was what held the car.
  Brake(0);
  StepPhysics(150);
  EXPECT_GT(Vector3::Distance(car->transform.Position(), start), 1.0f);
}

}  // namespace
}  // namespace bltest
