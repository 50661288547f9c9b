// What soldiers and zombies do alike, each with its own settings.
//
//   SeesPlayer      the sight line from `eye` to `playerPoint` against
//                   `layers`: true when its first hit is the player, or
//                   the car he drives; `hit` keeps what it struck
//   FallStep        a character mover off the ground falls with the
//                   world's gravity, faster each frame
//   TurnTowards     turns by dt * factor of the way to face `point`
//                   (pitch included, the world's up as reference)
//   HaltAgent       stops a navigation agent where it is
//   SteeringPoint   the next corner of the agent's path; where the body
//                   stands while it has none (stopped, or not yet planned)
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/physics/types.h"

namespace bl {
class CharacterMover;
class NavAgent;
class Transform;
}  // namespace bl

namespace Brassfire {

class PlayerBehaviour;

bool SeesPlayer(const PlayerBehaviour& player, bl::Vector3 eye, bl::Vector3 playerPoint, uint32_t layers,
                bl::RaycastHit& hit);
void FallStep(bl::CharacterMover* mover);
void TurnTowards(bl::Transform& body, bl::Vector3 point, float factor);
void HaltAgent(bl::NavAgent* agent);
bl::Vector3 SteeringPoint(const bl::NavAgent* agent, const bl::Transform& body);

}  // namespace Brassfire
