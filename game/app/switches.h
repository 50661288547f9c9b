// Null-safe switches the game's scripts flip on their scene references:
// a reference the scene left unset is skipped, as a missing object would be.
// A body asked for that is not there is a wiring fault and is logged.
#pragma once

namespace bl {
class AudioSource;
class Component;
class GameObject;
}  // namespace bl

namespace app_flow {

void SetEnabled(bl::Component* c, bool enabled);
void SetVolume(bl::AudioSource* s, float volume);
void Play(bl::AudioSource* s);
// On the object's Rigidbody; a missing body is logged.
void MakeKinematic(bl::GameObject* o);
void SetDrag(bl::GameObject* o, float drag);

}  // namespace app_flow
