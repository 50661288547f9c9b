/*
 * Runs the spawned officer through jumping, crouching, falling, walking, running, aiming and
 * left-hand IK, and reads the results back from his flags, feet position and animator. One-shot
 * actions go in as events, while movement and the run key are static input values that are read as
 * frames are stepped. Several cases first let him settle on the floor for a few tenths of a
 * second, because what they measure depends on his being grounded. The last cases cover settings
 * validation and the static status queries the controls use.
 */
#include <cmath>
#include <functional>

#include "engine/audio/audio_source.h"
#include "game/framework/events.h"
#include "game/shooter/ui/player_status.h"
#include "tests/game/shooter/player_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::InputController;
using Korvel::Events;

class PlayerBehaviourTest : public bltest::PlayerTest {
 protected:
  // Drops the officer and his camera, for the next case of a table.
  void Despawn() {
    GameObject::Destroy(player->gameObject);
    GameObject::Destroy(camera->gameObject);
    Step();
    // The stick and run key are static, so they outlive the officer; left set, they would already
    // be moving the next one as he spawns.
    InputController::Clear();
  }
  // The name of the clip on the officer's own audio source, which tells whether a request got as
  // far as playing its sound.
  const std::string& LastClip() const { return player->sounds.AudioSource->ClipName(); }
};

// A jump request made while crouched is spent on standing up. The test checks that no push starts,
// and that the capsule gets back exactly the height and centre it had before, since a small error
// would lift him or sink him into the floor.
TEST_F(PlayerBehaviourTest, JumpWhileCrouchedOnlyStandsUpAndRestoresTheCapsule) {
  Spawn();
  RunFor(0.3);
  ASSERT_TRUE(player->IsGrounded);
  bl::CharacterMover* mover = player->Controller();
  const float height = mover->height;
  const Vector3 centre = mover->center;
  Events::CrouchRequested.Call();
  EXPECT_TRUE(player->IsCrouching);
  EXPECT_FLOAT_EQ(mover->height, 1.2f);
  // The centre is half the height, 1.2 / 2 = 0.6, so the bottom of the capsule stays at his feet
  // while the top comes down.
  EXPECT_EQ(mover->center, Vector3(0, 0.6f, 0));
  RunFor(0.3);
  EXPECT_TRUE(player->IsGrounded) << "the crouched ground check still feels the floor";
  const float y = Feet().y;

  Events::JumpRequested.Call();
  EXPECT_FALSE(player->IsCrouching);
  EXPECT_FALSE(player->JumpTriggered());
  EXPECT_NE(LastClip(), "player_jump");
  EXPECT_EQ(mover->height, height);
  EXPECT_EQ(mover->center, centre);
  RunFor(0.5);
  EXPECT_NEAR(Feet().y, y, 0.005f) << "stood up where he crouched: no jump, no sinking";
  EXPECT_FALSE(player->GetAnimator()->GetBool("IsCrouch"));
}

TEST_F(PlayerBehaviourTest, ASecondJumpWhileTheFirstPushesIsIgnored) {
  Spawn();
  RunFor(0.3);
  const float ground = Feet().y;
  Events::JumpRequested.Call();
  EXPECT_TRUE(player->JumpTriggered());
  EXPECT_EQ(LastClip(), "player_jump");
  RunFor(0.1);
  Events::JumpRequested.Call();
  float top = ground;
  // The time limit ends the loop if the push never stops, so a failure shows in the checks below
  // instead of hanging the run.
  while (player->JumpTriggered() && Now() < 5) {
    Step();
    top = std::max(top, Feet().y);
  }
  // Now() counts from the start of the test, so the 0.3 s of settling and one frame are taken off.
  // Had the second request restarted the push, it would have lasted about 0.1 s longer, well
  // outside the 0.025 s tolerance.
  EXPECT_NEAR(Now() - 0.3 - 1.0 / 60, 0.25, 1.5 / 60) << "the push ends JumpTime after the first request";
  // Rising at 8 m/s for 0.25 s gives 2 m.
  EXPECT_NEAR(top - ground, 8 * 0.25f, 0.15f);
  RunFor(1.5);
  EXPECT_TRUE(player->IsGrounded);
  EXPECT_NEAR(Feet().y, 0.03f, 0.005f) << "back on the floor, a skin above it";
}

