// The officer finds a parked car, gets in, drives it and gets out; the
// wheels take the input by drive type; the motor's pitch follows the
// speed; a car explodes once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/rigs/player_grenade.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/shooter/player/player_grenade.h"
#include "tests/game/shooter/vehicles/vehicle_fixture.h"

namespace {

using bl::GameObject;
using bl::Vector3;
using Brassfire::DriveType;
using Brassfire::InputController;
using Brassfire::Vehicle;
using Korvel::Events;

using PlayerVehicleAbilityTest = bltest::VehicleTest;

// The limit is inclusive: 3.0 counts, 3.1 does not. Each row looks three times but the counters
// move only when the state changes, so the second row raises one detection and the third none.
TEST_F(PlayerVehicleAbilityTest, ACarInViewIsDetectedWithinThreeUnitsOnceNotEveryFrame) {
  SpawnWithCar({4, 0, 0});
  // Both are roots, so these are their exact world positions.
  car->transform->SetPosition({0, 0.5f, 0});
  struct Row {
    float distance;
    bool detected;
    int detects, undetects;  // raised so far
  } rows[] = {{3.1f, false, 0, 0}, {3.0f, true, 1, 0}, {2.0f, true, 1, 0}, {3.1f, false, 1, 1}, {3.0f, true, 2, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE("at " + std::to_string(r.distance));
    // Same height and z as the car, so x alone is the distance. No frame runs in the loop, so
    // neither body drifts off its place.
    player->transform->SetPosition({r.distance, 0.5f, 0});
    for (int frame = 0; frame < 3; ++frame) LookAt(car->gameObject);
    EXPECT_EQ(ability->IsCarDetected(), r.detected);
    EXPECT_EQ(Raised("PlayerDetectVehicle"), r.detects);
    EXPECT_EQ(Raised("PlayerUndetectVehicle"), r.undetects);
  }
}

// Each refusal is checked on its own from 1.8 units away, well within reach, so distance is never
// the reason.
TEST_F(PlayerVehicleAbilityTest, APartOfTheCarCountsButNotSceneryABurntCarOrADeadOfficer) {
  SpawnWithCar({-1.8f, 0, 0});
  GameObject* wheel = car->transform->Find("Wheel_FL")->gameObject;
  LookAt(wheel);
  EXPECT_TRUE(ability->IsCarDetected()) << "a wheel is part of the car";
  player->IsAlive = false;
  LookAt(wheel);
  EXPECT_FALSE(ability->IsCarDetected()) << "dead";
  player->IsAlive = true;
  LookAt(GameObject::Find("Floor"));
  EXPECT_FALSE(ability->IsCarDetected());
  LookAt(nullptr);
  EXPECT_FALSE(ability->IsCarDetected());
  // Looks at the wheel again, which counted while the car was whole; only the explosion has
  // changed. With nothing detected, the use request must leave him on foot.
  hp->Explode();
  LookAt(wheel);
  EXPECT_FALSE(ability->IsCarDetected()) << "the wheel has no VehicleHP, the car it belongs to has";
  Events::UseVehicleRequested.Call();
  EXPECT_FALSE(ability->IsDriving());
}

TEST_F(PlayerVehicleAbilityTest, GettingInSeatsHimOutOfCollisionsAndGettingOutStandsHimBesideTheCar) {
  SpawnWithCar({-2.0f, 0, 0}, true);
  RunFor(1.5);  // the car settles on its wheels, the pistol is drawn
  bl::CharacterMover* capsule = player->Controller();
  GameObject* skin = player->transform->Find("Skin")->gameObject;
  GameObject* pistol = player->CurrentWeaponBehaviour()->gameObject;
  ASSERT_TRUE(pistol->ActiveSelf());
  // Aiming is switched on first so that its end can be seen after he gets in.
  player->ActivateAiming();
  GetIn();
  EXPECT_FALSE(player->IsAiming) << "getting in ends aiming";
  EXPECT_FALSE(pistol->ActiveSelf()) << "the pistol put away";
  EXPECT_TRUE(ability->IsDriving());
  EXPECT_TRUE(car->IsPlayerIn);
  EXPECT_TRUE(player->IsDrivingVehicle);
  EXPECT_EQ(player->DrivingVehicle, car);
  EXPECT_FALSE(skin->ActiveSelf());
  EXPECT_FALSE(capsule->detectCollisions);
  EXPECT_TRUE(player->GetAnimator()->GetBool("InVehicle"));
  EXPECT_EQ(camera->CurrentState(), camera->VehicleState());
  // Noted after he sits down; half a second of physics follows, in which a colliding capsule
  // inside the body would shift the car.
  const Vector3 parked = car->transform->Position();
  RunFor(0.5);
  EXPECT_LT(Vector3::Distance(Feet(), car->playerSit->transform.Position()), 1e-4f) << "kept on the seat";
  EXPECT_LT(Vector3::Distance(car->transform->Position(), parked), 0.01f) << "the seated capsule does not push the car";

  Events::UseVehicleRequested.Call();
  const Vector3 stand = car->playerStand->transform.Position();
  // He is put 1.5 above the stand point, not on it, which is why he has to fall before he is
  // grounded again.
  EXPECT_LT(Vector3::Distance(Feet(), stand + Vector3{0, 1.5f, 0}), 1e-4f);
  EXPECT_NEAR(player->transform->EulerAngles().x, 0, 1e-3f) << "turned about the vertical axis only";
  EXPECT_FALSE(ability->IsDriving());
  EXPECT_FALSE(player->IsDrivingVehicle);
  EXPECT_EQ(player->DrivingVehicle, nullptr);
  EXPECT_TRUE(skin->ActiveSelf());
  EXPECT_TRUE(pistol->ActiveSelf());
  EXPECT_FALSE(player->GetAnimator()->GetBool("InVehicle"));
  EXPECT_EQ(camera->CurrentState(), camera->PlayerState());
  // Collisions do not return in the call that gets him out: they are still off 0.03 s later and on
  // by 0.06 s.
  EXPECT_FALSE(capsule->detectCollisions);
  RunFor(0.03);
  EXPECT_FALSE(capsule->detectCollisions) << "one physics step later";
  RunFor(0.03);
  EXPECT_TRUE(capsule->detectCollisions) << "two physics steps later";
  RunFor(1.5);
  EXPECT_TRUE(player->IsGrounded) << "he drops to the ground";
}

// Getting out leaves the capsule's return pending, and he is back in before it happens. The wait
// of 0.2 s is well past the 0.06 s it takes, so a return that was not called off would show.
TEST_F(PlayerVehicleAbilityTest, BackInTheCarBeforeTheCapsuleReturnsItStaysOut) {
  SpawnWithCar({-2.0f, 0, 0});
  GetIn();
  Events::UseVehicleRequested.Call();
  GetIn();
  RunFor(0.2);
  EXPECT_TRUE(ability->IsDriving());
  EXPECT_FALSE(player->Controller()->detectCollisions);
}

using WheelDriveTest = bltest::VehicleTest;

// Torque goes to the wheels the drive type names, 500 on each at full input, while steering stays
// with the front ones: -0.5 gives -15 degrees whatever the type.
TEST_F(WheelDriveTest, DriveTypesPutTheMotorOnTheirWheelsAndTheHandBrakeHoldsTheRearOnly) {
  struct Row {
    DriveType type;
    float front, rear;  // motor torque at full forward input
  } rows[] = {{DriveType::RearWheelDrive, 0, 500}, {DriveType::FrontWheelDrive, 500, 0}, {DriveType::AllWheelDrive, 500, 500}};
  SpawnWithCar({-3, 0, 0});
  // Called on the car directly, so the officer stays outside; the wheels take input because the
  // car counts as occupied.
  car->PlayerGetIn();
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.type));
    drive->driveType = r.type;
    // Clears what the row before left: the rear wheels got 500 in the first row and must read 0 in
    // the second.
    for (bl::WheelCollider* w : drive->m_Wheels) w->motorTorque = 0;
    InputController::VerticalMovement = 1;
    InputController::HorizontalMovement = -0.5f;
    Step();
    ASSERT_EQ(drive->m_Wheels.size(), 4u);
    for (bl::WheelCollider* w : drive->m_Wheels) {
      // A wheel with positive z is a front wheel; the expected torque, steering and brake are
      // picked by this.
      bool front = drive->WheelZ(*w) > 0;
      EXPECT_EQ(w->motorTorque, front ? r.front : r.rear) << w->gameObject->name;
      EXPECT_EQ(w->steerAngle, front ? -15 : 0) << w->gameObject->name;
    }
  }
  InputController::VerticalMovement = 0;
  // The hand brake puts 30000 on the rear wheels and leaves the front at 0. Letting go must bring
  // the rear back to 0 on the next frame.
  InputController::IsBrakePressed = true;
  Step();
  for (bl::WheelCollider* w : drive->m_Wheels) EXPECT_EQ(w->brakeTorque, drive->WheelZ(*w) > 0 ? 0 : 30000) << w->gameObject->name;
  InputController::IsBrakePressed = false;
  Step();
  for (bl::WheelCollider* w : drive->m_Wheels) EXPECT_EQ(w->brakeTorque, 0) << w->gameObject->name;
}

