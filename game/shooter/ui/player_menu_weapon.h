// PlayerMenuWeapon: the officer starts a range with the weapon shown last in
// the shooter menu. On the player's object; before his first frame it takes
// the stored tag and, if one of his slots carries a weapon of that tag that
// is not already in hand, sets that slot in hand. No tag stored, or none of
// his weapons carrying it, leaves his starting weapon as it is.
#pragma once

#include "engine/core/component.h"

namespace Brassfire {

class PlayerMenuWeapon : public bl::Component {
 public:
  void OnStart() override;
};

}  // namespace Brassfire