TEST_F(PlayerBehaviourTest, WalkingOffALedgeFallsFrom1Point2AndLandsAt50) {
  Box("Ledge", {0, 0.75f, 0}, {4, 1.5f, 4});  // top at 1.5, edge at z = 2
  Spawn({0, 1.5f, 0});
  RunFor(0.2);
  ASSERT_TRUE(player->IsGrounded);
  InputController::VerticalMovement = 1;
  const float dt = 1.0f / 60;
  bool fell = false;
  while (!fell && Now() < 3) {
    // The height is taken again before each step, so that the difference below covers just the one
    // frame in which he leaves the ledge.
    float y = Feet().y;
    Step();
    if (player->IsGrounded) continue;
    fell = true;
    // The fall speed starts at 1.2 and gains a frame of gravity before the move: 1.2 + 9.81 / 60 =
    // 1.3635 m/s, a drop of about 0.023 m in the frame. Starting from the grounded value of 50
    // instead would throw him down by more than 0.8 m.
    EXPECT_NEAR(Feet().y - y, -(1.2f + 9.81f * dt) * dt, 1e-4f) << "the first airborne frame";
    EXPECT_NEAR(player->Gravity(), 1.2f + 9.81f * dt, 1e-5f);
  }
  ASSERT_TRUE(fell);
  while (!player->IsGrounded && Now() < 5) Step();
  EXPECT_EQ(player->Gravity(), 50) << "on landing, at once";
  RunFor(0.2);
  EXPECT_NEAR(Feet().y, 0.03f, 0.01f) << "on the floor";
}

TEST_F(PlayerBehaviourTest, DiagonalInputMovesAtTheNormalisedDirectionTimesTheStanceSpeeds) {
  // With both axes at 1 the direction is normalised to about 0.707 on each, and only then scaled
  // by a speed per axis. Walking gives 4 x 0.707 = 2.83 m/s both ways; running raises the forward
  // part to 7 x 0.707 = 4.95 and leaves the sideways part at 2.83.
  const float k = 1 / std::sqrt(2.0f);
  struct Case {
    const char* stance;
    bool run, crouch;
    float forward, side;  // metres per second
  } cases[] = {
      {"walk", false, false, 4 * k, 4 * k},
      {"run", true, false, 7 * k, 4 * k},
      {"crouch", false, true, 2.5f * k, 2.5f * k},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stance);
    Spawn();
    if (c.crouch) Events::CrouchRequested.Call();
    InputController::VerticalMovement = 1;
    InputController::HorizontalMovement = 1;
    InputController::IsRun = c.run;
    // The first 0.3 s is left out of the measurement. The next run lasts one second, so the
    // distance moved can be compared directly with metres per second.
    RunFor(0.3);
    EXPECT_EQ(player->IsRunning, c.run);
    Vector3 from = Feet();
    RunFor(1);
    Vector3 moved = Feet() - from;
    EXPECT_NEAR(moved.z, c.forward, 0.03f);
    EXPECT_NEAR(moved.x, c.side, 0.03f);
    EXPECT_NEAR(moved.y, 0, 0.005f);
    Despawn();
  }
}

TEST_F(PlayerBehaviourTest, WithRootMotionTheClipsMoveTheCapsuleOnTheGroundAndTheCodeInTheAir) {
  Spawn();
  player->movementSettings.ApplyRootMotion = true;
  // The setting on the officer and the flag on the animator are both switched on here; one belongs
  // to the movement code, the other to the clip playback.
  player->GetAnimator()->applyRootMotion = true;
  InputController::VerticalMovement = 1;
  RunFor(0.5);
  Vector3 from = Feet();
  RunFor(1);
  EXPECT_NEAR((Feet() - from).z, 1.6f, 0.1f) << "the walk clip's own pace, not ForwardSpeed";
  // The clip's motion has to be handed to the capsule. If it stayed on the model, the local offset
  // would grow by 1.6 m each second instead of keeping within about 0.027 m.
  EXPECT_LE(player->GetAnimator()->transform->LocalPosition().Magnitude(), 1.6f / 60 + 1e-4f)
      << "the model stays on the capsule, a frame's stride at most";
  Events::JumpRequested.Call();
  Step(6);
  ASSERT_FALSE(player->IsGrounded);
  from = Feet();
  Step();
  EXPECT_NEAR((Feet() - from).z, 5.0f / 60, 0.01f) << "AirSpeed in the air (the jump clip does not move him)";
}

