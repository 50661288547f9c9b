/*
 * Drives the view's bob through a bare officer and a lens, setting the static stick values and the
 * officer's aim flag by hand. Each case moves the lens, steps the frames, then compares its local
 * height and the bob's phase with values worked out in the test.
 */
#include "game/shooter/player/head_bob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/ui/input_controller.h"
#include "tests/game/shooter/shooter_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::HeadBob;
using Brassfire::InputController;

class HeadBobTest : public bltest::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    player = GameObject::Create("Player")->AddComponent<Brassfire::PlayerBehaviour>();
    GameObject* lens = GameObject::Create("Lens");
    lens->transform.SetLocalPosition(kStart);
    bob = lens->AddComponent<HeadBob>();
    Step();
  }
  float Y() const { return bob->transform->LocalPosition().y; }

  static constexpr Vector3 kStart{0.2f, 1.5f, -3};
  Brassfire::PlayerBehaviour* player = nullptr;
  HeadBob* bob = nullptr;
};

// The lens is moved to 1.7, away from its 1.5 start, so that both a wave and a snap back to the
// start would show as a changed height.
TEST_F(HeadBobTest, MovingWithoutAimingLeavesTheViewAlone) {
  InputController::VerticalMovement = 1;
  bob->transform->SetLocalPosition({0.2f, 1.7f, -3});
  Step(30);
  EXPECT_FLOAT_EQ(Y(), 1.7f);
  EXPECT_EQ(bob->Timer(), 0);
}

// The wave: y = start + sin(phase) x amount x dt x clamp(|h| + |v|), the
// phase taken before it moves on by 12 x dt; x and z are left as they are.
TEST_F(HeadBobTest, AimingAndMovingBobsAndStandingStillSnapsBack) {
  const float dt = static_cast<float>(kDt);
  player->IsAiming = true;
  InputController::HorizontalMovement = 0.3f;
  InputController::VerticalMovement = -0.4f;
  bob->transform->SetLocalPosition({0.5f, kStart.y, -2});
  float phase = 0;
  for (int frame = 0; frame < 80; ++frame) {
    Step();
    // The 0.7 is |0.3| + |-0.4|, below the clamp. The offset is added to the fixed start height,
    // so it does not build up from frame to frame.
    float want = kStart.y + std::sin(phase) * 0.1f * dt * 0.7f;
    ASSERT_NEAR(Y(), want, 1e-6f) << "frame " << frame;
    phase += 12 * dt;
    // A full turn is subtracted instead of resetting to zero, which keeps the remainder: 6.4
    // becomes about 0.117.
    if (phase > 2 * bl::kPi) phase -= 2 * bl::kPi;
    ASSERT_NEAR(bob->Timer(), phase, 1e-4f) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(bob->transform->LocalPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(bob->transform->LocalPosition().z, -2);

  InputController::HorizontalMovement = 0;
  InputController::VerticalMovement = 0;
  Step();
  EXPECT_FLOAT_EQ(Y(), kStart.y);
  EXPECT_EQ(bob->Timer(), 0) << "the wave starts again at phase 0";
}

}  // namespace
