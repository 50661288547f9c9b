// The chase town's built meshes, each built once and shared by every copy:
// façades, what stands out of them and on the roofs, the paint on the
// roads, street furniture and the cars parked along the kerbs. Sizes in
// metres; y up; a building's footprint is centred on its origin with its
// ground at y = 0.
#pragma once

#include "engine/render/mesh_builder.h"
#include "platform/vehicle/car_models.h"

namespace content {

// In the order of kit::FacadeTexture's styles.
enum class FacadeStyle { Flats, Shops, Offices };

constexpr float kStorey = 3.2f;  // storey height
// The height of a block of `storeys` (clamped to 1..16), to its roof.
float BuildingHeight(int storeys);
// The four walls of a `width` square block, `storeys` high (clamped to
// 1..16): one panel a storey a side, the same for every style: drawn with
// a style's picture (kit::FacadeTexture), tinted by the building's colour.
// Which look of an upper storey each panel shows turns with `variant` (0..2).
const bl::SharedMesh& FacadeMesh(float width, int storeys, int variant = 0);
// What stands out of those walls, in its own colours: awnings and sign
// boards over shops, porches over doors, an office canopy; and on the roof
// a parapet, a roof unit and a water tank.
const bl::SharedMesh& DressingMesh(float width, int storeys, FacadeStyle style, int variant = 0);
// Zebra stripes across a road of `width`, 3 m deep, centred.
const bl::SharedMesh& CrosswalkMesh(float width);
// A lane arrow pointing along +z, 4 m long, lying on the ground.
const bl::SharedMesh& LaneArrowMesh();
// Street furniture, standing on y = 0; the bench's seat faces +z.
const bl::SharedMesh& BenchMesh();
const bl::SharedMesh& BinMesh();
const bl::SharedMesh& HydrantMesh();
// A parked car's trim with its four wheels in one piece, drawn as built;
// its body is bl::CarMeshesOf(shape).body in the paint. Front at +z, the
// ground point under its middle. Its wheels never turn, so they are
// plainer than a driven car's.
const bl::SharedMesh& ParkedCarMesh(bl::CarShape shape);

}  // namespace content
