/*
 * Runs the loading screen as two independent routines started by one request: a timed percent
 * display and the scene load. The display follows its own clock and does not read the load's
 * progress.
 */
#include "game/shooter/ui/menu/downloading.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/framework/events.h"

namespace Brassfire::UI::Menu {

using Korvel::Bind;
using Korvel::Events;

void Downloading::Subscribe() {
  Events::RequestMenuDownloading += Bind<&Downloading::OnRequestMenuDownloading>(this);
}

void Downloading::Unsubscribe() {
  Events::RequestMenuDownloading -= Bind<&Downloading::OnRequestMenuDownloading>(this);
}

void Downloading::OnRequestMenuDownloading(int sceneIndex) {
  Show();
  StartRoutine(Progress());
  StartRoutine(LoadLevel(sceneIndex));
}

bl::Routine Downloading::Progress() {
  for (float t = 0; t < 1; t += bl::Time::DeltaTime()) {
    // The cast drops the fraction: t = 0.375 gives 37.5, shown as 37%.
    const int percent = static_cast<int>(t * 100);
    if (progressText) progressText->text = std::to_string(percent) + "%";
    if (progressBar) progressBar->SetValue(static_cast<float>(percent));
    co_await bl::NextFrame();
  }
}

bl::Routine Downloading::LoadLevel(int sceneIndex) {
  co_await bl::Seconds(0.1);
  auto load = bl::Scenes::LoadAsync(sceneIndex);
  load->allowSceneActivation = false;
  // A failed load ends the wait too; testing isDone alone could spin here for good.
  while (!load->failed && !load->isDone) {
    // Lifts the hold set before the loop; nothing else here would let the scene activate.
    if (load->progress >= 0.9f) load->allowSceneActivation = true;
    co_await bl::NextFrame();
  }
}

}  // namespace Brassfire::UI::Menu