// Input is held throughout, yet an empty car must show neither torque nor brake.
TEST_F(WheelDriveTest, NobodyInTheCarNoInputReachesTheWheelsAndGettingOutBrakesThemAll) {
  SpawnWithCar({-3, 0, 0});
  InputController::VerticalMovement = 1;
  InputController::IsBrakePressed = true;
  Step();
  for (bl::WheelCollider* w : drive->m_Wheels) {
    EXPECT_EQ(w->motorTorque, 0);
    EXPECT_EQ(w->brakeTorque, 0) << "free wheels before anyone got in";
  }
  car->PlayerGetIn();
  // No frame runs between getting in, getting out and the check, so the brake comes from the call
  // itself. It holds the front wheels too, unlike the hand brake.
  car->PlayerGetOut();
  for (bl::WheelCollider* w : drive->m_Wheels) EXPECT_EQ(w->brakeTorque, 30000);
}

// Each collider's object has exactly one child, and that child carries the mesh. A second child
// under a wheel would fail this.
TEST_F(WheelDriveTest, EachWheelCarriesItsDrawnWheel) {
  SpawnWithCar({-3, 0, 0});
  for (bl::WheelCollider* w : drive->m_Wheels) {
    ASSERT_EQ(w->transform->Children().size(), 1u) << w->gameObject->name;
    EXPECT_NE(w->transform->Children()[0]->gameObject->GetComponent<bl::MeshRenderer>(), nullptr);
  }
}

