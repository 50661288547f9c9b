// The tyre model on its own, against forces worked out by hand for a 100 kg
// body on one wheel (radius 0.5 m, 0.3 m of suspension, 0.1 m of it used).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/wheel_collider.h"

namespace {

using bl::SolveTyre;
using bl::TyreInput;
using bl::Vector3;

TyreInput Base() {
  TyreInput in;
  in.radius = 0.5f;
  in.suspensionDistance = 0.3f;
  in.spring = 100000;  // 0.2 m compressed: 20 kN of load
  in.damper = 1000;
  in.hitDistance = 0.6f;
  in.heading = {0, 0, 1};
  in.normal = {0, 1, 0};
  in.inverseMass = 0.01f;
  in.bodyMass = 100;
  in.dt = 0.02f;
  return in;
}

TEST(TyreModelTest, ForcesMatchTheHandWorkedValues) {
  const float s = std::sqrt(0.5f);
  struct Case {
    std::string name;
    std::function<void(TyreInput&)> set;
    float load;
    Vector3 force;
    float angularSpeed;
  };
  const Case cases[] = {
      {"at rest", [](TyreInput&) {}, 20000, {0, 0, 0}, 0},
      {"motor pushes torque over radius", [](TyreInput& i) { i.motorTorque = 50; }, 20000, {0, 0, 100}, 0},
      {"motor limited by grip", [](TyreInput& i) { i.spring = 1000; i.motorTorque = 500; }, 200, {0, 0, 200}, 0},
      {"damper adds while compressing", [](TyreInput& i) { i.compressionSpeed = 1; }, 21000, {0, 0, 0}, 0},
      {"suspension never pulls", [](TyreInput& i) { i.compressionSpeed = -30; }, 0, {0, 0, 0}, 0},
      {"hanging free: no load, no grip", [](TyreInput& i) { i.hitDistance = 0.9f; i.motorTorque = 50; }, 0, {0, 0, 0}, 0},
      // 70 % of the slide out in one step: 100 kg * 0.7 * 1 m/s / 0.02 s.
      {"side slip", [](TyreInput& i) { i.contactVelocity = {1, 0, 0}; }, 20000, {-3500, 0, 0}, 0},
      // A lever arm under the centre: 1 / (0.01 + 0.5^2 * 0.02) = 66.7 kg at the contact.
      {"side slip below the centre of mass",
       [](TyreInput& i) {
         i.contactVelocity = {1, 0, 0};
         i.contactOffset = {0, -0.5f, 0};
         for (int k = 0; k < 3; ++k) i.inverseInertia[k][k] = 0.02f;
       },
       20000, {-2333.33f, 0, 0}, 0},
      // Rolling at 1 m/s: the hold wants 2500 N, the brake gives 1000 / 0.5.
      {"brake against rolling", [](TyreInput& i) { i.contactVelocity = {0, 0, 1}; i.brakeTorque = 1000; }, 20000,
       {0, 0, -2000}, 2},
      {"brake stops the wheel near standstill", [](TyreInput& i) { i.contactVelocity = {0, 0, 0.01f}; i.brakeTorque = 1000; },
       20000, {0, 0, -25}, 0},
      // Ground tilted 45 degrees about the heading: grip holds the body's weight along it.
      {"sideways slope",
       [s](TyreInput& i) {
         i.normal = {s, s, 0};
         i.gravity = {0, -9.81f, 0};
       },
       20000, {-490.5f, 490.5f, 0}, 0},
      {"two wheels down share the weight",
       [s](TyreInput& i) {
         i.normal = {s, s, 0};
         i.gravity = {0, -9.81f, 0};
         i.wheelsDown = 2;
       },
       20000, {-245.25f, 245.25f, 0}, 0},
      {"bad settings count as none",
       [](TyreInput& i) {
         i.damper = std::nanf("");
         i.compressionSpeed = 1;
         i.forwardFriction = -1;
         i.motorTorque = 50;
       },
       20000, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TyreInput in = Base();
    c.set(in);
    bl::TyreForces f = SolveTyre(in);
    EXPECT_NEAR(f.load, c.load, 0.01f);
    EXPECT_NEAR(f.force.x, c.force.x, 0.05f);
    EXPECT_NEAR(f.force.y, c.force.y, 0.05f);
    EXPECT_NEAR(f.force.z, c.force.z, 0.05f);
    EXPECT_NEAR(f.angularSpeed, c.angularSpeed, 1e-4f);
  }
}

TEST(TyreModelTest, TravelStaysWithinTheSuspension) {
  const struct {
    float hit, travel, compression;
  } cases[] = {{0.6f, 0.1f, 0.2f}, {0.3f, 0, 0.3f}, {2, 0.3f, 0}};
  for (const auto& c : cases) {
    TyreInput in = Base();
    in.hitDistance = c.hit;
    bl::TyreForces f = SolveTyre(in);
    EXPECT_NEAR(f.travel, c.travel, 1e-5f) << c.hit;
    EXPECT_NEAR(f.compression, c.compression, 1e-5f) << c.hit;
  }
}

}  // namespace
