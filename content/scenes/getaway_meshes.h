// The criminals' cars, one shape a level, each told apart from the
// traffic and from each other at a glance from behind the police car: a
// saloon with a rear wing, a pickup with a tarpaulined load, a tall 4x4
// with a spare wheel on its back door, a low sports coupe. Built once and
// shared, as car_models.h builds the traffic: a body drawn white (the paint
// tints it) and its trim in its own colours, sized for the same wheels
// (0.35 m, at x = +-0.8, z = +-1.35), front at +z, ground point under the middle.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "platform/vehicle/car_models.h"

namespace content {

enum class GetawayShape { WingedSaloon, Pickup, FourByFour, Coupe };

const bl::CarMeshes& GetawayMeshesOf(GetawayShape shape);
// The drawn car only, as bl::BuildCarModel: "Body" in the paint, "Trim" as built.
bl::GameObject* BuildGetawayModel(bl::GameObject* parent, const std::string& name, bl::Color paint, GetawayShape shape);

}  // namespace content
