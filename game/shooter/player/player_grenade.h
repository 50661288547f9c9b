// PlayerGrenade: the officer's grenade, with its countdown on the grenade.
//
// Each frame the text (if set) shows the whole seconds left, rounded up, as
// two digits and "s" ("05s" just after it is taken, "01s" in the last
// second) and the radial image (if set) fills by the fuse left.
//
// Its blast, for each collider in reach, the first that applies to the
// collider's object: a soldier is hit, a car explodes, the player is hit (he
// dies within 2 units), a zombie is hit.
#pragma once

#include <string>

#include "game/shooter/player/abstract_grenade.h"

namespace bl {
class Image;
class Text;
}  // namespace bl

namespace Brassfire {

class PlayerGrenade : public AbstractGrenade {
 public:
  bl::Image* fillImage = nullptr;
  bl::Text* infoText = nullptr;

  void OnFrame() override;

  // "05s" for 4.2 seconds left.
  static std::string CountdownText(float secondsLeft);

 protected:
  void AbstractImpact(const std::vector<bl::Collider*>& nearbyColliders) override;
};

}  // namespace Brassfire
