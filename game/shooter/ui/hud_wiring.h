// One list of channels serves a HUD panel's Subscribe and Unsubscribe, so
// it always takes back exactly what it hooked up.
#pragma once

namespace Brassfire::UI {

template <class Channel, class Handler>
void Hook(bool on, Channel& channel, Handler handler) {
  if (on)
    channel += handler;
  else
    channel -= handler;
}

}  // namespace Brassfire::UI
