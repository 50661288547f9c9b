/*
 * Expands the channel list to define each static channel and to fill the array of base pointers
 * that ResetAll walks.
 */
#include "game/framework/events.h"

namespace Korvel {

// #channel supplies the runtime name: PlayerDied becomes Event<> Events::PlayerDied{"PlayerDied"}.
#define KORVEL_DEFINE_CHANNEL(channel, ...) Event<__VA_ARGS__> Events::channel{#channel};
KORVEL_EVENT_CHANNELS(KORVEL_DEFINE_CHANNEL)
#undef KORVEL_DEFINE_CHANNEL

const std::array<IEvent*, Events::kChannelCount>& Events::All() {
#define KORVEL_LIST_CHANNEL(channel, ...) &Events::channel,
  static const std::array<IEvent*, kChannelCount> all{KORVEL_EVENT_CHANNELS(KORVEL_LIST_CHANNEL)};
#undef KORVEL_LIST_CHANNEL
  return all;
}

void Events::ResetAll() {
  for (IEvent* e : All()) e->ClearSubscribers();
}

}  // namespace Korvel
