/*
 * Plays one click source whenever the bus asks for it, so menu screens need no audio pointer of
 * their own; it listens from creation to destruction.
 */
#include "game/shooter/ui/menu_sound_manager.h"

#include "engine/audio/audio.h"
#include "game/framework/events.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

void MenuSoundManager::OnCreate() { Events::MenuClickSound += Bind<&MenuSoundManager::OnMenuClickSound>(this); }
void MenuSoundManager::OnDestroy() { Events::MenuClickSound -= Bind<&MenuSoundManager::OnMenuClickSound>(this); }

void MenuSoundManager::OnMenuClickSound() {
  if (clickSource) clickSource->Play();
}

}  // namespace Brassfire