using VehicleTest = bltest::VehicleTest;

// Pitch is 1 + speed / 20, held at 2: 10 gives 1.5, and 35 would give 2.75 but stays at 2.
TEST_F(VehicleTest, MotorPitchRunsFromOneStandingToTwoFromTwentyMetresASecond) {
  struct Row {
    float speed, pitch;
  } rows[] = {{0, 1}, {10, 1.5f}, {20, 2}, {35, 2}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(Vehicle::MotorPitch(r.speed), r.pitch) << r.speed;

  SpawnWithCar({-2, 0, 0});
  GetIn();
  InputController::VerticalMovement = 1;
  RunFor(3);
  // Above 3 the pitch must have passed 1.15, so a sound left at its standing pitch fails the next
  // check.
  EXPECT_GT(car->Speed(), 3);
  // The tolerance of 0.02 in pitch is 0.4 in speed, room for a pitch set from a slightly earlier
  // speed.
  EXPECT_NEAR(car->idleSound->pitch, Vehicle::MotorPitch(car->Speed()), 0.02f) << "follows the body's speed";
  EXPECT_TRUE(car->idleSound->IsPlaying());
}

// Resuming depends on whether someone sits in the car: the same pair of pause and resume events
// brings the sound back the first time and leaves it silent once he is out.
TEST_F(VehicleTest, PauseSilencesTheMotorAndResumeStartsItOnlyWithSomeoneIn) {
  SpawnWithCar({-2, 0, 0});
  GetIn();
  EXPECT_TRUE(car->idleSound->IsPlaying());
  Events::GamePaused.Call();
  EXPECT_FALSE(car->idleSound->IsPlaying());
  Events::GameResumed.Call();
  EXPECT_TRUE(car->idleSound->IsPlaying());
  // The same request that got him in gets him out while he drives.
  Events::UseVehicleRequested.Call();
  EXPECT_FALSE(car->idleSound->IsPlaying()) << "getting out stops it";
  Events::GamePaused.Call();
  Events::GameResumed.Call();
  EXPECT_FALSE(car->idleSound->IsPlaying());
  GetIn();
  // Sent with him still in the seat, so the silence comes from the game's end and not from getting
  // out.
  Events::GameFinished.Call();
  EXPECT_FALSE(car->idleSound->IsPlaying());
}

class VehicleHPTest : public bltest::VehicleTest {
 protected:
  // The car's own "explode" trace lines.
  static int Explosions() {
    // Counts captured trace lines that hold both marks, so other vehicle lines, such as getting
    // in, add nothing.
    int n = 0;
    for (const auto& line : bl::Trace::Captured())
      n += line.find("\"ev\":\"vehicle\"") != std::string::npos && line.find("\"on\":\"explode\"") != std::string::npos;
    return n;
  }
  // A grenade going off at `at`.
  static void Blast(Vector3 at) {
    GameObject* g = GameObject::Spawn(content::PlayerGrenadeTemplate(), at, bl::Quaternion::Identity());
    // Kinematic, so neither gravity nor the blast moves the grenade; Explode is then called
    // directly instead of waiting for it to go off.
    g->GetComponent<bl::Rigidbody>()->isKinematic = true;
    g->GetComponent<Brassfire::PlayerGrenade>()->Explode();
  }
};

// Brakes, particles, sound and burnt look are checked straight after the call, before a frame
// runs, so they have to be set by Explode itself.
TEST_F(VehicleHPTest, ACarExplodesOnceBrakedBurntAndWhereItStood) {
  SpawnWithCar({-3, 0, 0});
  RunFor(0.5);
  const Vector3 parked = car->transform->Position();
  hp->Explode();
  EXPECT_TRUE(hp->WasExplode);
  for (bl::WheelCollider* w : drive->m_Wheels) EXPECT_EQ(w->brakeTorque, 30000);
  EXPECT_TRUE(hp->explosionParticle->IsPlaying());
  EXPECT_TRUE(hp->explosionSound->IsPlaying());
  EXPECT_TRUE(hp->burntLook->ActiveInHierarchy());
  EXPECT_EQ(hp->burntParts.at(0)->GetMaterial().color, hp->burntColor);
  // Stopped by hand so that a second explosion would be heard starting it again.
  hp->explosionSound->Stop();
  hp->Explode();
  EXPECT_FALSE(hp->explosionSound->IsPlaying()) << "a second blast does nothing";
  EXPECT_EQ(Explosions(), 1);
  RunFor(2);
  EXPECT_LT(Vector3::Distance(car->transform->Position(), parked), 0.05f) << "the car stays";
  EXPECT_TRUE(car->gameObject->ActiveInHierarchy());
}

TEST_F(VehicleHPTest, AGrenadeBesideTheCarExplodesItOnceAndShovesItsBody) {
  // The officer stands 20 units off so that the blast meant for the car does not reach him.
  SpawnWithCar({-20, 0, 0});
  RunFor(0.5);
  // The blast is on the car's -x side, so the push has to show as positive x velocity.
  Blast(car->transform->Position() + Vector3{-2.5f, -0.4f, 0});
  EXPECT_TRUE(hp->WasExplode);
  RunFor(0.02);
  // 1000 N from 2.5 m for one step on 1.2 t: a nudge, but away from the blast.
  EXPECT_GT(car->Body()->Velocity().x, 0.01f) << "the blast pushes the body";
  EXPECT_TRUE(player->IsAlive) << "far from it";
  RunFor(1);
  // Set off on the other side and just as near, so only the earlier explosion can keep the count
  // at 1.
  Blast(car->transform->Position() + Vector3{2.5f, -0.4f, 0});
  EXPECT_EQ(Explosions(), 1) << "a second grenade does nothing to it";
}

}  // namespace
