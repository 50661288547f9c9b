/*
 * Adds up two input sources into one walk vector on the ground plane, moves the character by it,
 * then turns the body towards it. OnCreate caches the mover, and without one OnFrame does nothing.
 */
#include "game/chase/char_simple.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/chase/simple_joystick.h"

void Char_Simple::OnCreate() {
  mover_ = GetComponent<bl::CharacterMover>();
  if (!mover_) bl::Log::Error(Describe() + " needs a CharacterMover");
}

void Char_Simple::OnFrame() {
  if (!mover_) return;
  bl::Vector2 in{bl::Input::GetAxisRaw("Horizontal"), bl::Input::GetAxisRaw("Vertical")};
  if (joystick && joystick->IsActiveAndEnabled()) in = in + joystick->Value();
  in = {std::clamp(in.x, -1.0f, 1.0f), std::clamp(in.y, -1.0f, 1.0f)};
  bl::Vector3 forward{0, 0, 1};
  if (view) {
    bl::Vector3 f = view->Forward();
    f.y = 0;
    // A view pointing almost straight up or down has too little horizontal length to normalise, so
    // world z stays.
    if (f.Magnitude() > 1e-3f) forward = f.Normalized();
  }
  // Forward turned a quarter to the right: (0, 0, 1) gives (1, 0, 0).
  bl::Vector3 right{forward.z, 0, -forward.x};
  bl::Vector3 move = right * in.x + forward * in.y;
  // Input (1, 1) has length 1.41 and is cut to 1, so diagonals are no faster; a half-pushed stick
  // still walks slower.
  if (move.Magnitude() > 1) move = move.Normalized();
  mover_->SimpleMove(move * walkSpeed);
  if (move.Magnitude() > 0.05f) {
    bl::Quaternion want = bl::Quaternion::LookRotation(move);
    transform->SetRotation(bl::Quaternion::RotateTowards(transform->Rotation(), want, turnSpeed * bl::Time::DeltaTime()));
  }
}
