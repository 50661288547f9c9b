/*
 * Small components that drive a cut-scene camera, a caption, linked components, a traffic light
 * and an arrow over a car. None of them calls another: each reads its own fields, set from
 * outside, and acts when its object is enabled, disabled or given a frame. The cut-scene and the
 * light each sum frame time in a clock of their own.
 */
#include "content/scenes/game_play_props.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace content {

void IntroCamera::OnEnable() { time_ = 0; }

void IntroCamera::OnDisable() {
  if (subtitle) subtitle->text.clear();
}

void IntroCamera::OnFrame() {
  time_ += bl::Time::DeltaTime();
  if (!camera || shots.empty() || !camera->IsActiveAndEnabled()) return;
  size_t i = 0;
  while (i + 1 < shots.size() && shots[i + 1].at <= time_) ++i;
  const Shot& s = shots[i];
  // A shot lasts until the next one starts; the last gets 10 seconds. With shots at 0 and 4, time
  // 1 gives t = 0.25 and time 9 gives (9 - 4) / 10 = 0.5.
  double end = i + 1 < shots.size() ? shots[i + 1].at : s.at + 10;
  float t = static_cast<float>(std::clamp((time_ - s.at) / std::max(0.01, end - s.at), 0.0, 1.0));
  bl::Vector3 p = bl::Vector3::Lerp(s.from, s.to, t);
  camera->transform->SetPosition(p);
  camera->transform->LookAt(s.look);
  if (subtitle) subtitle->text = s.subtitle;
}

void TextWhileActive::OnFrame() {
  if (!text) return;
  const std::string& line = watched && watched->ActiveInHierarchy() ? on : off;
  if (text->text != line) text->text = line;
}

void EnableWhileActive::OnEnable() {
  if (target && !target->IsDestroying()) target->SetEnabled(true);
  if (show && !show->IsDestroying()) show->SetActive(true);
}
void EnableWhileActive::OnDisable() {
  if (target && !target->IsDestroying()) target->SetEnabled(false);
  if (show && !show->IsDestroying()) show->SetActive(false);
}

void TrafficLight::OnFrame() {
  time_ += bl::Time::DeltaTime();
  double cycle = red + green;
  // With red 6, green 9 and phase 0, time 17 leaves 17 mod 15 = 2, below 6, so the light is red.
  bool stop = std::fmod(time_ + phase, cycle) < red;
  // The zone's collider goes off, not the zone: its waits must run on.
  if (auto* c = zone ? zone->GetComponent<bl::Collider>() : nullptr; c && c->Enabled() != stop) c->SetEnabled(stop);
  if (auto* r = lamp ? lamp->GetComponent<bl::MeshRenderer>() : nullptr) {
    const char* want = stop ? "lamp_red" : "lamp_green";
    if (r->GetMaterial().name != want) r->SetMaterial({want, stop ? bl::Color::Red() : bl::Color::Green(), ""});
  }
}

void DirectionArrow::OnAfterFrame() {
  if (!car) return;
  transform->SetPosition(car->Position() + bl::Vector3{0, 3.2f, 0});
  if (!target || !target->gameObject->ActiveInHierarchy()) return;
  bl::Vector3 d = target->Position() - car->Position();
  // Flattened, so that a height difference does not tilt the arrow.
  d.y = 0;
  if (d.Magnitude() > 0.1f) transform->SetRotation(bl::Quaternion::LookRotation(d));
}

}  // namespace content
