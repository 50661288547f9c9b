// "Range_1"'s cars: a sedan parked behind the officer's left shoulder on
// the lane along the front fence (z = 4, which the terrain patch and the
// grenade walk keep clear of), and a pick-up between the low cover and the
// container. The lane, the left fence, the back lane before the targets and
// the way down between two cover blocks make a lap of about 130 m, clear of
// the weapon boards.
#include "content/scenes/range_1_vehicles.h"

#include "content/rigs/drivable_cars.h"
#include "engine/core/game_object.h"

namespace content {

void BuildRange1Vehicles() {
  bl::GameObject* cars = bl::GameObject::Create("Vehicles");
  BuildDrivableCar(cars, "Sedan", DrivableCarKind::Sedan, {21, 0, 4.2f}, 270, bl::Color::Hex(0xa8322d));
  BuildDrivableCar(cars, "Pickup", DrivableCarKind::Pickup, {-6, 0, 13}, 90, bl::Color::Hex(0x3d6b4f));
}

}  // namespace content
