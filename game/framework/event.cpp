/*
 * Holds the non-template half of the channels: turning scene objects into trace values, writing
 * the raise record and logging duplicates.
 */
#include "game/framework/event.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Korvel {

namespace detail {
bl::TraceScalar BusArg(const bl::GameObject* o) { return o ? bl::TraceScalar(o->Path()) : nullptr; }
// Goes through the object overload, so a null component and a component without an object both
// trace as null.
bl::TraceScalar BusArg(const bl::Component* c) { return BusArg(c ? c->gameObject : nullptr); }
void TraceRaise(const std::string& channel, std::vector<bl::TraceScalar> args) {
  if (args.empty())
    bl::Trace::Emit("bus", {{"name", channel}});
  else
    bl::Trace::Emit("bus", {{"name", channel}, {"args", std::move(args)}});
}
}  // namespace detail

void IEvent::ThrowSubscribeException() const { bl::Log::Error("Event duplicate subscription detected: " + name); }

}  // namespace Korvel
