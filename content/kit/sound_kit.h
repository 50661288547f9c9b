// Audio sources for scene content.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"

namespace kit {

// An audio source on its own child object, named after the script field.
inline bl::AudioSource* Sound(bl::GameObject* parent, const std::string& name, const std::string& clip, bool loop,
                              float volume, bool playOnEnable) {
  auto* s = bl::GameObject::Create(name, parent)->AddComponent<bl::AudioSource>();
  s->SetClip(clip);
  s->loop = loop;
  s->volume = volume;
  s->playOnEnable = playOnEnable;
  return s;
}

}  // namespace kit
