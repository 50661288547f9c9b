/*
 * Drives the shooter camera through event channels and input values and checks the state, pose and
 * field of view that result. Spawn gives each test an officer and a camera; events switch the
 * camera between on foot, aiming, driving and dead, while the InputController values turn it and
 * move the officer. Those input values stay set until changed, so a test that wants one frame of
 * turning resets them after a Step. Many checks stop halfway through a tween or an easing, so they
 * depend on the 60 fps frame time.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "game/framework/custom_extensions.h"
#include "game/framework/events.h"
#include "tests/game/shooter/player_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::InputController;
using Brassfire::TPSCamera;
using Korvel::Events;

class TPSCameraTest : public bltest::PlayerTest {
 protected:
  // The Step lets the destruction take effect, so the old camera is gone before the next row
  // spawns another and raises events.
  void Despawn() {
    GameObject::Destroy(player->gameObject);
    GameObject::Destroy(camera->gameObject);
    Step();
  }
  // Wrapped to a signed angle, so a small tilt to either side reads as a value near zero.
  float Pitch() const { return Brassfire::CustomExtensions::WrapAngle(camera->pivot->LocalEulerAngles().x); }
  float Fov() const { return camera->GetCamera()->fieldOfView; }
  float Roll() const { return Brassfire::CustomExtensions::WrapAngle(camera->cameraTransform->LocalEulerAngles().z); }
  // Puts the weapon straight in the officer's hand, without slots or a change clip. Needs a
  // spawned player.
  Brassfire::PlayerWeapon* Rifle(float shootFrequency) {
    auto* w = GameObject::Create("Rifle", player->gameObject)->AddComponent<Brassfire::PlayerWeapon>();
    w->ShootFrequency = shootFrequency;
    player->weaponSettings.CurrentWeapon = w;
    return w;
  }
};

// Finds a channel by name so that a table can list events as text. The cast is unchecked: the name
// must belong to a channel without arguments. An unknown name gives a null pointer.
Korvel::Event<>* Channel(const std::string& name) {
  for (Korvel::IEvent* e : Korvel::Events::All())
    if (e->name == name) return static_cast<Korvel::Event<>*>(e);
  return nullptr;
}

TEST_F(TPSCameraTest, StateTable) {
  // A row raises the `before` events, then `event`, and names the state to end in. Dead is final:
  // none of the four events raised after PlayerDied leaves it.
  struct Row {
    std::vector<const char*> before;
    const char* event;
    const char* state;
  } rows[] = {
      {{}, "PlayerAimActivated", "aiming"},
      {{}, "PlayerAimDeactivated", "on foot"},
      {{}, "PlayerGetInVehicle", "driving"},
      {{}, "PlayerGetOutVehicle", "on foot"},
      {{}, "PlayerDied", "dead"},
      {{"PlayerAimActivated"}, "PlayerAimActivated", "aiming"},
      {{"PlayerAimActivated"}, "PlayerAimDeactivated", "on foot"},
      {{"PlayerAimActivated"}, "PlayerGetInVehicle", "driving"},
      {{"PlayerAimActivated"}, "PlayerGetOutVehicle", "on foot"},
      {{"PlayerGetInVehicle"}, "PlayerAimActivated", "aiming"},
      {{"PlayerGetInVehicle"}, "PlayerAimDeactivated", "on foot"},
      {{"PlayerGetInVehicle"}, "PlayerGetOutVehicle", "on foot"},
      {{"PlayerDied"}, "PlayerAimActivated", "dead"},
      {{"PlayerDied"}, "PlayerAimDeactivated", "dead"},
      {{"PlayerDied"}, "PlayerGetInVehicle", "dead"},
      {{"PlayerDied"}, "PlayerGetOutVehicle", "dead"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.before.empty() ? "on foot" : r.before[0]) + " then " + r.event);
    Spawn();
    for (const char* e : r.before) Channel(e)->Call();
    Channel(r.event)->Call();
    Step();
    const TPSCamera::CameraState* s = camera->CurrentState();
    // States are told apart by address, since the camera hands out pointers to its own state
    // objects.
    std::string name = s == camera->PlayerState()       ? "on foot"
                       : s == camera->AimingState()     ? "aiming"
                       : s == camera->VehicleState()    ? "driving"
                       : s == camera->DeadState()       ? "dead"
                                                        : "none";
    EXPECT_EQ(name, r.state);
    Despawn();
  }
}

TEST_F(TPSCameraTest, AimingAgainReentersAndTweensOnFromWhereTheViewIs) {
  Spawn();
  const float scopeFov = camera->defaultScope.FieldOfView;
  Events::PlayerAimActivated.Call();
  // Half of the 0.1 s tween, so the field of view must lie between the normal 60 and the scope's
  // value.
  RunFor(0.05);
  const float halfway = Fov();
  EXPECT_LT(halfway, 60);
  EXPECT_GT(halfway, scopeFov);
  Events::PlayerAimActivated.Call();
  RunFor(0.05);
  // Had the second event been ignored, the first tween would be finished by now. A new one started
  // at the halfway value is itself only half done.
  EXPECT_GT(Fov(), scopeFov + 0.3f) << "a fresh 0.1 s tween from the halfway view";
  EXPECT_LT(Fov(), halfway);
  // 0.15 s since the second event, past the end of its tween, so the value must be exactly the
  // scope's.
  RunFor(0.1);
  EXPECT_FLOAT_EQ(Fov(), scopeFov);
  EXPECT_EQ(camera->cameraContainer->LocalPosition(), camera->defaultScope.CameraPosition->transform.LocalPosition())
      << "no weapon in hand: the default scope frames the view";
  Events::PlayerAimDeactivated.Call();
  RunFor(1);
  EXPECT_NEAR(Fov(), 60, 0.01f);
  EXPECT_EQ(camera->cameraContainer->LocalPosition(), camera->PlayerState()->cachedContainerLocalPos);
}

TEST_F(TPSCameraTest, FollowsAndTurnsThePlayerUntilHeDiesThenStandsStill) {
  Spawn();
  InputController::HorizontalRotation = 30;
  Step();
  // Reset after one frame; left at 30, it would turn the view again on every later step.
  InputController::HorizontalRotation = 0;
  EXPECT_NEAR(camera->transform->EulerAngles().y, 30, 0.01f);
  EXPECT_NEAR(player->transform->EulerAngles().y, 30, 0.01f) << "the body turns to the heading";
  InputController::VerticalMovement = 1;
  RunFor(0.5);
  EXPECT_LT(Vector3::Distance(camera->transform->Position(), Feet()), 1e-4f);

  Events::PlayerDied.Call();
  // These two events would switch a living camera to aiming and to on foot; after death both must
  // be ignored.
  Events::PlayerAimActivated.Call();
  Events::PlayerGetOutVehicle.Call();
  // Taken after the events. Rotation input follows and forward movement is still held, so an
  // unmoved lens shows that the dead state ignores both.
  const Vector3 lens = camera->cameraTransform->Position();
  InputController::HorizontalRotation = 10;
  InputController::VerticalRotation = 10;
  RunFor(0.5);
  EXPECT_EQ(camera->CurrentState(), camera->DeadState());
  EXPECT_EQ(camera->cameraTransform->Position(), lens) << "the view keeps its last pose";
}

TEST_F(TPSCameraTest, CrouchingClampsThePitchAndEasesThere) {
  Spawn();
  // The input is subtracted from the pitch, so this lands on 65 from any start: at 10 the input is
  // -55, and 10 + 55 = 65.
  InputController::VerticalRotation = camera->PlayerState()->pivotCurrentLocalRotation.x - 65;  // down to 65
  Step();
  InputController::VerticalRotation = 0;
  // The pivot eases towards its target, so it gets time to arrive before the crouch is measured
  // from there.
  RunFor(1.5);
  ASSERT_NEAR(Pitch(), 65, 0.05f);
  Events::CrouchRequested.Call();
  Step();
  // The target is clamped to the crouching limit in one frame, while the visible pitch checked
  // below only starts to follow.
  EXPECT_EQ(camera->PlayerState()->pivotCurrentLocalRotation.x, 55);
  // The share of the remaining way covered in one 60 fps frame, about 0.233. From 65 towards 55
  // the first frame gives 65 - 2.33 = 62.67.
  const float factor = 14.0f / 60;
  EXPECT_NEAR(Pitch(), 65 - 10 * factor, 0.05f);
  RunFor(1.5);
  EXPECT_NEAR(Pitch(), 55, 0.05f);
}

TEST_F(TPSCameraTest, StandingUpMidCrouchRaisesThePivotFromWhereItIs) {
  Spawn();
  const Vector3 shoulder = camera->CachedPivotLocalPos();
  Events::CrouchRequested.Call();
  // Stops partway: a full crouch lowers the pivot by 0.4, and after 0.3 s it must be clearly below
  // the shoulder but not yet at the bottom.
  RunFor(0.3);
  const float mid = camera->pivot->LocalPosition().y;
  EXPECT_LT(mid, shoulder.y - 0.02f);
  EXPECT_GT(mid, shoulder.y - 0.4f);
  Events::CrouchRequested.Call();  // stands up
  Step();
  EXPECT_NEAR(camera->pivot->LocalPosition().y, mid, 0.01f) << "no jump to either end";
  RunFor(0.6);
  EXPECT_EQ(camera->pivot->LocalPosition(), shoulder);
  Events::CrouchRequested.Call();
  RunFor(0.7);
  EXPECT_NEAR(camera->pivot->LocalPosition().y, shoulder.y - 0.4f, 1e-4f);
}

TEST_F(TPSCameraTest, AWallBehindPullsTheLensInAtOnceAndLetsItBackOnceClear) {
  Spawn();
  RunFor(0.2);
  const Vector3 rest = camera->PlayerState()->cachedContainerLocalPos;
  // The lens has to be at rest first, otherwise the pull measured below could not be put down to
  // the wall.
  ASSERT_EQ(camera->cameraContainer->LocalPosition(), rest);
  // Half a metre thick, its near face 1.4 m behind the shoulder.
  const float pivotZ = camera->pivot->Position().z;
  GameObject* wall = Box("Wall", {0, 1.5f, pivotZ - 1.65f}, {6, 3, 0.5f});
  Step();
  const float pulled = Vector3::Distance(camera->cameraContainer->Position(), camera->pivot->Position());
  // The wall's near face is 1.4 m behind the pivot and the lens's sphere has a radius of 0.1,
  // which leaves 1.3 m.
  EXPECT_NEAR(pulled, 1.4f - 0.1f, 0.02f) << "the lens's sphere touches the wall";
  wall->SetActive(false);
  Step();
  EXPECT_EQ(camera->cameraContainer->LocalPosition(), rest) << "back within one frame at 60 fps";
}

TEST_F(TPSCameraTest, AShakeIsSkippedWhileOneRunsButEveryShotKicks) {
  Spawn();
  // A shot time of 0.2 s puts the peak of the roll at 0.1 s, where the test looks.
  Brassfire::PlayerWeapon* rifle = Rifle(0.2f);
  const float pitch0 = camera->PlayerState()->pivotCurrentLocalRotation.x;
  Events::PlayerFire.Call();
  EXPECT_TRUE(camera->ContainsSequence(TPSCamera::FireShakeSequenceID));
  RunFor(0.1);
  // The roll can go to either side by chance, so only its size is compared.
  EXPECT_NEAR(std::fabs(Roll()), rifle->CameraShakeForce, 0.05f) << "rolled fully at half the shot time";
  const float yawBefore = camera->transform->EulerAngles().y;
  Events::PlayerFire.Call();  // mid-shake
  EXPECT_NE(camera->transform->EulerAngles().y, yawBefore) << "the second shot kicks the heading";
  // One frame past 0.2 s since the first shot. A shake restarted by the second shot would still be
  // rolling here.
  RunFor(0.1 + 1.0 / 60);
  EXPECT_NEAR(Roll(), 0, 0.01f) << "the first shake ended on time: the second never started";
  EXPECT_FALSE(camera->ContainsSequence(TPSCamera::FireShakeSequenceID));
  // Climbing lowers the pitch value, so the start minus the present gives the rise. Two shots must
  // add up to between twice the smallest and twice the largest deviation.
  const float climbed = pitch0 - camera->PlayerState()->pivotCurrentLocalRotation.x;
  EXPECT_GE(climbed, 2 * rifle->MinDeviationAlongY - 1e-4f);
  EXPECT_LE(climbed, 2 * rifle->MaxDeviationAlongY + 1e-4f);
}

TEST_F(TPSCameraTest, ShakeDirectionSplitsTheHundredDraws51To49) {
  int negative = 0, positive = 0;
  // Goes through each draw from 0 to 99 once, so the split is counted exactly and not sampled.
  for (int draw = 0; draw < 100; ++draw) (TPSCamera::ShakeRoll(draw, 3) < 0 ? negative : positive)++;
  EXPECT_EQ(negative, 51);
  EXPECT_EQ(positive, 49);
}

TEST_F(TPSCameraTest, FiringWhileDeadShakesWithoutKick) {
  Spawn();
  Rifle(0.2f);
  Events::PlayerDied.Call();
  // Noted after the death and compared exactly afterwards: the shake may run, but heading and
  // pitch must not change at all.
  const float yaw = camera->transform->EulerAngles().y;
  const float pitch = camera->PlayerState()->pivotCurrentLocalRotation.x;
  Events::PlayerFire.Call();
  EXPECT_TRUE(camera->ContainsSequence(TPSCamera::FireShakeSequenceID));
  EXPECT_EQ(camera->transform->EulerAngles().y, yaw);
  EXPECT_EQ(camera->PlayerState()->pivotCurrentLocalRotation.x, pitch);
}

TEST_F(TPSCameraTest, ValidateClampsTheLimits) {
  rt->BeginBatch();
  content::ShooterPlayer built = content::BuildShooterPlayer({}, 0);
  Brassfire::PlayerCameraSettings& s = built.camera->playerCameraSettings;
  // Four values out of range, each with its own correction: 0 becomes 1, 120 and 100 both become
  // 90, and the vehicle pitch of 80 becomes 45.
  s.normalFieldOfView = 0;
  s.standMaxAngle = 120;
  s.standMinAngle = 100;
  built.camera->vehicleCameraSettings.normalVehiclePitch = 80;
  built.camera->Validate();
  rt->EndBatch();
  EXPECT_EQ(s.normalFieldOfView, 1);
  EXPECT_EQ(s.standMaxAngle, 90);
  EXPECT_EQ(s.standMinAngle, 90);
  EXPECT_EQ(built.camera->vehicleCameraSettings.normalVehiclePitch, 45);
  // One error line per corrected value, and no others from building the player or ending the
  // batch.
  int errors = 0;
  for (const auto& l : bl::Log::Lines()) errors += l.level == bl::LogLevel::Error;
  EXPECT_EQ(errors, 4);
}

}  // namespace
