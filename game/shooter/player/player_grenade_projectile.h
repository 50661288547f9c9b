// PlayerGrenadeProjectile: the throw's arc, drawn while a grenade is held.
//
// From PlayerStartGrenadeThrow until PlayerFinishGreandeThrow, every frame
// once the body is posed and the camera turned: from the player's grenade
// position, with his throw velocity, the line shows
// CalculateGrenadePositions. Afterwards the line has no points.
//
// CalculateGrenadePositions(start, velocity):
//   1. points = [start], t = 0.06;
//   2. p(t) = start + velocity t + (0, gravity.y t^2 / 2, 0);
//   3. a line cast from the last point to p(t) against the player's shooting
//      layers: a hit ends the arc at the hit point; else p(t) is added and
//      t grows by 0.06;
//   4. a throw that meets nothing ends after 5 s of flight.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bl {
class LineRenderer;
}

namespace Brassfire {

class PlayerGrenadeProjectile : public bl::Component {
 public:
  static constexpr float timeStep = 0.06f;
  static constexpr float kMaxFlightTime = 5;

  bl::LineRenderer* lineRenderer = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void OnAfterFrame() override;

  void OnPlayerStartGrenadeThrow();
  void OnPlayerFinishGreandeThrow();

  static std::vector<bl::Vector3> CalculateGrenadePositions(bl::Vector3 startPoint, bl::Vector3 velocity,
                                                            uint32_t layers);

 private:
  bool previewing_ = false;
};

}  // namespace Brassfire