// The blocking flags are written straight into the officer, one per row, so each row tests a
// single reason for not running. Armed, a stick of 0.2 is too little and 1 is enough; unarmed, the
// run key works even with the stick at rest.
TEST_F(PlayerBehaviourTest, RunsOnlyWhenNothingHoldsHimBackAndArmedOnlyForwards) {
  Spawn();
  using Flag = bool Brassfire::PlayerBehaviour::*;
  struct Case {
    const char* why;
    bool runKey;
    float stick;
    bool unarmed;
    Flag blocker;
    bool running;
  } cases[] = {
      {"armed, forwards", true, 1, false, nullptr, true},
      {"armed, barely forwards", true, 0.2f, false, nullptr, false},
      {"unarmed, barely forwards", true, 0.2f, true, nullptr, true},
      {"unarmed, standing", true, 0, true, nullptr, true},
      {"no run key", false, 1, false, nullptr, false},
      {"reloading", true, 1, false, &Brassfire::PlayerBehaviour::IsReloading, false},
      {"throwing", true, 1, false, &Brassfire::PlayerBehaviour::IsThrowingGrenade, false},
      {"firing", true, 1, false, &Brassfire::PlayerBehaviour::IsFire, false},
      {"jumping", true, 1, false, &Brassfire::PlayerBehaviour::IsJumping, false},
      {"crouching", true, 1, false, &Brassfire::PlayerBehaviour::IsCrouching, false},
      {"aiming", true, 1, false, &Brassfire::PlayerBehaviour::IsAiming, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    InputController::IsRun = c.runKey;
    InputController::VerticalMovement = c.stick;
    player->IsUnarmedMode = c.unarmed;
    if (c.blocker) player->*c.blocker = true;
    Step(10);
    EXPECT_NEAR(player->Forward(), c.stick, 1e-5f);
    EXPECT_EQ(player->IsRunning, c.running);
    EXPECT_EQ(player->GetAnimator()->GetBool("IsRun"), c.running);
    // The same officer serves the whole table, so a flag left set would block the rows after it.
    if (c.blocker) player->*c.blocker = false;
  }
}

// A rifle held before the chest (so it turns with the spine), its grip in
// reach of the left hand.
Brassfire::PlayerWeapon* GiveRifle(Brassfire::PlayerBehaviour* player) {
  GameObject* rifle = GameObject::Create("Rifle", player->GetAnimator()->Bone("Chest")->gameObject);
  auto* weapon = rifle->AddComponent<Brassfire::PlayerWeapon>();
  weapon->LeftHandIk = GameObject::Create("Grip", rifle);
  weapon->LeftHandIk->transform.SetLocalPosition({-0.13f, -0.02f, 0.35f});
  // No swap request is made, so the weapon, the armed flag and the animator's mode are set by hand
  // and have to agree; the aiming and left-hand tests depend on this state.
  player->weaponSettings.CurrentWeapon = weapon;
  player->IsUnarmedMode = false;
  player->GetAnimator()->SetInt("WeaponMode", 0);
  return weapon;
}

TEST_F(PlayerBehaviourTest, TheSpineAimsAtLookAtWhileAWeaponIsHeldReady) {
  Spawn();
  bl::Transform* spine = player->IkSettings.Spine;
  // The angle in degrees between where the spine points and the line from it to the look-at
  // target.
  auto aimError = [&] {
    Vector3 to = (player->IkSettings.LookAt->transform.Position() - spine->Position()).Normalized();
    return Vector3::Angle(spine->Forward(), to);
  };
  RunFor(0.2);
  EXPECT_FALSE(player->GetAnimator()->GetBool("IsAiming")) << "unarmed: no weapon held ready";
  GiveRifle(player);
  RunFor(0.3);
  EXPECT_TRUE(player->GetAnimator()->GetBool("IsAiming"));
  EXPECT_LT(aimError(), 0.5f);
  player->IkSettings.SpineRotation = {0, 20, 0};
  Step();
  // The correction is applied on top of the aim, so 20 degrees of yaw shows up as an aim error of
  // 20 and is not aimed away again.
  EXPECT_NEAR(aimError(), 20, 0.5f) << "turned, then corrected";
  InputController::IsRun = true;
  InputController::VerticalMovement = 1;
  Step(2);
  EXPECT_TRUE(player->IsRunning);
  EXPECT_FALSE(player->GetAnimator()->GetBool("IsAiming")) << "running lowers the weapon";
}

// The grip is let go by the busy flags and when unarmed. The scope kind matters only together with
// aiming: the first row has a first-person scope but no aim, and the hand stays on.
TEST_F(PlayerBehaviourTest, TheLeftHandTakesTheGripUnlessBusyOrInAFirstPersonScope) {
  Spawn();
  RunFor(1.2);  // the start-up change clip (unarmed) has played out
  Brassfire::PlayerWeapon* rifle = GiveRifle(player);
  using Flag = bool Brassfire::PlayerBehaviour::*;
  struct Case {
    const char* why;
    Flag flag;
    bool fpsScope;
    float weight;
  } cases[] = {
      {"weapon held", nullptr, true, 1},
      {"reloading", &Brassfire::PlayerBehaviour::IsReloading, true, 0},
      {"throwing", &Brassfire::PlayerBehaviour::IsThrowingGrenade, true, 0},
      {"unarmed", &Brassfire::PlayerBehaviour::IsUnarmedMode, true, 0},
      {"swapping", &Brassfire::PlayerBehaviour::IsSwapingWeapon, true, 0},
      {"aiming a first-person scope", &Brassfire::PlayerBehaviour::IsAiming, true, 0},
      {"aiming over the shoulder", &Brassfire::PlayerBehaviour::IsAiming, false, 1},
  };
  bl::Animator* a = player->GetAnimator();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    rifle->ScopeSettings.IsFPS = c.fpsScope;
    if (c.flag) player->*c.flag = true;
    Step(3);
    EXPECT_EQ(a->GetIKPositionWeight(bl::IKGoal::LeftHand), c.weight);
    EXPECT_EQ(a->GetIKRotationWeight(bl::IKGoal::LeftHand), c.weight);
    // Where the weight is 1 the hand itself is measured too, because a full weight with a wrong
    // goal would still leave it off the grip.
    if (c.weight > 0) {
      EXPECT_LT(Vector3::Distance(a->Bone("LeftHand")->Position(), rifle->LeftHandIk->transform.Position()), 0.02f);
    }
    if (c.flag) player->*c.flag = false;
  }
  player->weaponSettings.CurrentWeapon = nullptr;
  Step();
  EXPECT_EQ(a->GetIKPositionWeight(bl::IKGoal::LeftHand), 0) << "no weapon, no grip";
}

