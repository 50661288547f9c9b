#include "game/framework/event.h"

#include "engine/core/log.h"

namespace Korvel {

void IEvent::ThrowSubscribeException() const { bl::Log::Error("Event duplicate subscription detected: " + name); }

}  // namespace Korvel
