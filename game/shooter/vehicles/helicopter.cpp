/*
 * Flies a helicopter round a list of points by chaining tween sequences. OnCreate prepares the
 * points and starts the first leg; from then on each sequence's last callback starts the next one.
 * Advance picks the target and Leg flies to it, and both do nothing with fewer than two points.
 * The rotor turns separately, in OnFrame.
 */
#include "game/shooter/vehicles/helicopter.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/tween/tween.h"
#include "game/framework/events.h"

namespace Brassfire {

using Korvel::Bind;
using Korvel::Events;

void Helicopter::OnCreate() {
  // Comes first, since the code below uses every point's object without a test.
  DropUnwiredPoints();
  if (points.size() == 1) bl::Log::Error("Helicopter: points count must be more than 1.");
  Events::GamePaused += Bind<&Helicopter::OnGamePaused>(this);
  Events::GameResumed += Bind<&Helicopter::OnGameResumed>(this);
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) points[i].point->transform.LookAt(points[(i + 1) % n].point->transform.Position());
  if (n >= 2) {
    const bl::Transform& start = points[0].point->transform;
    // Must follow the loop above, which gives point 0 its rotation towards point 1.
    transform->SetPositionAndRotation(start.Position(), start.Rotation());
  }
  Advance();
  Leg();
}

void Helicopter::OnDestroy() {
  Events::GamePaused -= Bind<&Helicopter::OnGamePaused>(this);
  Events::GameResumed -= Bind<&Helicopter::OnGameResumed>(this);
}

void Helicopter::OnFrame() {
  if (rotor) rotor->transform.Rotate({0, rotorSpeed * bl::Time::DeltaTime(), 0});
}

void Helicopter::OnGamePaused() {
  if (motorSound) motorSound->Stop();
}

void Helicopter::OnGameResumed() {
  if (motorSound) motorSound->Play();
}

void Helicopter::DropUnwiredPoints() {
  // Runs backwards, so an erase moves only entries already checked and the logged index is still
  // the original one.
  for (size_t i = points.size(); i-- > 0;) {
    if (points[i].point) continue;
    bl::Log::Error(Describe() + ": check point " + std::to_string(i) + " has no point object; left out of the loop.");
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Helicopter::Advance() {
  if (points.size() < 2) return;
  ++nextPointIndex;
  // The index itself is never wrapped: with 3 points it runs 1, 2, 3, and 3 picks point 0.
  nextPoint = points[static_cast<size_t>(nextPointIndex) % points.size()];
}

void Helicopter::Leg() {
  if (points.size() < 2) return;
  // Refers to the point's own transform, so the turn still aims at the point reached after Advance
  // has replaced nextPoint.
  const bl::Transform& reached = nextPoint.point->transform;
  if (bl::Trace::Enabled()) {
    bl::Vector3 p = transform->Position();
    bl::Trace::Emit("helicopter", {{"leg", nextPointIndex}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
  }
  Sequence({Move(reached.Position(), nextPoint.moveTime).Curve(bl::Ease::QuadInOut), OnFinish([this] { Advance(); }),
            Rotate(reached.Rotation(), kTurnTime).Curve(bl::Ease::QuadInOut), OnFinish([this] { Leg(); })})
      .Id("patrol");
}

}  // namespace Brassfire
