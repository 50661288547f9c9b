// "Range_1"'s drivable cars, under their own root "Vehicles" (apart from
// the scenery).
#pragma once

namespace content {

void BuildRange1Vehicles();

}  // namespace content
