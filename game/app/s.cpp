/*
 * Runs the overlay's timing as one routine started in OnStart. A missing template is logged, and
 * the overlay still hides 7 s after it appeared.
 */
#include "game/app/s.h"

#include "engine/core/log.h"
#include "game/app/scene_refs.h"

void S::OnStart() { StartRoutine(Delay_Startup()); }

bl::Routine S::Delay_Startup() {
  app_flow::SetActive(Loading_Startup, true);
  co_await bl::Seconds(5);
  if (Template)
    bl::GameObject::Spawn(Template, bl::Vector3::Zero(), bl::Quaternion::Identity());
  else
    bl::Log::Error("S has no template to create");
  co_await bl::Seconds(2);
  app_flow::SetActive(Loading_Startup, false);
}
