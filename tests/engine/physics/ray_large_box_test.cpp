#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace {

// Roads and floors are long boxes; wheel rays onto them must land on the surface.
class RayTest : public bltest::PhysicsTest {};

TEST_F(RayTest, LandsOnTheSurfaceOfLargeBoxes) {
  Box("Road", {0, -0.5f, 0}, {3000, 1, 3000});
  StepPhysics();
  for (float h : {0.2f, 0.6f, 1.5f, 10.0f}) {
    bl::RaycastHit hit;
    ASSERT_TRUE(bl::Physics::Raycast({3, h, -7}, {0, -1, 0}, &hit, 20)) << h;
    EXPECT_NEAR(hit.distance, h, 1e-3f) << h;
  }
}

}  // namespace
