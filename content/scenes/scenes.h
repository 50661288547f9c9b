// One builder per scene.
#pragma once

#include "engine/core/scene.h"

namespace content {

// The startup and shooter menu builders leave their scene parameter unused: they create their
// objects through the kit and GameObject::Create, so call them while that scene is being built.
void BuildInit(bl::Scene& scene);
void BuildSP0(bl::Scene& scene);
void BuildSP1(bl::Scene& scene);
void BuildPP(bl::Scene& scene);
void BuildMain(bl::Scene& scene);
void BuildModesSelection(bl::Scene& scene);
void BuildGamePlay(bl::Scene& scene);
void BuildGamePlayParking(bl::Scene& scene);
void BuildRange1(bl::Scene& scene);
void BuildShooterMenu(bl::Scene& scene);
void BuildRange2(bl::Scene& scene);

}  // namespace content
