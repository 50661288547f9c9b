// The enemy a hit zone belongs to: the one on the zone's object or its
// nearest parent. A zone with none is a scene error, logged once per zone
// ("<zone>: a hit zone with no <kind> above it; its hits are dropped.").
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Brassfire {

template <class Enemy>
Enemy* HitZoneOwner(const bl::Component& zone, bool& reported, const char* kind) {
  Enemy* owner = zone.gameObject->GetComponentInParent<Enemy>(true);
  if (!owner && !reported) {
    reported = true;
    bl::Log::Error(zone.Describe() + ": a hit zone with no " + kind + " above it; its hits are dropped.");
  }
  return owner;
}

}  // namespace Brassfire
