// Events: the registry of every channel of the shooter layer.
//
// Each channel is a static `Event<...>` whose `name` is its registry name.
// Channels live for the whole run; a scene change removes no subscription,
// so every subscriber removes its own when it goes away.
//
//   Events::PlayerDied += Bind<&GameManager::OnPlayerDied>(this);   // when created
//   Events::PlayerDied -= Bind<&GameManager::OnPlayerDied>(this);   // when destroyed
//   Events::PlayerDied.Call();
//   Events::SwapWeaponRequested.Call(2);    // handlers: void OnSwapWeaponRequested(int)
#pragma once

#include <array>

#include "game/framework/event.h"

namespace Brassfire {
// Payload of EnemyCreated and EnemyKilled. The channels carry this class and the three below by
// pointer, so declarations are enough here and the header stays free of gameplay includes. Code
// that looks inside a payload includes the class itself. A bound method's parameter types must
// match the list exactly: a handler of EnemyKilled takes a Brassfire::EnemyBehaviour*.
class EnemyBehaviour;
// Payload of PlayerZombieHit, ZombieCreated and ZobmieKilled. ZombieHeadshot, like EnemyHeadshot,
// carries nothing, so its handlers cannot learn from the call which one was hit.
class ZombieBehaviour;
// Payload of PlayerPickedUpWeapon and PlayerDropWeapon. SwapWeaponRequested and
// DropWeaponRequested pass an int instead, and PlayerChangedWeapon passes nothing.
class PlayerWeapon;
// Payload of PlayerBulletHit. A channel with a single pointer payload can also be raised with
// nullptr, so a handler that may receive that checks the pointer first.
class EnemyBullet;
}  // namespace Brassfire

// X(name, payload...) for every channel; Events::All() lists them in this order.
#define KORVEL_EVENT_CHANNELS(X)                                  \
  X(ApplicationPaused)                                            \
  X(ApplicationResumed)                                           \
  X(SceneLoaded)                                                  \
  X(EnemyCreated, Brassfire::EnemyBehaviour*)                     \
  X(EnemyKilled, Brassfire::EnemyBehaviour*)                      \
  X(EnemyHeadshot)                                                \
  X(GamePaused)                                                   \
  X(GameResumed)                                                  \
  X(GameFinished)                                                 \
  X(GameReplay)                                                   \
  X(GameLoadHomeScene)                                            \
  X(SceneUnload)                                                  \
  X(JumpRequested)                                                \
  X(CrouchRequested)                                              \
  X(FireRequested)                                                \
  X(ReloadRequested)                                              \
  X(AimActivateRequested)                                         \
  X(WeaponChooseStartRequest)                                     \
  X(WeaponChooseFinishRequest)                                    \
  X(SwapWeaponRequested, int)                                     \
  X(DropWeaponRequested, int)                                     \
  X(UseVehicleRequested)                                          \
  X(GrenadeStartThrowRequest)                                     \
  X(GrenadeFinishThrowRequest)                                    \
  X(GamePauseRequested)                                           \
  X(GameResumeRequested)                                          \
  X(GameReplayRequested)                                          \
  X(GameLoadHomeSceneRequested)                                   \
  X(RequestMenu)                                                  \
  X(RequestMenuSettings)                                          \
  X(RequestMenuWeapon)                                            \
  X(RequestMenuLocation)                                          \
  X(RequestMenuDownloading, int)                                  \
  X(MenuClickSound)                                               \
  X(PlayerAimActivated)                                           \
  X(PlayerAimDeactivated)                                         \
  X(PlayerStartGrenadeThrow)                                      \
  X(PlayerFinishGreandeThrow)                                     \
  X(PlayerPickedUpWeapon, Brassfire::PlayerWeapon*)               \
  X(PlayerDropWeapon, Brassfire::PlayerWeapon*)                   \
  X(PlayerHideWeapon)                                             \
  X(PlayerShowWeapon)                                             \
  X(PlayerChangedWeapon)                                          \
  X(PlayerReloaded)                                               \
  X(PlayerStand)                                                  \
  X(PlayerCrouch)                                                 \
  X(PlayerFire)                                                   \
  X(PlayerDied)                                                   \
  X(PlayerDetectVehicle)                                          \
  X(PlayerUndetectVehicle)                                        \
  X(PlayerGetInVehicle)                                           \
  X(PlayerGetOutVehicle)                                          \
  X(PlayerChangedHP)                                              \
  X(PlayerBulletHit, Brassfire::EnemyBullet*)                     \
  X(PlayerZombieHit, Brassfire::ZombieBehaviour*)                 \
  X(ZombieCreated, Brassfire::ZombieBehaviour*)                   \
  X(ZobmieKilled, Brassfire::ZombieBehaviour*)                    \
  X(ZombieHeadshot)

namespace Korvel {

// The members are static, and the channels come from the one list above, so a new channel takes a
// single X line: its declaration, count, definition and place in All() follow from it. An entry's
// spelling is also the name written to traces, so renaming ZobmieKilled changes the trace as well
// as the code that uses it. Channels are constructed during static initialization; subscribe from
// OnCreate or later, since a static initializer in another source file may run before them.
struct Events {
// The payload part may be empty: `SwapWeaponRequested, int` becomes static Event<int>
// SwapWeaponRequested, and PlayerDied becomes static Event<> PlayerDied.
#define KORVEL_DECLARE_CHANNEL(channel, ...) static Event<__VA_ARGS__> channel;
  // These are declarations only. The objects are defined once in events.cpp from the same list, so
  // the payload types cannot drift apart between the two.
  KORVEL_EVENT_CHANNELS(KORVEL_DECLARE_CHANNEL)
#undef KORVEL_DECLARE_CHANNEL

#define KORVEL_COUNT_CHANNEL(channel, ...) +1
  static constexpr int kChannelCount = 0 KORVEL_EVENT_CHANNELS(KORVEL_COUNT_CHANNEL);
#undef KORVEL_COUNT_CHANNEL
  // Every channel, in the order of the list above.
  static const std::array<IEvent*, kChannelCount>& All();
  // Tests only: drops every subscription of every channel.
  static void ResetAll();
};

}  // namespace Korvel