TEST_F(PlayerBehaviourTest, AMissingClipIsLoggedAndTheJumpStillHappens) {
  Spawn();
  RunFor(0.2);
  player->sounds.JumpSound = "";
  Events::JumpRequested.Call();
  EXPECT_TRUE(player->JumpTriggered());
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "PlayerBehaviour: AudioClip is not settuped."));
}

TEST_F(PlayerBehaviourTest, ValidateClampsSettingsALevelGotWrong) {
  rt->BeginBatch();
  content::ShooterPlayer built = content::BuildShooterPlayer({}, 0);
  Brassfire::PlayerBehaviour* p = built.player;
  p->crouchSettings.CharacterHeightCrouching = 2.5f;  // taller than standing
  p->movementSettings.JumpSpeed = -3;
  p->movementSettings.SprintSpeed = -1;
  // Called directly, so the clamping is tested on its own without stepping the officer.
  p->Validate();
  rt->EndBatch();
  EXPECT_FLOAT_EQ(p->crouchSettings.CharacterHeightCrouching, 1.8f);
  EXPECT_EQ(p->movementSettings.JumpSpeed, 0);
  EXPECT_EQ(p->movementSettings.SprintSpeed, 0);
  int errors = 0;
  for (const auto& l : bl::Log::Lines()) errors += l.level == bl::LogLevel::Error;
  // One error for each of the three bad settings. The count takes in the whole log, so an
  // unrelated error while building the officer would fail this too.
  EXPECT_EQ(errors, 3);
  EXPECT_TRUE(bl::Log::Contains(bl::LogLevel::Error, "CharacterHeightCrouching"));
}

TEST_F(PlayerBehaviourTest, TheControlsLearnAboutThePlayerFromHisInstance) {
  // Asked before anyone has spawned, so these are the fallback answers. The -1 is also the index
  // of an officer with empty hands, which is why the armed state has to be asked separately.
  EXPECT_EQ(Brassfire::PlayerStatus::CurrentWeaponIndex(), -1);
  EXPECT_FALSE(Brassfire::PlayerStatus::IsUnarmedMode()) << "no player: armed, on foot";
  Spawn();
  EXPECT_EQ(Brassfire::PlayerBehaviour::instance, player);
  EXPECT_TRUE(Brassfire::PlayerStatus::IsUnarmedMode()) << "no weapon set: he starts unarmed";
  player->IsDrivingVehicle = true;
  player->CurrentWeaponIndex = 3;
  EXPECT_TRUE(Brassfire::PlayerStatus::IsDrivingVehicle());
  EXPECT_EQ(Brassfire::PlayerStatus::CurrentWeaponIndex(), 3);
  GameObject::Destroy(player->gameObject);
  Step();
  // The static pointer has to be cleared with the officer; otherwise the status queries would go
  // on reading a destroyed object.
  EXPECT_EQ(Brassfire::PlayerBehaviour::instance, nullptr);
}

}  // namespace
