// One builder per scene.
#pragma once

#include "engine/core/scene.h"

namespace content {

void BuildInit(bl::Scene& scene);

}  // namespace content
