/*
 * Switches the player character between walking and driving. On foot, each frame compares what
 * UsableVehicle finds with the remembered detection state and raises an event on a change; in a
 * car, each frame copies the seat's pose instead. The use request picks getting in or out from the
 * same two flags. Both switches update the car, the skin and the player before raising their
 * event, so listeners see the finished state.
 */
#include "game/shooter/vehicles/player_vehicle_ability.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/framework/events.h"
#include "game/shooter/player/player_behaviour.h"
#include "game/shooter/vehicles/vehicle.h"
#include "game/shooter/vehicles/vehicle_hp.h"

namespace Brassfire {

using bl::Vector3;
using Korvel::Bind;
using Korvel::Events;

void PlayerVehicleAbility::OnCreate() {
  Events::UseVehicleRequested += Bind<&PlayerVehicleAbility::OnUseVehicleRequested>(this);
}

void PlayerVehicleAbility::OnDestroy() {
  Events::UseVehicleRequested -= Bind<&PlayerVehicleAbility::OnUseVehicleRequested>(this);
}

void PlayerVehicleAbility::OnFrame() {
  if (!_isDriving) {
    CheckVehicleDetection();
    return;
  }
  // A car without a seat leaves him where he is, still driving.
  if (!currentVechicleBehaviour || !currentVechicleBehaviour->playerSit) return;
  const bl::Transform& sit = currentVechicleBehaviour->playerSit->transform;
  transform->SetPositionAndRotation(sit.Position(), sit.Rotation());
}

// The exploded check looks at the car's own VehicleHP, whichever of its
// parts is in view, so a burnt car cannot be entered through a wheel or a
// door that carries none. A dead officer gets into nothing.
Vehicle* PlayerVehicleAbility::UsableVehicle() const {
  PlayerBehaviour* player = GetComponent<PlayerBehaviour>();
  bl::GameObject* hit = player && player->IsAlive ? player->FireHitObject : nullptr;
  if (!hit) return nullptr;
  auto* car = hit->GetComponentInParent<Vehicle>();
  if (!car) return nullptr;
  // Measured to the object in view, not to the car's origin: a door 2.5 away passes even if the
  // origin is 4 away.
  if (Vector3::Distance(transform->Position(), hit->transform.Position()) > minVehicleDistance) return nullptr;
  auto* hp = car->GetComponent<VehicleHP>();
  // A car without a VehicleHP counts as not exploded.
  if (hp && hp->WasExplode) return nullptr;
  return car;
}

void PlayerVehicleAbility::CheckVehicleDetection() {
  // The flag changes along with each event, so ten frames of looking at one car raise a single
  // detection. This does not run while driving, so the flag then keeps its last value.
  bool near = UsableVehicle() != nullptr;
  if (near && !_isCarDetected) {
    _isCarDetected = true;
    Events::PlayerDetectVehicle.Call();
  } else if (!near && _isCarDetected) {
    _isCarDetected = false;
    Events::PlayerUndetectVehicle.Call();
  }
}

void PlayerVehicleAbility::OnUseVehicleRequested() {
  if (_isDriving)
    GetOutVehicle();
  else if (_isCarDetected)
    GetInVehicle();
}

void PlayerVehicleAbility::GetInVehicle() {
  // The view may have left the car since this frame's detection ran.
  Vehicle* car = UsableVehicle();
  // Giving up here leaves all state untouched, and the next frame's detection corrects the flag.
  if (!car) return;
  currentVechicleBehaviour = car;
  _isDriving = true;
  car->PlayerGetIn();
  if (hideSkinWhileDriving && skin) skin->SetActive(false);
  if (PlayerBehaviour* player = GetComponent<PlayerBehaviour>()) {
    player->IsDrivingVehicle = true;
    player->DrivingVehicle = car;
  }
  Events::PlayerGetInVehicle.Call();
}

void PlayerVehicleAbility::GetOutVehicle() {
  // A local copy, because the member is cleared before the final event while the stand point is
  // still needed.
  Vehicle* car = currentVechicleBehaviour;
  if (car) car->PlayerGetOut();
  _isDriving = false;
  if (car && car->playerStand) {
    const bl::Transform& stand = car->playerStand->transform;
    // Only the yaw is taken, so he stands upright beside a tilted car. A stand point at height 0.4
    // puts him at 1.9.
    transform->SetPositionAndRotation(stand.Position() + Vector3::Up() * GetOutHeight,
                                      bl::Quaternion::Euler(0, stand.EulerAngles().y, 0));
  }
  if (hideSkinWhileDriving && skin) skin->SetActive(true);
  if (PlayerBehaviour* player = GetComponent<PlayerBehaviour>()) {
    player->IsDrivingVehicle = false;
    player->DrivingVehicle = nullptr;
  }
  currentVechicleBehaviour = nullptr;
  Events::PlayerGetOutVehicle.Call();
}

}  // namespace Brassfire
