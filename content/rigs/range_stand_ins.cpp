#include "content/rigs/range_stand_ins.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/framework/events.h"
#include "game/shooter/layers_and_surfaces.h"
#include "game/shooter/ui/input_controller.h"

namespace content {

using Korvel::Bind;
using Korvel::Events;
using Korvel::UI::CanvasElement;

void RangePauseOverlay::Subscribe() {
  Events::GamePaused += Bind<&CanvasElement::Show>(this);
  Events::GameResumed += Bind<&CanvasElement::Hide>(this);
  Events::GameReplay += Bind<&CanvasElement::Hide>(this);
  Events::GameLoadHomeScene += Bind<&CanvasElement::Hide>(this);
}

void RangePauseOverlay::Unsubscribe() {
  Events::GamePaused -= Bind<&CanvasElement::Show>(this);
  Events::GameResumed -= Bind<&CanvasElement::Hide>(this);
  Events::GameReplay -= Bind<&CanvasElement::Hide>(this);
  Events::GameLoadHomeScene -= Bind<&CanvasElement::Hide>(this);
}

void RangePauseOverlay::OnResume() { Events::GameResumeRequested.Call(); }

void RangeViewer::OnCreate() {
  bl::Vector3 e = transform->EulerAngles();
  yaw_ = e.y;
  pitch_ = e.x > 180 ? e.x - 360 : e.x;
}

void RangeViewer::OnFrame() {
  using Brassfire::InputController;
  float dt = bl::Time::DeltaTime();
  if (dt <= 0) return;
  yaw_ += InputController::HorizontalRotation * degreesPerUnit;
  // Positive pitch looks down; look up is a positive vertical delta.
  pitch_ = std::clamp(pitch_ - InputController::VerticalRotation * degreesPerUnit, -80.0f, 80.0f);
  bl::Quaternion heading = bl::Quaternion::Euler(0, yaw_, 0);
  transform->SetRotation(bl::Quaternion::Euler(pitch_, yaw_, 0));

  bl::Vector3 move{InputController::HorizontalMovement, 0, InputController::VerticalMovement};
  if (move.Magnitude() > 1) move = move.Normalized();
  float speed = InputController::IsRun ? runSpeed : walkSpeed;
  bl::Vector3 p = transform->Position() + heading * move * (speed * dt);
  bl::RaycastHit hit;
  if (bl::Physics::Raycast(p + bl::Vector3{0, 1, 0}, {0, -1, 0}, &hit, 4, Brassfire::ShooterLayers::GroundCheck))
    p.y = hit.point.y + eyeHeight;
  transform->SetPosition(p);
}

}  // namespace content
