/*
 * Gives scripts one-line setters that skip null references; the two physics ones find their
 * Rigidbody through Body.
 */
#include "game/app/switches.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace app_flow {

namespace {
// A null object gives null silently, an object without a Rigidbody gives null and a log entry, so
// callers need just one test.
bl::Rigidbody* Body(bl::GameObject* o) {
  if (!o) return nullptr;
  auto* rb = o->GetComponent<bl::Rigidbody>();
  if (!rb) bl::Log::Error(o->Path() + " has no Rigidbody");
  return rb;
}
}  // namespace

void SetEnabled(bl::Component* c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}
void SetVolume(bl::AudioSource* s, float volume) {
  if (s) s->volume = volume;
}
void Play(bl::AudioSource* s) {
  if (s) s->Play();
}
void MakeKinematic(bl::GameObject* o) {
  if (auto* rb = Body(o)) rb->isKinematic = true;
}
void SetDrag(bl::GameObject* o, float drag) {
  if (auto* rb = Body(o)) rb->drag = drag;
}

}  // namespace app_flow
