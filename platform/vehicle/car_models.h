// Car models: the drawn shapes of the cars, built once and shared.
//
// Every shape is two meshes: the body, drawn white so that the material's
// colour paints it, and the trim (glass, bumpers, lamps, grille, livery)
// in its own colours. Wheels are one mesh (tyre, rim and spokes, the axle
// along x) so that a turning wheel shows it turns. Sizes fit the cars'
// colliders: 4.3 m long, the ground point under the middle, front at +z.
#pragma once

#include "engine/render/mesh_builder.h"

namespace bl {

enum class CarShape { Saloon, Hatchback, Van, Taxi, Police };

struct CarMeshes {
  SharedMesh body;  // tinted by the paint
  SharedMesh trim;  // drawn as built
};

const CarMeshes& CarMeshesOf(CarShape shape);
// A car wheel of 0.35 m radius; the bike's is taller and narrower.
const SharedMesh& CarWheelMesh();
const SharedMesh& BikeWheelMesh();

}  // namespace bl
