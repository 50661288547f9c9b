// The chase town's built meshes, each built once and shared by every copy:
// façades with windows, doors and shop fronts, the roof furniture, and the
// paint on the roads. Sizes in metres; y up; a building's footprint is
// centred on its origin with its ground at y = 0.
#pragma once

#include "engine/render/mesh_builder.h"

namespace content {

enum class FacadeStyle { Flats, Shops, Offices };

// Windows on all four sides of a `width` square block, `storeys` high
// (clamped to 1..16), over a ground floor of doors or shop fronts.
const bl::SharedMesh& FacadeMesh(float width, int storeys, FacadeStyle style);
// Parapet, a roof unit and a water tank, for the top of a `width` block.
const bl::SharedMesh& RoofMesh(float width);
// Zebra stripes across a road of `width`, 3 m deep, centred.
const bl::SharedMesh& CrosswalkMesh(float width);
// A lane arrow pointing along +z, 4 m long, lying on the ground.
const bl::SharedMesh& LaneArrowMesh();
// Street furniture, standing on y = 0; the bench's seat faces +z.
const bl::SharedMesh& BenchMesh();
const bl::SharedMesh& BinMesh();
const bl::SharedMesh& HydrantMesh();

}  // namespace content
