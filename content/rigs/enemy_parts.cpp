/*
 * Hangs a blood effect and a health bar under an enemy as child objects. The blood goes through
 * OneShot, the shared setup for particles that wait to be played, and the bar comes back as
 * pointers for its owner to turn and fill.
 */
#include "content/rigs/enemy_parts.h"

#include "content/kit/ui_kit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace content {

using bl::Color;
using bl::GameObject;

bl::ParticleSystem* OneShot(GameObject& o, float duration, bl::Emitter emitter) {
  auto* p = o.AddComponent<bl::ParticleSystem>();
  p->loop = false;
  p->playOnEnable = false;
  p->duration = duration;
  p->emitter = emitter;
  return p;
}

bl::ParticleSystem* AddBlood(GameObject& enemy) {
  GameObject* o = GameObject::Create("Blood", &enemy);
  o->transform.SetLocalPosition({0, 1.2f, 0});
  // With no steady rate, the 14 drops leave at once, and each lives 0.4 s, as long as the effect
  // itself.
  return OneShot(*o, 0.4f,
                 {.rate = 0, .burst = 14, .lifetime = 0.4f, .speed = 2.5f, .size = 0.07f,
                  .color = Color::Hex(0x8a0f0f), .coneAngle = 60, .gravity = 9.81f});
}

FloatingBar AddFloatingBar(GameObject& enemy) {
  FloatingBar bar;
  bar.holder = GameObject::Create("HealthBar", &enemy);
  bar.holder->transform.SetLocalPosition({0, 2.25f, 0});
  GameObject* canvas = kit::Canvas("Bar", 0, bar.holder);
  canvas->GetComponent<bl::Canvas>()->mode = bl::Canvas::Mode::World;
  canvas->transform.SetLocalPosition({});
  // One canvas unit becomes a centimetre, so the 80 by 10 bar is 0.8 m wide and 0.1 m high.
  canvas->transform.SetLocalScale(bl::Vector3::One() * 0.01f);
  // The holder's forward points at the player; a canvas is seen from behind
  // its forward, so it turns round to show him its face.
  canvas->transform.SetLocalRotation(bl::Quaternion::Euler(0, 180, 0));
  bl::UiRect::Of(canvas)->SetSize({80, 10});
  auto* back = kit::Rect(canvas, "Back", kit::kCentre, {0, 0}, {80, 10})->AddComponent<bl::Image>();
  back->color = Color(0, 0, 0, 0.6f);
  back->hitTest = false;
  // Two units smaller than the back on each side, which leaves a dark rim of 2 cm.
  bar.fill = kit::Rect(canvas, "Fill", kit::kCentre, {0, 0}, {76, 6})->AddComponent<bl::Image>();
  bar.fill->color = Color::Hex(0xe03030);
  bar.fill->fill = bl::Image::Fill::Horizontal;
  bar.fill->hitTest = false;
  return bar;
}

}  // namespace content
