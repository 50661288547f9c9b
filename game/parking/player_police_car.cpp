/*
 * Reacts to the trigger volumes the police car drives into, by the tag of the object it meets.
 * Entering starts a coroutine, because the target bay has to wait before it completes the level
 * through GM_PC. Leaving is handled directly and undoes only what parked cars and barriers were
 * given on entry.
 */
#include "game/parking/player_police_car.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/framework/store_keys.h"
#include "game/parking/game_play_pc.h"
#include "platform/vehicle/car_camera.h"

namespace {

// The parked car's own animator (alarm lights, rocking).
void SwitchCarAnimator(bl::GameObject* car, bool on) {
  if (auto* animator = car->GetComponent<bl::Animator>())
    animator->SetEnabled(on);
  else
    bl::Log::Error("Parked car " + car->Path() + " has no animator");
}

// The barrier's arm: an animator on the barrier's first child.
void SetBarrier(bl::GameObject* barrier, bool up) {
  // A barrier without children gives a null arm, which ends in the same error as an arm without an
  // animator.
  bl::Transform* arm = barrier->transform.Child(0);
  auto* animator = arm ? arm->gameObject->GetComponent<bl::Animator>() : nullptr;
  if (animator)
    animator->SetBool(Tags::StoperParameter, up);
  else
    bl::Log::Error("Barrier " + barrier->Path() + " has no animator on its first child");
}

}  // namespace

void Player_police_Car::OnStart() { bl::Time::SetTimeScale(1); }

void Player_police_Car::OnTriggerEnter(bl::Collider* other) {
  if (other && other->gameObject) StartRoutine(Entered(other->gameObject));
}

// The object is held through a Ref and not a raw pointer because it may be destroyed during the 5
// s wait; the test after the wait relies on that.
bl::Routine Player_police_Car::Entered(bl::Ref<bl::GameObject> other) {
  if (other->CompareTag(Tags::Finish)) {
    if (!GM_PC) {
      bl::Log::Error("Player_police_Car on " + gameObject->Path() + " has no GM_PC; the bay does nothing");
      co_return;
    }
    if (GM_PC->Music_Finish) GM_PC->Music_Finish->Play();
    if (GM_PC->Music_bgGamePlay) GM_PC->Music_bgGamePlay->Stop();
    // Switched off before the wait, so that driving in again during the 5 s cannot start a second
    // completion.
    other->SetActive(false);
    GM_PC->SetCarDrag(GamePlay_PC::kHoldDrag);
    if (GM_PC->Ui_Game) GM_PC->Ui_Game->SetActive(false);
    if (GM_PC->car_Cam_my) GM_PC->car_Cam_my->SetEnabled(false);
    if (GM_PC->Player_)
      if (bl::Transform* sign = GM_PC->Player_->transform.Child(0)) sign->gameObject->SetActive(true);
    co_await bl::Seconds(5);
    GM_PC->Complete();
  }
  // The finish branch also arrives here after its wait, so the object has to be tested again
  // before its tag is read.
  if (!other) co_return;
  if (other->CompareTag(Tags::Car)) SwitchCarAnimator(other.Get(), true);
  if (other->CompareTag(Tags::Stoper)) SetBarrier(other.Get(), true);
}

void Player_police_Car::OnTriggerExit(bl::Collider* other) {
  if (!other || !other->gameObject) return;
  bl::GameObject* o = other->gameObject;
  if (o->CompareTag(Tags::Car)) SwitchCarAnimator(o, false);
  if (o->CompareTag(Tags::Stoper)) SetBarrier(o, false);
}
