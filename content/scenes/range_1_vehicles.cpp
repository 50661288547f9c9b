// "Range_1"'s cars: a sedan parked behind the officer on the lane along the
// front fence, and a pick-up between the low cover and the container. The
// lane (over the terrain patch), the left fence, the back lane before the
// targets and the way down between two cover blocks make a lap of about
// 150 m, clear of the weapon boards and of his walk to the patch.
#include "content/scenes/range_1_vehicles.h"

#include "content/rigs/drivable_cars.h"
#include "engine/core/game_object.h"

namespace content {

void BuildRange1Vehicles() {
  bl::GameObject* cars = bl::GameObject::Create("Vehicles");
  BuildDrivableCar(cars, "Sedan", DrivableCarKind::Sedan, {26, 0, -2.5f}, 270, bl::Color::Hex(0xa8322d));
  BuildDrivableCar(cars, "Pickup", DrivableCarKind::Pickup, {-6, 0, 13}, 90, bl::Color::Hex(0x3d6b4f));
}

}  // namespace content
