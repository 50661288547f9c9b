// People of the chase scene as built meshes, built once and shared: the
// officer in uniform and cap, standing, 1.85 m tall, feet at y = 0, facing +z.
#pragma once

#include "engine/render/mesh_builder.h"

namespace content {

const bl::SharedMesh& OfficerMesh();

}  // namespace content
