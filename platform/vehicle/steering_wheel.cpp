/*
 * Turns a finger's sweep round the wheel's centre into an angle that Steer reads. A press picks
 * the one pointer that counts, each drag adds the arc since the last position, and after release
 * OnFrame brings the angle back to zero.
 */
#include "platform/vehicle/steering_wheel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"
#include "platform/vehicle/car_input.h"

namespace bl {

float SteeringWheel::Steer() const { return SteerFromWheel(angle_, maxAngle); }

Vector2 SteeringWheel::ScreenCentre() const {
  UiRect* r = UiRect::Of(gameObject);
  if (!r) return {transform->Position().x, transform->Position().y};
  Vector3 c[4];
  r->GetWorldCorners(c);
  // The middle of two opposite corners stays put while the wheel turns.
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

void SteeringWheel::OnPointerDown(const PointerEvent& e) {
  if (held_) return;  // one hand on the wheel
  held_ = true;
  pointer_ = e.pointerId;
  last_ = e.position;
}

void SteeringWheel::OnPointerDrag(const PointerEvent& e) {
  if (!held_ || e.pointerId != pointer_) return;
  // The clamp acts on the running sum: at 170, a sweep of 30 stops at 180, and turning back 10
  // gives 170 at once.
  angle_ = Mathf::Clamp(angle_ + SweptAngle(ScreenCentre(), last_, e.position), -maxAngle, maxAngle);
  last_ = e.position;
  Show();
}

void SteeringWheel::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId == pointer_) held_ = false;
}

void SteeringWheel::OnFrame() {
  if (held_ || angle_ == 0) return;
  angle_ = Mathf::MoveTowards(angle_, 0, returnSpeed * Time::UnscaledDeltaTime());
  Show();
}

void SteeringWheel::OnDisable() {
  held_ = false;
  angle_ = 0;
  Show();
}

// The angle counts clockwise as positive, hence the minus sign.
void SteeringWheel::Show() { transform->SetLocalRotation(Quaternion::Euler(0, 0, -angle_)); }

}  // namespace bl
